// The installation that the last wizard page runs while it is made: four stages, each in its own
// guard, that set up the page, make the destination folder, expand the payload into it and make
// the program group with its shortcut. Qt-free: the page is reached through InstallPage.
#pragma once

#include <string>

#include "pm/pmutil/zexcept.h"
#include "pm/pmutil/zstring.h"
#include "setup/payload.h"
#include "setup/setup_env.h"

class ZFileSet;

namespace setup {

inline constexpr const char* kProductName = "Korvell";
inline constexpr const char* kMakerName = "Vendrix";
inline constexpr const char* kGroupName = "Korvell 2";
inline constexpr const char* kShortcutName = "Korvell";
// The shortcut's comment: the program's own description.
inline constexpr const char* kShortcutComment = "Korvell Marching Show Design Tool";

// The maker's web address named in error messages (a build setting).
std::string MakerAddress();

// What the sequence shows and changes on its page and wizard.
class InstallPage {
public:
    virtual ~InstallPage() = default;
    virtual void SetCaption(const std::string& text) = 0;  // the group box
    virtual void SetMajor(const std::string& text) = 0;
    virtual void SetMinor(const std::string& text) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void ShowProgress(bool shown) = 0;
    // Shows the page and paints what changed now (the sequence does not return to an event loop
    // between its steps).
    virtual void Repaint() = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The wizard's Cancel button reads "Close" and the wizard counts as completed.
    virtual void MarkCompleted() = 0;
};

enum class InstallOutcome { Completed, FolderFailed, FilesFailed, GroupFailed };

struct InstallResult {
    InstallOutcome outcome = InstallOutcome::FolderFailed;
    std::string destination;  // the folder as installed into (absolute, normalised)
};

// The destination offered first: /opt/Korvell2 for an administrator, else Korvell2 in the
// user's data folder.
std::string DefaultDestination(SetupEnv& env);

// The destination as the installation uses it: blanks trimmed, "~" and "~/..." taken from the
// home folder, made absolute from `current`, '.' and '..' and doubled '/' resolved, no trailing
// '/'. Empty text, "~" without a home, and text that no desktop entry can hold (control
// characters, not UTF-8) fail with ZCommonEx (BadParam).
ZString NormalizeDestination(const std::string& text, const std::string& current,
                             const std::string& home);

// Checks every entry of the payload, the icons too, without writing anything: each block must
// expand whole to its stated size (its checksum included). A damaged entry throws ZCommonEx
// naming it and saying that the installer is damaged, with the cause as its api, rc and system
// text.
void CheckPayload(const Payload& payload);

// Expands the payload entry and writes it whole beside the file at path, to be put in place by
// the set's Commit (mode 0755 for an executable entry), with overwrite or when nothing has that
// name. An entry that the payload does not hold is CantOpenFile; a block without its size and
// stream (0 to 3 bytes) fails an assertion.
void StageResourceFile(const Payload& payload, const std::string& resourceName, const ZString& path,
                       bool overwrite, ZFileSet& files);
// The same for one file, put in place at once: the new file replaces an old one only once it is
// written whole.
void ExtractResourceFile(const Payload& payload, const std::string& resourceName,
                         const ZString& path, bool overwrite);

// The texts of the error messages A, B and C: the opening, the report, the maker's address.
enum class InstallMessage { A, B, C };
std::string InstallErrorText(InstallMessage which, const ZFatalEx& ex, const std::string& address);

class InstallSequence {
public:
    InstallSequence(SetupEnv& env, const Payload& payload, InstallPage& page,
                    std::string makerAddress = MakerAddress());
    InstallResult Run(const std::string& destination);

private:
    void ExtractFile(const std::string& name, bool overwrite, ZFileSet& files);
    void ShowError(InstallMessage which, const ZFatalEx& ex);

    SetupEnv& env_;
    const Payload& payload_;
    InstallPage& page_;
    std::string address_;
    ZString destination_;
};

}  // namespace setup

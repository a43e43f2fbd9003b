// Song: one song of the show's song list, a MIDI file played from a begin step for a number of
// steps. The number of steps becomes the file's beats when the file is named.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

// Measures a MIDI file: its beats (true), or false when it is not a song that reads.
using SongBeatCounter = std::function<bool(const std::string& path, int* beats)>;

// A file name as the song dialogs take it: blanks and tabs trimmed on both sides.
std::string TrimSongFile(const std::string& text);

// The notice above the Song and Song List dialogs.
extern const char* const kSongResolutionNotice;

class CSongDlg : public DialogBase {
public:
    enum { IDD = 140 };
    enum : int {
        kIdFile = 329,
        kIdBrowse = 328,
        kIdBegin = 306,
        kIdBeginSpin = 370,
        kIdSteps = 212,
        kIdStepsSpin = 369,
    };
    // `countBeats` reads the files named (the field view's measure).
    explicit CSongDlg(SongBeatCounter countBeats);

    std::string m_strFile;
    int m_nBeginStep = 0;
    int m_nSteps = 0;

    static constexpr int kLastStep = 10000;

protected:
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
    std::vector<OkCheck> Checks() override;

private:
    // The file's beats when it is a song with any; 0 otherwise.
    int Beats(const std::string& path) const;
    // The number of steps becomes the beats of the file named, when it is a song.
    void TakeBeatsOfFile();

    SongBeatCounter m_countBeats;
};

}  // namespace ko::dlg

/*
 * Builds the Set Bitmaps template: one path edit and Browse button per group, with each button
 * tied to its edit under the bitmap filter and the .bmp default extension. It binds every edit to
 * its m_strPath entry and trims blanks and tabs from each path once OK is accepted.
 */
#include "dialogs/set_bitmaps_dlg.h"

#include "dialogs/help_keywords.h"

namespace ko::dlg {

namespace {

using C = CSetBitmapsDlg;

constexpr const char* kBitmapFilter = "Bitmap File (*.BMP)|*.BMP;|All Files (*.*)|*.*";

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Set Bitmaps";
    t.messageCaption = "Set Bitmaps";
    const char* labels[8] = {"B&aton:",  "B&rass:",  "&Drums:",  "&Flags:",
                             "Honor &Guard:", "&Horns:", "R&ifles:", "&Woodwinds:"};
    for (int g = 0; g < 8; ++g) {
        t.controls.push_back({C::kIdPaths[g], Ctl::Edit, labels[g], -1, 0, 40});
        t.controls.push_back({C::kIdBrowse[g], Ctl::Push, "Browse...", -1, kSameRow});
        t.browseButtons.push_back({C::kIdBrowse[g], C::kIdPaths[g], kBitmapFilter, ".bmp"});
    }
    t.helpId = 3;
    t.helpKeyword = help::kViewOptions;
    return t;
}();

// Gives empty for a text of only blanks and tabs; otherwise it gives the span from the first to
// the last other character, so "  a.bmp\t" becomes "a.bmp".
std::string TrimBlanks(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

CSetBitmapsDlg::CSetBitmapsDlg() : DialogBase(kTemplate) {}

void CSetBitmapsDlg::DeclareBindings(Bindings& b) {
    for (int g = 0; g < 8; ++g) b.Text(kIdPaths[g], m_strPath[g]);
}

void CSetBitmapsDlg::AfterOk() {
    for (std::string& path : m_strPath) path = TrimBlanks(path);
}

}  // namespace ko::dlg

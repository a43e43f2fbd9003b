// Song List: the show's songs as rows "%04d    %04d    %s" (begin step, number of steps, file),
// sorted, with Add, Change and Delete.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/engine/dialog_base.h"
#include "dialogs/song_dlg.h"

namespace ko::dlg {

class CSongListDlg : public DialogBase {
public:
    enum { IDD = 141 };
    enum : int { kIdList = 105, kIdAdd = 332, kIdDelete = 247, kIdChange = 206, kIdHelpButton = 333 };
    explicit CSongListDlg(SongBeatCounter countBeats);

    std::vector<std::string> m_songs;  // the rows, given in and returned in list order
    int m_nCurrentStep = 0;            // the begin step of a new song
    int m_nMaxEndStep = 0;             // out: the largest begin + number of steps

protected:
    bool OnInitDialog() override;
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
    void OnOK() override;

private:
    void AddOrChange(bool change);
    void Delete();
    // Adds a row where the sorted list puts it; its index.
    int Insert(const std::string& row);

    SongBeatCounter m_countBeats;
    std::vector<std::string> m_rows;  // as shown, sorted
    int m_nSelection = -1;
};

}  // namespace ko::dlg

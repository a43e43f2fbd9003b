// The fake dialog host for headless tests: controls kept in memory, message boxes, colour and
// file choosers answered from a script, child dialogs preset, and a driver that plays a user's
// actions (typing, leaving a field, clicks, spins, Enter) in the order a real window delivers
// them: focus leaves the old field before a click's handler runs.
//
//     FakeDialogHost host;                    // installed as the program's host
//     CPasteFormationsDlg dlg;
//     DialogDriver d = host.Open(dlg);        // OnInitDialog has run
//     d.Type(243, "-1");
//     d.ClickOk();
//     EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{"Step must be at least 0."});
//
// A command that calls DoModal itself meets what the test queued: Script (the dialog runs,
// driven by the function) or Preset (the dialog is not shown; its members are filled and the
// result returned). With nothing queued a dialog is cancelled unopened. Child dialogs (the Step
// Calculator behind "S") take from the same queue.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/engine/dialog_base.h"
#include "dialogs/engine/dialog_host.h"

namespace ko::dlg::testing {

class FakeDialogHost;

// The window of one dialog run by the fake host.
class FakeWindow : public IDialogWindow {
public:
    struct Control {
        std::string text;
        int check = 0;
        bool enabled = true;
        bool visible = true;
        std::vector<std::string> items;
        int selection = -1;
        CRect rect;
    };

    FakeWindow(FakeDialogHost& host, DialogBase& dialog);
    static constexpr int kRowHeight = 23;  // of every control as the fake lays them out

    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    int GetCheck(int id) const override;
    void SetCheck(int id, int checked) override;
    void Enable(int id, bool enable) override;
    bool IsEnabled(int id) const override;
    void Show(int id, bool show) override;
    void SetFocus(int id) override;
    int GetFocus() const override { return m_nFocus; }
    void SetCaption(const std::string& caption) override { m_strCaption = caption; }
    void SetListItems(int id, const std::vector<std::string>& items) override;
    int GetListSelection(int id) const override;
    void SetListSelection(int id, int row) override;
    int MessageBox(const std::string& text, const std::string& caption, int buttons) override;
    bool ChooseColor(COLORREF& color) override;
    bool ChooseFile(const std::string& filter, const std::string& defaultExt,
                    std::string& path) override;
    int RunChild(DialogBase& child) override;
    void End(int result) override { m_bEnded = true; }
    CSize GetClientSize() const override { return m_client; }
    CRect GetControlRect(int id) const override { return At(id).rect; }
    void MoveControl(int id, const CRect& rect) override { At(id).rect = rect; }

    const std::string& Caption() const { return m_strCaption; }
    bool IsVisible(int id) const;
    const std::vector<std::string>& ListItems(int id) const;
    // Focus moves without telling anybody (the user's own moves go through the driver).
    void MoveFocus(int id);

private:
    friend class DialogDriver;
    const Control& At(int id) const;
    Control& At(int id);

    FakeDialogHost& m_host;
    DialogBase& m_dialog;
    std::map<int, Control> m_controls;
    int m_nFocus = 0;
    std::string m_strCaption;
    bool m_bEnded = false;
    CSize m_client{400, 300};
};

// Plays a user's actions into an open dialog.
class DialogDriver {
public:
    DialogDriver(FakeDialogHost& host, DialogBase& dialog);

    // Focus to the field (the old field loses it first), its text selected, then the text
    // typed key by key: one change per character, each appended to what the field then holds.
    void Type(int id, const std::string& text);
    // The field's whole text replaced at once (a paste): one change.
    void Paste(int id, const std::string& text);
    // The focus moves to the field (the old one loses it first), nothing typed.
    void Focus(int id);
    // The field loses the focus (Tab to nowhere in particular).
    void Leave(int id);
    // A mouse click: the focus moves to the control first (the old field's focus-loss rule
    // runs), a check box toggles, a radio button is checked and the others of its group
    // cleared, then the click is reported. A disabled control ignores the click.
    void Click(int id);
    // A spin's arrow: only the direction counts; the focus does not move.
    void Spin(int id, bool up);
    // A list row selected (-1 none), as by the mouse.
    void Select(int id, int row);
    void PressEnter();
    void PressEscape();
    void PressF1();
    // The user drags the window to a new client size.
    void Resize(int clientWidth, int clientHeight);
    CRect Rect(int id) const { return m_pWindow->GetControlRect(id); }
    CSize ClientSize() const { return m_pWindow->GetClientSize(); }
    void ClickOk() { Click(kIdOk); }
    void ClickCancel() { Click(kIdCancel); }

    std::string Text(int id) const { return m_pWindow->GetText(id); }
    int Check(int id) const { return m_pWindow->GetCheck(id); }
    bool Enabled(int id) const { return m_pWindow->IsEnabled(id); }
    bool Visible(int id) const { return m_pWindow->IsVisible(id); }
    int Focused() const { return m_pWindow->GetFocus(); }
    std::string Caption() const { return m_pWindow->Caption(); }
    const std::vector<std::string>& ListItems(int id) const { return m_pWindow->ListItems(id); }
    int ListSelection(int id) const { return m_pWindow->GetListSelection(id); }
    bool Ended() const { return m_dialog.Ended(); }
    int Result() const { return m_dialog.Result(); }
    DialogBase& Dialog() const { return m_dialog; }
    FakeDialogHost& Host() const { return m_host; }

    // Opens the dialog (OnInitDialog). The host's Open does it for you.
    void Open();

private:
    void FocusTo(int id);

    FakeDialogHost& m_host;
    DialogBase& m_dialog;
    std::shared_ptr<FakeWindow> m_pWindow;
};

class FakeDialogHost : public IDialogHost {
public:
    struct Box {
        std::string text;
        std::string caption;
        int buttons;
    };
    struct FileAsked {
        std::string filter;
        std::string defaultExt;
    };

    FakeDialogHost();  // installs itself as the program's dialog host
    ~FakeDialogHost() override;
    FakeDialogHost(const FakeDialogHost&) = delete;
    FakeDialogHost& operator=(const FakeDialogHost&) = delete;

    // The dialog opened for the test to drive.
    DialogDriver Open(DialogBase& dialog);

    // What the next dialog run through DoModal or as a child does.
    void Script(std::function<void(DialogDriver&)> script);
    void Preset(std::function<void(DialogBase&)> fill, int result);
    template <class D>
    void PresetAs(std::function<void(D&)> fill, int result) {
        Preset([fill](DialogBase& d) { fill(dynamic_cast<D&>(d)); }, result);
    }
    // Answers for the next boxes (then: OK, and Yes for a question), colours and files
    // (nullopt: Cancel; with none left, Cancel).
    void AnswerBox(int answer) { m_boxAnswers.push_back(answer); }
    void AnswerColor(std::optional<COLORREF> color) { m_colorAnswers.push_back(color); }
    void AnswerFile(std::optional<std::string> path) { m_fileAnswers.push_back(std::move(path)); }

    int DoModal(DialogBase& dialog) override;

    std::vector<std::string> BoxTexts() const;

    std::vector<Box> boxes;                  // every message box, in order
    std::vector<int> opened;                 // the template id of every dialog run or preset
    std::vector<COLORREF> colorStarts;       // the colour each chooser started at
    std::vector<FileAsked> filesAsked;

private:
    friend class FakeWindow;
    int NextBoxAnswer(int buttons);

    struct Queued {
        std::function<void(DialogDriver&)> script;
        std::function<void(DialogBase&)> fill;
        int result = 0;
    };
    std::deque<Queued> m_queue;
    std::deque<int> m_boxAnswers;
    std::deque<std::optional<COLORREF>> m_colorAnswers;
    std::deque<std::optional<std::string>> m_fileAnswers;
};

}  // namespace ko::dlg::testing

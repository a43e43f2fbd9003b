/*
 * Keeps a dialog's controls in memory, plays a user's actions into the dialog, and answers DoModal
 * from queues the test fills. FakeWindow holds one Control per id in a map, seeded from the
 * template, and is what the dialog reads and writes through IDialogWindow. DialogDriver changes
 * that state directly and then calls the dialog's Notify, so handlers see the focus loss before a
 * click and one Changed per typed key. FakeDialogHost installs itself as the program's host for
 * its lifetime and records every box, colour start, file request and opened template id. Top-level
 * DoModal calls and child dialogs pop from one shared queue.
 */
#include "dialogs/engine/fake_host.h"

namespace ko::dlg::testing {

namespace {

// Find gives null for id 0 and for ids not in the template, so focus 0 or an unknown id counts as
// no edit and sends no notification.
bool IsEdit(const DialogBase& d, int id) {
    const ControlDef* c = d.Template().Find(id);
    return c && (c->kind == Ctl::Edit || c->kind == Ctl::MultiEdit);
}

// Returned by the const At for an id never touched: empty text, check 0, enabled, visible,
// selection -1, and nothing is inserted into the map.
const FakeWindow::Control kNoControl;

}  // namespace

// ---------------------------------------------------------------------------------------------

FakeWindow::FakeWindow(FakeDialogHost& host, DialogBase& dialog) : m_host(host), m_dialog(dialog) {
    // Edits, multi-line edits and values start with empty text, because their template text is the
    // label beside them. Labels with id 0 take no row.
    m_strCaption = dialog.Template().caption;
    int row = 0;
    for (const ControlDef& c : dialog.Template().controls) {
        // Buttons and fixed texts show their captions; a value's caption is the label beside it.
        if (c.id != 0 && c.kind != Ctl::Edit && c.kind != Ctl::MultiEdit && c.kind != Ctl::Value)
            m_controls[c.id].text = c.text;
        // A plain layout: one row of kRowHeight per control from the top left corner, 5 apart.
        if (c.id != 0) {
            // Rows are 28 apart: the first control spans 5 to 28, the second 33 to 56, the third
            // 61 to 84, each 5 to 80 wide.
            const int top = 5 + row++ * (kRowHeight + 5);
            m_controls[c.id].rect = CRect(5, top, 80, top + kRowHeight);
        }
    }
}

const FakeWindow::Control& FakeWindow::At(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? kNoControl : it->second;
}

// Unlike the const overload, this inserts a default Control, so a setter works on any id.
FakeWindow::Control& FakeWindow::At(int id) { return m_controls[id]; }

std::string FakeWindow::GetText(int id) const { return At(id).text; }

void FakeWindow::SetText(int id, const std::string& text) {
    Control& c = At(id);
    // An unchanged text sends no Changed. Only edits notify; buttons and values change silently.
    if (c.text == text) return;
    c.text = text;
    // A window reports every change of an edit's text, the program's own ones too.
    if (IsEdit(m_dialog, id)) m_dialog.Notify(id, Event::Changed);
}

int FakeWindow::GetCheck(int id) const { return At(id).check; }
// Any nonzero value is stored as 1. Other radios of the group are left as they are.
void FakeWindow::SetCheck(int id, int checked) { At(id).check = checked ? 1 : 0; }
void FakeWindow::Enable(int id, bool enable) { At(id).enabled = enable; }
bool FakeWindow::IsEnabled(int id) const { return At(id).enabled; }
void FakeWindow::Show(int id, bool show) { At(id).visible = show; }
bool FakeWindow::IsVisible(int id) const { return At(id).visible; }

// Only the old field hears anything (KillFocus, and only if it is an edit). m_nFocus already holds
// the new id when the handler runs.
void FakeWindow::SetFocus(int id) {
    if (m_nFocus == id) return;
    const int old = m_nFocus;
    m_nFocus = id;
    if (IsEdit(m_dialog, old)) m_dialog.Notify(old, Event::KillFocus);
}

void FakeWindow::MoveFocus(int id) { m_nFocus = id; }

void FakeWindow::SetListItems(int id, const std::vector<std::string>& items) {
    Control& c = At(id);
    c.items = items;
    c.selection = -1;
}

int FakeWindow::GetListSelection(int id) const { return At(id).selection; }

void FakeWindow::SetListSelection(int id, int row) {
    Control& c = At(id);
    // A row outside the items becomes -1: with 3 items, row 3 or -2 clears the selection.
    c.selection = row >= 0 && row < static_cast<int>(c.items.size()) ? row : -1;
}

const std::vector<std::string>& FakeWindow::ListItems(int id) const { return At(id).items; }

int FakeWindow::MessageBox(const std::string& text, const std::string& caption, int buttons) {
    m_host.boxes.push_back({text, caption, buttons});
    return m_host.NextBoxAnswer(buttons);
}

bool FakeWindow::ChooseColor(COLORREF& color) {
    // The start colour is recorded even when no answer is queued. With no answer, or a nullopt
    // answer, the call returns false and `color` is left unchanged.
    m_host.colorStarts.push_back(color);
    if (m_host.m_colorAnswers.empty()) return false;
    const std::optional<COLORREF> answer = m_host.m_colorAnswers.front();
    m_host.m_colorAnswers.pop_front();
    if (!answer) return false;
    color = *answer;
    return true;
}

bool FakeWindow::ChooseFile(const std::string& filter, const std::string& defaultExt,
                            std::string& path) {
    // As with colours: the request is recorded first, and `path` is only written when a queued
    // answer holds a value.
    m_host.filesAsked.push_back({filter, defaultExt});
    if (m_host.m_fileAnswers.empty()) return false;
    const std::optional<std::string> answer = m_host.m_fileAnswers.front();
    m_host.m_fileAnswers.pop_front();
    if (!answer) return false;
    path = *answer;
    return true;
}

// Goes through the host's DoModal, so a child takes the next queued entry and its template id
// lands in `opened`.
int FakeWindow::RunChild(DialogBase& child) { return m_host.DoModal(child); }

// ---------------------------------------------------------------------------------------------

DialogDriver::DialogDriver(FakeDialogHost& host, DialogBase& dialog)
    : m_host(host),
      m_dialog(dialog),
      m_pWindow(new FakeWindow(host, dialog), [&dialog](FakeWindow* w) {
          // Detaches the dialog before the window is freed. Copies of the driver share the window,
          // so the detach happens when the last copy goes. The dialog must outlive every copy.
          dialog.Detach();
          delete w;
      }) {}

void DialogDriver::Open() { m_dialog.Open(*m_pWindow); }

void DialogDriver::Resize(int clientWidth, int clientHeight) {
    // The size is stored before Resized runs, so the dialog's GetClientSize in its layout code
    // already returns the new size.
    m_pWindow->m_client = CSize(clientWidth, clientHeight);
    m_dialog.Resized(clientWidth, clientHeight);
}

void DialogDriver::FocusTo(int id) {
    const int old = m_pWindow->m_nFocus;
    if (old == id) return;
    m_pWindow->m_nFocus = id;
    if (IsEdit(m_dialog, old)) m_dialog.Notify(old, Event::KillFocus);
}

void DialogDriver::Focus(int id) { FocusTo(id); }

void DialogDriver::Type(int id, const std::string& text) {
    if (!Enabled(id)) return;
    FocusTo(id);
    // The field's text is selected when it takes the focus: the first key replaces it.
    FakeWindow::Control& c = m_pWindow->At(id);
    // An empty text clears the field with one Changed, or with none when it is already empty.
    if (text.empty()) {
        if (!c.text.empty()) {
            c.text.clear();
            m_dialog.Notify(id, Event::Changed);
        }
        return;
    }
    // Example: the field holds "12" and the test types "-1". The first key replaces the selection
    // and gives "-"; the second appends and gives "-1". That is two Changed events.
    for (size_t i = 0; i < text.size(); ++i) {
        FakeWindow::Control& now = m_pWindow->At(id);
        // The limit is asked for at every key. It is negative for no limit. With a limit of 2,
        // typing "123" stops after "12".
        const int limit = m_dialog.MaxChars(id);
        // Later keys append to whatever the field holds now, including any text a Changed handler
        // wrote.
        std::string next = i == 0 ? std::string(1, text[0]) : now.text + text[i];
        if (limit >= 0 && static_cast<int>(next.size()) > limit) break;  // the edit refuses it
        now.text = next;
        m_dialog.Notify(id, Event::Changed);
        // A handler that ends the dialog stops the remaining keys.
        if (m_dialog.Ended()) return;
    }
}

void DialogDriver::Paste(int id, const std::string& text) {
    if (!Enabled(id)) return;
    FocusTo(id);
    FakeWindow::Control& c = m_pWindow->At(id);
    // No MaxChars limit applies. An unchanged text sends no Changed.
    if (c.text == text) return;
    c.text = text;
    m_dialog.Notify(id, Event::Changed);
}

void DialogDriver::Leave(int id) {
    // Focus is cleared only if this field held it, but KillFocus is sent in every case.
    if (m_pWindow->m_nFocus == id) m_pWindow->m_nFocus = 0;
    m_dialog.Notify(id, Event::KillFocus);
}

void DialogDriver::Click(int id) {
    // Ended is checked again after FocusTo, because the old field's KillFocus handler may end the
    // dialog.
    if (!Enabled(id) || m_dialog.Ended()) return;
    FocusTo(id);
    if (m_dialog.Ended()) return;
    const ControlDef* c = m_dialog.Template().Find(id);
    if (c && c->kind == Ctl::Check) {
        // The check state changes before Clicked is reported, so the handler's UpdateData reads
        // the new state.
        m_pWindow->SetCheck(id, m_pWindow->GetCheck(id) ? 0 : 1);
    } else if (c && c->kind == Ctl::Radio) {
        // Every radio of the group is set to 1 for the clicked one and 0 for the others, using the
        // template's grouping.
        for (int other : m_dialog.Template().RadioGroup(id)) m_pWindow->SetCheck(other, other == id);
    }
    m_dialog.Notify(id, Event::Clicked);
}

void DialogDriver::Spin(int id, bool up) {
    if (!Enabled(id)) return;
    // The edit's text is not touched here. The dialog applies its spin rule in response to the
    // event.
    m_dialog.Notify(id, up ? Event::SpinUp : Event::SpinDown);
}

void DialogDriver::Select(int id, int row) {
    if (!Enabled(id)) return;
    FocusTo(id);
    // An out-of-range row becomes -1, but SelChange is still reported.
    m_pWindow->SetListSelection(id, row);
    m_dialog.Notify(id, Event::SelChange);
}

// The key events go straight to the dialog, without moving the focus.
void DialogDriver::PressEnter() { m_dialog.PressEnter(); }
void DialogDriver::PressEscape() { m_dialog.PressEscape(); }
void DialogDriver::PressF1() { m_dialog.PressHelp(); }

// ---------------------------------------------------------------------------------------------

FakeDialogHost::FakeDialogHost() { SetDialogHost(this); }

// Clears the program's host, so nothing points to this host after it is destroyed.
FakeDialogHost::~FakeDialogHost() { SetDialogHost(nullptr); }

DialogDriver FakeDialogHost::Open(DialogBase& dialog) {
    DialogDriver driver(*this, dialog);
    driver.Open();
    return driver;
}

void FakeDialogHost::Script(std::function<void(DialogDriver&)> script) {
    m_queue.push_back({std::move(script), nullptr, 0});
}

void FakeDialogHost::Preset(std::function<void(DialogBase&)> fill, int result) {
    m_queue.push_back({nullptr, std::move(fill), result});
}

int FakeDialogHost::DoModal(DialogBase& dialog) {
    opened.push_back(dialog.Template().templateId);
    // The id is recorded even when nothing is queued, and the dialog is cancelled without being
    // opened.
    if (m_queue.empty()) return IDCANCEL;
    Queued next = std::move(m_queue.front());
    m_queue.pop_front();
    // Preset: the dialog is never opened. The fill sets its members and the queued result is
    // returned.
    if (next.fill) {
        next.fill(dialog);
        return next.result;
    }
    DialogDriver driver(*this, dialog);
    driver.Open();
    if (next.script) next.script(driver);
    // A script that leaves the dialog open ends with Escape. The driver is destroyed on return,
    // which detaches the dialog.
    if (!dialog.Ended()) driver.PressEscape();
    return dialog.Ended() ? dialog.Result() : IDCANCEL;
}

int FakeDialogHost::NextBoxAnswer(int buttons) {
    if (!m_boxAnswers.empty()) {
        const int a = m_boxAnswers.front();
        m_boxAnswers.pop_front();
        return a;
    }
    // Defaults when no answer is queued: IDYES for kButtonsYesNo and kButtonsYesNoCancel, IDOK
    // otherwise.
    return buttons == kButtonsYesNo || buttons == kButtonsYesNoCancel ? IDYES : IDOK;
}

std::vector<std::string> FakeDialogHost::BoxTexts() const {
    std::vector<std::string> out;
    for (const Box& b : boxes) out.push_back(b.text);
    return out;
}

}  // namespace ko::dlg::testing

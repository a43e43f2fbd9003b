// The people list's commands: Delete, Copy, Cut, Paste, People Properties, March Mode, View
// Options, Reset, Select All, New Step View, Show Steps, Add People and the card menu.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "dialogs/comments_dlg.h"
#include "dialogs/list_view_options_dlg.h"
#include "dialogs/marching_mode_dlg.h"
#include "dialogs/people_props_dlg.h"
#include "listviews/list_command.h"
#include "listviews/person_view.h"
#include "model/document.h"
#include "model/geometry.h"
#include "model/person.h"
#include "model/show_limits.h"
#include "platform/base/command_ids.h"
#include "platform/base/numbers.h"

namespace ko {

// Registers the people list's commands with their enable rules and carries them out; most commands
// require a selection, Paste requires people on the list clipboard, and Show Steps requires
// exactly one selected member. Editing commands open a CListCommand, return early on an empty
// selection, a declined question or a cancelled dialog, and call BeginChange only after that, then
// Finish. Copy fills the list clipboard with duplicates and Paste reads them back, renumbering
// clashes. The card menu works in two calls: OnCardMenu records the right-clicked member in
// m_pPopupPerson, and OnCardCommand consumes it and runs the chosen command on that member alone.
void CPersonView::RegisterCommands() {
    RegisterListingPrint(PrintoutKind::kPeopleList, [this] { return PrintTitle(); }, [this] {
        int lines = 0;
        return BuildPrintText(lines);
    });
    auto whileSelected = [this](CCmdUI& ui) { ui.Enable(!SelectedPeople().empty()); };
    auto always = [](CCmdUI& ui) { ui.Enable(true); };
    OnCommand(ID_EDIT_CLEAR, [this] { OnEditClear(); });
    OnUpdateCommand(ID_EDIT_CLEAR, whileSelected);
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnUpdateCommand(ID_EDIT_COPY, whileSelected);
    OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    OnUpdateCommand(ID_EDIT_CUT, whileSelected);
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    OnUpdateCommand(ID_EDIT_PASTE, [](CCmdUI& ui) { ui.Enable(!ListClipboards().PeopleEmpty()); });
    OnCommand(ID_PEOPLE_PROPERTIES, [this] { OnPeopleProperties(); });
    OnUpdateCommand(ID_PEOPLE_PROPERTIES, whileSelected);
    OnCommand(ID_PEOPLE_ADD, [this] { OnAddPeople(); });
    OnUpdateCommand(ID_PEOPLE_ADD, always);
    OnCommand(ID_PEOPLE_MARCH_MODE, [this] { OnMarchMode(); });
    OnUpdateCommand(ID_PEOPLE_MARCH_MODE, [this](CCmdUI& ui) { ui.Enable(CanMarchMode()); });
    OnCommand(ID_VIEW_OPTIONS, [this] { OnViewOptions(); });
    OnUpdateCommand(ID_VIEW_OPTIONS, always);
    OnCommand(ID_PEOPLE_RESET, [this] { OnReset(); });
    OnUpdateCommand(ID_PEOPLE_RESET, always);
    OnCommand(ID_PEOPLE_SELECT_ALL, [this] { OnSelectAll(); });
    OnUpdateCommand(ID_PEOPLE_SELECT_ALL, [this](CCmdUI& ui) {
        ui.Enable(m_pDocument && !m_pDocument->m_people.empty());
    });
    OnCommand(ID_WINDOW_NEW_STEP_VIEW, [this] { OnNewStepView(); });
    OnUpdateCommand(ID_WINDOW_NEW_STEP_VIEW, whileSelected);
    OnCommand(ID_PEOPLE_SHOW_STEPS, [this] { OnShowSteps(); });
    OnUpdateCommand(ID_PEOPLE_SHOW_STEPS,
                    [this](CCmdUI& ui) { ui.Enable(SelectedPeople().size() == 1); });
    OnCommandRange(ID_PERSON_CARD_PROPERTIES, ID_PERSON_CARD_INSTRUCTIONS,
                   [this](int id) { OnCardCommand(id); });
}

void CPersonView::OnCardCommand(int id) {
    // The recorded member is read and cleared at once, so a second card command without a new menu
    // finds nullptr and does nothing.
    CPerson* person = m_pPopupPerson;
    m_pPopupPerson = nullptr;
    const std::vector<CFormation*> cards = Cards();
    // The member must still be one of the view's cards; one removed since the menu opened is not
    // acted on.
    if (!person || std::find(cards.begin(), cards.end(), person) == cards.end()) return;
    // The selection-based handlers below then act on this member alone.
    MakeOnlySelected(person);
    switch (id) {
    case ID_PERSON_CARD_PROPERTIES: OnPeopleProperties(); break;
    case ID_PERSON_CARD_MARCH_MODE:
        // The menu's items were chosen when it opened; the step may have changed since, so the
        // rule is checked again.
        if (CanMarchMode()) OnMarchMode();
        break;
    case ID_PERSON_CARD_DELETE: OnEditClear(); break;
    case ID_PERSON_CARD_STEP_VIEW: OnNewStepView(); break;
    case ID_PERSON_CARD_INSTRUCTIONS: OnShowSteps(); break;
    default: break;
    }
}

// ---- Delete

void CPersonView::OnEditClear() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CListCommand cmd(*this, "Delete");
    doc.UpdateAllViews(nullptr, hintPeopleDeselected, nullptr);
    const std::vector<CPerson*> selected = SelectedPeople();
    // With nothing selected it returns without asking.
    if (selected.empty()) return;
    // A No answer returns before BeginChange, so the show is untouched.
    if (!cmd.AskYesNo("Delete selected people?")) return;
    cmd.BeginChange();
    // Formations copied with their people's places would paste places of people gone.
    ListClipboards().EmptyFormations();
    // Every place of the removed members goes first and the rest are relinked while the people
    // still exist; the people themselves are removed last.
    for (CPerson* p : selected) p->RemovePlace(CPerson::kAllPlaces);
    doc.RelinkPlaces();
    doc.InvalidateAllPositions();
    doc.ParkPeople(nullptr);
    for (CPerson* p : selected) doc.RemovePerson(p);
    cmd.Finish();
}

// ---- Copy, Cut, Paste

void CPersonView::OnEditCopy() {
    const std::vector<CPerson*> selected = SelectedPeople();
    if (selected.empty()) return;
    IListClipboards& clip = ListClipboards();
    // The clipboard is emptied only after a selection is found, so Copy with nothing selected
    // keeps what it held.
    clip.EmptyPeople();
    for (CPerson* p : selected) {
        std::unique_ptr<CPerson> copy = p->Duplicate();
        // A member that fails to duplicate is skipped.
        if (!copy) continue;
        // The copy keeps the source's number; Paste changes it only on a clash.
        copy->m_nIdNumber = p->m_nIdNumber;
        copy->m_bSelected = 0;
        clip.AddPerson(std::move(copy));
    }
}

void CPersonView::OnEditCut() {
    // Copy runs first because Clear deletes; if the delete is declined, the members are still on
    // the clipboard.
    OnEditCopy();
    OnEditClear();
}

void CPersonView::OnEditPaste() {
    if (!m_pDocument) return;
    const std::vector<CPerson*> held = ListClipboards().People();
    if (held.empty()) return;
    CKoDoc& doc = *m_pDocument;
    CListCommand cmd(*this, "Paste");
    // A number the show already has is replaced by a free one: the numbers the copies take,
    // worked out before the show changes.
    std::vector<int> numbers;
    {
        std::unordered_set<int> used;
        for (const auto& p : doc.m_people) used.insert(p->m_nIdNumber);
        // Kept as long long so the search for a free number cannot overflow int near its top; the
        // result passes through SaturateToInt. Example: show numbers 1, 2, 3 and held 2 and 7: 2
        // is taken, so it becomes 4 (count 3 + 1); 7 is free and stays. Two held 5s give 5 and
        // then 6.
        long long count = static_cast<long long>(doc.m_people.size());
        for (const CPerson* p : held) {
            long long number = p->m_nIdNumber;
            if (used.count(p->m_nIdNumber)) {
                // As NextFreePersonNumber gives it with the copies before this one pasted.
                number = count + 1;
                while (used.count(static_cast<int>(number))) ++number;
            }
            numbers.push_back(SaturateToInt(number));
            // Each number taken is marked used, so two held members with one number still get
            // different numbers.
            used.insert(numbers.back());
            ++count;
        }
    }
    // Any number past kLastPersonId refuses the whole paste before BeginChange, so nothing is
    // pasted in part.
    if (std::any_of(numbers.begin(), numbers.end(), [](int n) { return n > kLastPersonId; }))
        return cmd.Refuse(kNewIdLimitText);
    cmd.BeginChange();
    for (size_t i = 0; i < held.size(); ++i) {
        const CPerson* p = held[i];
        std::unique_ptr<CPerson> pasted = p->Duplicate();
        // A failed duplicate is skipped; numbers[i] stays matched to held[i] because i runs over
        // held.
        if (!pasted) continue;
        pasted->m_nIdNumber = numbers[i];
        pasted->m_pDocument = &doc;
        pasted->m_bSelected = 0;
        // Appended at the end; LayoutCells sorts the people by number.
        doc.m_people.push_back(std::move(pasted));
    }
    cmd.Finish();
}

// ---- People Properties

void CPersonView::EditProperties(const std::vector<CPerson*>& people) {
    if (!m_pDocument || people.empty()) return;
    CListCommand cmd(*this, "People Properties");
    dlg::CPeoplePropsDlg dlg;
    for (const CPerson* p : people) dlg.LoadFromPerson(*p);
    // A cancel returns before BeginChange.
    if (dlg.DoModal() != IDOK) return;
    cmd.BeginChange();
    for (CPerson* p : people) dlg.ApplyToPerson(*p);
    cmd.Finish();
}

void CPersonView::OnPeopleProperties() { EditProperties(SelectedPeople()); }

void CPersonView::OnCardDoubleClick(CFormation* card) {
    EditProperties({static_cast<CPerson*>(card)});
}

// ---- March Mode

bool CPersonView::CanMarchMode() const {
    // Step 0 and below, or no document, never allow March Mode.
    if (!m_pDocument || m_pDocument->m_nCurrentStep <= 0) return false;
    const std::vector<CPerson*> selected = SelectedPeople();
    if (selected.empty()) return false;
    // One selected member without a place on the step disables it for all.
    return std::all_of(selected.begin(), selected.end(), [this](const CPerson* p) {
        return p->GetPlace(m_pDocument->m_nCurrentStep) != nullptr;
    });
}

void CPersonView::OnMarchMode() {
    if (!CanMarchMode()) return;
    CKoDoc& doc = *m_pDocument;
    CListCommand cmd(*this, "March Mode");
    const std::vector<CPerson*> selected = SelectedPeople();
    const int step = doc.m_nCurrentStep;
    dlg::CMarchingModeDlg dlg;
    // The anchor can be set only when one member is selected.
    dlg.m_bAnchorEnabled = selected.size() <= 1 ? 1 : 0;
    for (const CPerson* p : selected) dlg.LoadFromPlace(p->GetPlace(step));
    if (dlg.DoModal() != IDOK) return;
    cmd.BeginChange();
    int k = 0;
    for (CPerson* p : selected) {
        // k gives each place its index in the selection, in document order.
        dlg.ApplyToPlace(p->GetPlace(step), k++);
        doc.InvalidateObject(p);
        p->InvalidatePositions();
    }
    cmd.Finish();
}

// ---- View Options, Reset, Select All

void CPersonView::OnViewOptions() {
    if (!m_pDocument) return;
    dlg::CPeopleViewOptionsDlg dlg;
    dlg.m_bShowNames = m_bShowNames;
    dlg.m_bShowHeight = m_bShowHeight;
    dlg.m_bShowGroup = m_bShowGroup;
    if (dlg.DoModal() != IDOK) return;
    m_bShowNames = dlg.m_bShowNames;
    m_bShowHeight = dlg.m_bShowHeight;
    m_bShowGroup = dlg.m_bShowGroup;
    Relayout();
    // What the cards show is the view's own: the show, and the step Undo takes back, stay.
    m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
}

void CPersonView::OnReset() {
    // Cells are reset and laid out before the scroll sizes are updated and the whole view
    // repainted.
    ResetCells();
    LayoutCells();
    UpdateScrollSizes();
    InvalidateAll(true);
}

void CPersonView::OnSelectAll() { SelectAll(); }

// ---- Step views and drill sheets

void CPersonView::OnNewStepView() {
    if (!m_pWnd) return;
    // One step view opens per selected member; with no window nothing opens.
    for (CPerson* p : SelectedPeople()) m_pWnd->OpenStepView(p);
    InvalidateAll(true);
}

void CPersonView::OnShowSteps() {
    const std::vector<CPerson*> selected = SelectedPeople();
    if (selected.empty()) return;
    // Only the first selected member is shown; the enable rule and the card menu both leave
    // exactly one selected.
    CPerson* p = selected.front();
    CListCommand cmd(*this, "Show Steps");
    int lines = 0;
    dlg::CCommentsDlg dlg;
    dlg.m_strText = p->BuildDrillSheet(lines);
    // For a member numbered 12 the caption reads "Step Instructions for <name> (12)".
    dlg.m_strCaption = "Step Instructions for " + p->m_strName + " (" + IntToStr(p->m_nIdNumber) + ")";
    dlg.DoModal();
}

}  // namespace ko

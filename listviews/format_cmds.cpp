// The formation list's commands: Delete, Copy, Cut, Paste, Select All, Formation Properties,
// March Mode of a card's people, View Options, Add People and the card menu.
#include <algorithm>
#include <climits>

#include "dialogs/formation_props_dlg.h"
#include "dialogs/list_view_options_dlg.h"
#include "dialogs/marching_mode_dlg.h"
#include "dialogs/paste_formations_dlg.h"
#include "listviews/format_view.h"
#include "listviews/list_command.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/formation_props.h"
#include "model/person.h"
#include "model/show_limits.h"
#include "platform/base/command_ids.h"
#include "platform/base/numbers.h"

namespace ko {

// Binds the view's commands. Delete, Copy and Cut are enabled only while a card is selected. Paste
// is enabled only while the formation clipboard holds something. Select All needs at least one
// formation. The listing print discards the line count BuildPrintText returns.
void CFormatView::RegisterCommands() {
    RegisterListingPrint(PrintoutKind::kFormationList, [this] { return PrintTitle(); }, [this] {
        int lines = 0;
        return BuildPrintText(lines);
    });
    auto whileSelected = [this](CCmdUI& ui) { ui.Enable(!SelectedCards().empty()); };
    auto always = [](CCmdUI& ui) { ui.Enable(true); };
    OnCommand(ID_EDIT_CLEAR, [this] { OnEditClear(); });
    OnUpdateCommand(ID_EDIT_CLEAR, whileSelected);
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnUpdateCommand(ID_EDIT_COPY, whileSelected);
    OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    OnUpdateCommand(ID_EDIT_CUT, whileSelected);
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    OnUpdateCommand(ID_EDIT_PASTE,
                    [](CCmdUI& ui) { ui.Enable(!ListClipboards().FormationsEmpty()); });
    OnCommand(ID_EDIT_SELECT_ALL, [this] { OnEditSelectAll(); });
    OnUpdateCommand(ID_EDIT_SELECT_ALL, [this](CCmdUI& ui) {
        ui.Enable(m_pDocument && !m_pDocument->m_formations.empty());
    });
    OnCommand(ID_VIEW_OPTIONS, [this] { OnViewOptions(); });
    OnUpdateCommand(ID_VIEW_OPTIONS, always);
    OnCommand(ID_PEOPLE_ADD, [this] { OnAddPeople(); });
    OnUpdateCommand(ID_PEOPLE_ADD, always);
    // Every card-menu command in this id range goes through OnCardCommand, which acts on the card
    // the menu was opened on.
    OnCommandRange(ID_FORMATION_CARD_PROPERTIES, ID_FORMATION_CARD_DELETE,
                   [this](int id) { OnCardCommand(id); });
}

// The popup card is cleared before use, so each menu command consumes it once. A card that is no
// longer among the view's cards is ignored. The card is made the only selection because Properties
// and Delete act on the selection.
void CFormatView::OnCardCommand(int id) {
    CFormation* card = m_pPopupFormation;
    m_pPopupFormation = nullptr;
    const std::vector<CFormation*> cards = Cards();
    if (!card || std::find(cards.begin(), cards.end(), card) == cards.end()) return;
    MakeOnlySelected(card);
    switch (id) {
    case ID_FORMATION_CARD_PROPERTIES: OnFormationProperties(); break;
    case ID_FORMATION_CARD_MARCH_MODE: OnMarchMode(card); break;
    case ID_FORMATION_CARD_DELETE: OnEditClear(); break;
    default: break;
    }
}

// ---- Delete

void CFormatView::OnEditClear() {
    if (!m_pDocument) return;
    // Nothing in the show changes before the yes/no question. BeginChange comes only after the
    // user agrees, so a refusal leaves the show untouched.
    CListCommand cmd(*this, "Delete");
    m_pDocument->UpdateAllViews(nullptr, hintFormationsDeselected, nullptr);
    const std::vector<CFormation*> selected = SelectedCards();
    if (selected.empty()) return;
    if (!cmd.AskYesNo("Delete selected formations?")) return;
    cmd.BeginChange("Deleting selected formations...");
    CKoDoc& doc = *m_pDocument;
    for (CFormation* f : selected) {
        // Removing a place closes the slots up: always take the first slot still filled.
        while (f->m_nPeople > 0) {
            CPlace* place = nullptr;
            for (int i = 0; i < f->m_nPeople && !place; ++i) place = f->m_places[i];
            // Without these breaks a null slot or a place with no member would loop forever,
            // because m_nPeople would not drop.
            if (!place) break;
            CPerson* person = place->m_pPerson;
            if (!person) break;
            // Before the place goes, the member's next place after this formation's step is
            // switched to modeFloat.
            if (CPlace* next = person->GetNextPlace(f->m_nStep + 1)) next->m_nMode = modeFloat;
            person->RemovePlaceObject(place);
        }
        doc.RemoveFormation(f);
    }
    cmd.Finish();
}

// ---- Copy, Cut, Paste

void CFormatView::OnEditCopy() {
    const std::vector<CFormation*> selected = SelectedCards();
    // With nothing selected the clipboard keeps its previous contents.
    if (selected.empty()) return;
    IListClipboards& clip = ListClipboards();
    clip.EmptyFormations();
    // Example: copying formations at steps 12 and 15 stores them at relative steps 0 and 3.
    int first = INT_MAX;
    for (CFormation* f : selected) first = std::min(first, f->m_nStep);
    for (CFormation* f : selected) {
        std::unique_ptr<CFormation> copy(f->Clone(nullptr));
        if (!copy) continue;
        copy->m_nIdNumber = f->m_nIdNumber;
        copy->m_strName = f->m_strName;
        copy->m_strLabel = f->m_strLabel;
        // Steps relative to the earliest formation copied.
        copy->m_nStep = f->m_nStep - first;
        copy->m_nPeople = f->m_nPeople;
        copy->m_places = CFormation::NewPointerArray(f->m_nPeople);
        for (int i = 0; i < f->m_nPeople && i < static_cast<int>(f->m_places.size()); ++i) {
            const CPlace* place = f->m_places[i];
            if (!place) continue;
            std::unique_ptr<CPlace> p = place->Clone();
            // The copy names its member by number: it may be pasted into another show.
            p->m_nPersonId = place->m_pPerson ? place->m_pPerson->m_nIdNumber : place->m_nPersonId;
            // Pasting finds the member again by number through a PersonIndex of the target show.
            p->m_pPerson = nullptr;
            p->m_pFormation = copy.get();
            p->m_nStep = copy->m_nStep;
            p->m_bSelected = false;
            copy->m_places[i] = p.release();
        }
        clip.AddFormation(std::move(copy));
    }
}

void CFormatView::OnEditCut() {
    // Copy must run first, because Clear removes the formations it reads.
    OnEditCopy();
    OnEditClear();
}

namespace {

// The march into a pasted place is the copied one's.
void TakeTransition(CPlace& to, const CPlace& from) {
    to.m_nMode = from.m_nMode;
    to.m_bFlex = from.m_bFlex;
    to.m_nWaitBefore = from.m_nWaitBefore;
    to.m_nWaitAfter = from.m_nWaitAfter;
    to.m_bReverse = from.m_bReverse;
    to.m_bAnchor = from.m_bAnchor;
    to.m_bClockwise = from.m_bClockwise;
    to.m_bEndClockwise = from.m_bEndClockwise;
    to.m_bBeginClockwise = from.m_bBeginClockwise;
}

}  // namespace

void CFormatView::OnEditPaste() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    IListClipboards& clip = ListClipboards();
    if (clip.FormationsEmpty()) {
        doc.UpdateAllViews(nullptr, hintAll, nullptr);
        return;
    }
    CListCommand cmd(*this, "Paste");
    const std::vector<CFormation*> held = clip.Formations();
    // Preserving assignments is offered only when some copied formation has people.
    bool withPeople = false;
    for (const CFormation* f : held) withPeople = withPeople || f->m_nPeople > 0;

    dlg::CPasteFormationsDlg dlg;
    dlg.m_nStep = doc.m_nCurrentStep;
    dlg.m_bPreserveAssignments = withPeople ? 1 : 0;
    if (dlg.DoModal() != IDOK) {
        doc.UpdateAllViews(nullptr, hintAll, nullptr);
        return;
    }
    const bool preserve = withPeople && dlg.m_bPreserveAssignments;
    // The copies keep their steps from the first one copied: the last may land past the last
    // step a show can have.
    long long last = 0;
    // The largest relative step decides the limit. Example: pasting at step 40 with relative steps
    // 0 and 5 is refused when 45 exceeds kLastMovableStep.
    for (const CFormation* f : held) last = std::max<long long>(last, f->m_nStep);
    // Nor may a copy put more members on its formation than one can hold.
    const char* refusal =
        dlg.m_nStep + last > kLastMovableStep ? kStepLimitText
        : preserve && std::any_of(held.begin(), held.end(),
                                  [](const CFormation* f) { return !PeopleFit(0, f->m_nPeople); })
            ? kFormationFullText
            : nullptr;
    if (refusal) {
        cmd.Refuse(refusal);
        doc.UpdateAllViews(nullptr, hintAll, nullptr);
        return;
    }
    doc.SetCurrentStep(dlg.m_nStep);
    // The step is read back from the show rather than from the dialog, so later steps use the step
    // the show actually took.
    const int at = doc.m_nCurrentStep;
    ShowStepStatus();  // the show is at the paste's step, also should the paste be refused
    const PersonIndex members(doc);
    // Every copied member is checked before anything is added. If any member already has a place
    // on a target step, the whole paste is refused.
    if (preserve) {
        for (const CFormation* f : held) {
            for (int i = 0; i < f->m_nPeople; ++i) {
                const CPlace* place = f->m_places[i];
                if (!place) continue;
                const CPerson* person = members.Find(place->m_nPersonId);
                if (person && person->GetPlace(at + f->m_nStep)) {
                    cmd.Refuse(
                        "Unable to perform this operation.  People are already assigned on those "
                        "steps.");
                    doc.UpdateAllViews(nullptr, hintAll, nullptr);
                    return;
                }
            }
        }
    }
    // After the questions: a cancelled or refused paste leaves the step Undo takes back.
    cmd.BeginChange();
    for (const CFormation* f : held) {
        CFormation* pasted = f->Clone(nullptr);
        if (!pasted) continue;
        pasted->m_strName = f->m_strName;
        pasted->m_strLabel = f->m_strLabel;
        const int step = at + f->m_nStep;
        // Each copy lands at the paste step plus its relative step. The show's last step grows to
        // cover it.
        doc.AddFormationAtStep(pasted, step);
        if (step > doc.m_nLastStep) doc.m_nLastStep = step;
        if (!preserve) continue;
        for (int i = 0; i < f->m_nPeople; ++i) {
            const CPlace* copied = f->m_places[i];
            if (!copied) continue;
            CPerson* person = members.Find(copied->m_nPersonId);
            if (!person) continue;
            // The member gets a place on the new formation and takes on the copied place's march
            // settings. The formation then places its people.
            if (CPlace* place = person->AddPlace(nullptr, pasted, FALSE)) TakeTransition(*place, *copied);
        }
        pasted->PlacePeople(TRUE);
    }
    cmd.Finish();
}

void CFormatView::OnEditSelectAll() { SelectAll(); }

// ---- Formation Properties

void CFormatView::OnFormationProperties() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    const std::vector<CFormation*> selected = SelectedCards();
    if (selected.empty()) return;
    CListCommand cmd(*this, "Formation / Prop Properties");
    dlg::CFormationPropsDlg dlg;
    // The dialog starts from a star of "0.0" and no sides, and then loads every selected formation
    // in turn.
    dlg.m_strStar = "0.0";
    dlg.m_nSides = 0;
    for (CFormation* f : selected) dlg.LoadFromFormation(*f);
    if (dlg.DoModal() != IDOK) return;
    // The star value is parsed before the change begins.
    const double star = ParseDouble(dlg.m_strStar);
    cmd.BeginChange();
    // A shape outside the dialog's range falls back to kindRectangle.
    const int shape = dlg.m_nShape >= 0 && dlg.m_nShape <= kindFlag ? dlg.m_nShape : kindRectangle;
    const int sides = dlg.m_nSides;
    for (CFormation* f : selected) {
        FormationPropsValues values = dlg;
        // Each formation gets its own step from the dialog's step through StepForProperties.
        values.m_nStep = StepForProperties(*f, dlg.m_nStep);
        values.ApplyToFormation(*f);
        if (f->m_nStep > doc.m_nLastStep) doc.m_nLastStep = f->m_nStep;
        PlacesFollowStep(*f, &doc);
        CFormation* target = f;
        // An unchanged kind with at most two sides only re-places the people. Otherwise
        // ConvertToKind may build a new formation. That new formation takes the edited properties
        // and the selection, and it replaces the old one, which is removed.
        if (shape == f->m_nKind && sides <= 2) {
            f->ResetPeople();
            f->PlacePeople(TRUE);
        } else if (CFormation* made = f->ConvertToKind(shape, &doc, TRUE, sides > 0 ? sides : 0,
                                                       sides > 0 ? star : 0.0);
                   made && made != f) {
            CarryEditedProperties(*f, *made);
            made->m_bSelected = 1;
            doc.RemoveFormation(f);
            target = made;
        }
        // Vertices are reversed only when the dialog's Reverse flag differs from the formation's
        // current state. The people are then placed again.
        if ((dlg.m_bReverse != 0) != (target->m_bReversed != 0)) {
            target->ReverseVertices();
            target->ResetPeople();
            target->PlacePeople(TRUE);
        }
        if (dlg.m_bCornerPivot) target->CornerPivot(nullptr);
        if (dlg.m_bCenterPivot) target->CenterPivot(nullptr);
    }
    cmd.Finish();
}

// ---- March Mode of a card's people

void CFormatView::OnMarchMode(CFormation* f) {
    if (!m_pDocument || !f) return;
    CListCommand cmd(*this, "March Mode");
    dlg::CMarchingModeDlg dlg;
    // Anchor is offered only when the formation holds at most one person.
    dlg.m_bAnchorEnabled = f->m_nPeople <= 1 ? 1 : 0;
    // The place used is the member's own place at the formation's step, found through the member
    // rather than through the slot's place.
    auto placeOf = [f](int slot) -> CPlace* {
        const CPlace* slotPlace = f->m_places[slot];
        CPerson* person = slotPlace ? slotPlace->m_pPerson : nullptr;
        return person ? person->GetPlace(f->m_nStep) : nullptr;
    };
    // The dialog loads each member's place in turn.
    for (int i = 0; i < f->m_nPeople; ++i)
        if (CPlace* place = placeOf(i)) dlg.LoadFromPlace(place);
    if (dlg.DoModal() != IDOK) return;
    cmd.BeginChange();
    for (int i = 0; i < f->m_nPeople; ++i) {
        CPlace* place = placeOf(i);
        if (!place) continue;
        dlg.ApplyToPlace(place, i);
        // Each changed member's positions are invalidated, and the card is then repainted.
        place->m_pPerson->InvalidatePositions();
    }
    InvalidateCell(f);
    cmd.Finish();
}

// ---- View Options

void CFormatView::OnViewOptions() {
    if (!m_pDocument) return;
    dlg::CFormationViewOptionsDlg dlg;
    dlg.m_bShowNames = m_bShowNames;
    dlg.m_bShowShapes = m_bShowShapes;
    if (dlg.DoModal() != IDOK) return;
    m_bShowNames = dlg.m_bShowNames;
    m_bShowShapes = dlg.m_bShowShapes;
    // Showing names or shapes changes what the cards display, so the cards are measured and laid
    // out again.
    Relayout();
    // What the cards show is the view's own: the show, and the step Undo takes back, stay.
    m_pDocument->UpdateAllViews(nullptr, hintAll, nullptr);
}

}  // namespace ko

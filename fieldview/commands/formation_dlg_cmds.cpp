// The Formation menu's dialog command of the field view (Formation Properties on the selected
// formations of the current step) and Renumber, and the formation popup menu: the clicked formation becomes the only
// one selected and the item's command runs.
#include <vector>

#include "dialogs/formation_props_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/formation_props.h"
#include "model/person.h"

namespace ko {

namespace {

constexpr const char* kCaption = "Formation Properties";
constexpr const char* kAllQuestion =
    "These properties will apply to ALL selected formations.  Continue?";
constexpr const char* kProgress = "Processing...";

// Runs another command of the view after a popup chose its target, as its menu item would:
// nothing when the view has no handler for it yet or it is disabled.
void RunPopupCommand(CKoView& view, int id) {
    if (!view.HasCommandHandler(id)) return;
    CCmdUI ui(id);
    if (view.RunUpdate(ui) && !ui.m_bEnabled) return;
    view.RunCommand(id);
}

// The popup's clicked formation becomes the only one selected; none selected when the target
// is not one.
void SelectPopupFormationAlone(CKoView& view) {
    CKoDoc* doc = view.GetDocument();
    if (!doc) return;
    view.OnUpdate(&view, hintFormationSelection, nullptr);
    doc->m_selection.clear();
    CFormation* target = view.m_pPopupTarget;
    if (!target || dynamic_cast<CPerson*>(target)) return;
    doc->m_selection.push_back(target);
    view.InvalObj(target);
}

}  // namespace

void CKoView::RegisterFormationDialogCommands() {
    OnCommand(ID_FORMATION_PROPERTIES, [this] { OnFormationProperties(); });
    OnUpdateCommand(ID_FORMATION_PROPERTIES, [this](CCmdUI& ui) { OnUpdatePeopleCommands(ui); });

    OnCommand(ID_POPUP_FORMATION_PROPERTIES, [this] {
        SelectPopupFormationAlone(*this);
        OnFormationProperties();
    });
    OnCommand(ID_POPUP_MANEUVER, [this] {
        SelectPopupFormationAlone(*this);
        OnManeuver();
    });
    // The items that run another family's command once the target is the only one selected.
    const auto select = &SelectPopupFormationAlone;
    RegisterPopupRoute(ID_POPUP_FORMATION_DELETE, ID_EDIT_CLEAR, select);
    RegisterPopupRoute(ID_POPUP_MIRROR_FORMATIONS, ID_EDIT_MIRROR_FORMATIONS, select);
    RegisterPopupRoute(ID_POPUP_SHIFT_PEOPLE, ID_PEOPLE_SHIFT, select);
    RegisterPopupRoute(ID_POPUP_REVERSE_ASSIGN, ID_FORMATION_REVERSE_ASSIGN, select);

    OnCommand(ID_FORMATION_RENUMBER, [this] { OnRenumberFormations(); });
    OnUpdateCommand(ID_FORMATION_RENUMBER, [this](CCmdUI& ui) {
        ui.Enable(m_pDocument && !m_pDocument->m_formations.empty());
    });
}

void CKoView::RegisterPopupRoute(int popupId, int commandId, void (*select)(CKoView&)) {
    OnCommand(popupId, [this, commandId, select] {
        select(*this);
        RunPopupCommand(*this, commandId);
    });
    OnUpdateCommand(popupId,
                    [this, commandId](CCmdUI& ui) { ui.Enable(HasCommandHandler(commandId)); });
}

void CKoView::OnFormationProperties() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kCaption, CViewCommand::kAutoSelect);
    // The selected formations the view shows (the formation list has its own command for the
    // cards it shows, on any step). The walk below removes converted formations from the
    // selection: it walks a copy.
    const std::vector<CFormation*> selected = cmd.SelectedFormations();
    if (selected.empty()) return cmd.Refuse(kRefuseFormations);

    dlg::CFormationPropsDlg dialog;
    dialog.m_strStar = "0.0";
    dialog.m_nSides = 0;
    for (const CFormation* f : selected) dialog.LoadFromFormation(*f);
    if (dialog.DoModal() != IDOK) return;
    if (selected.size() > 1 && !cmd.AskYesNo(kAllQuestion)) return;

    cmd.BeginChange(kProgress);
    const FormationPropsValues values = dialog;
    for (CFormation* f : selected) {
        const int lastStep = doc.m_nLastStep;
        CFormation* carried = ApplyFormationProperties(*f, values, this);
        if (doc.m_nLastStep != lastStep) RefreshTimeLine();
        if (carried != f) doc.RemoveFormation(f);
    }

    OnUpdate(this, hintFormationSelection, nullptr);
    doc.m_selection.clear();
    cmd.Finish();
    InvalidateAll(true);
    UpdateStepStatus();
}

void CKoView::OnRenumberFormations() {
    if (!m_pDocument) return;
    CViewCommand cmd(*this, "Renumber Formations", CViewCommand::kKeepPlayback);
    if (m_pDocument->FormationsNumberedInOrder()) return;
    cmd.BeginChange();
    m_pDocument->RenumberFormations();
    cmd.FinishRedraw();
}

}  // namespace ko

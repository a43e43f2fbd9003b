/*
 * Shows one member's places and step instructions as two columns of cells on a card view. Cells
 * are numbered places first, then instructions, and a cell index picks its rectangle, text and
 * selection flag from the matching list. Most handlers first check that the member is still among
 * the document's people and close the view if not. Clicks and menus remember the clicked place or
 * instruction. Edits and deletions check those pointers again after their modal dialogs, save an
 * undo snapshot and mark the document modified. Printing goes through m_print.
 */
#include "listviews/step_view.h"

#include <algorithm>

#include "dialogs/list_view_options_dlg.h"
#include "dialogs/marching_mode_dlg.h"
#include "dialogs/people_props_dlg.h"
#include "dialogs/step_instruction_dlg.h"
#include "model/document.h"
#include "model/person.h"
#include "platform/base/command_ids.h"
#include "platform/base/numbers.h"

namespace ko {

namespace {

// The width a column takes when it measures zero, as for a member with no places.
constexpr int kDefaultWidth = 150;

// Compares by address with a linear scan, so a pointer counts only while the list still owns that
// object.
template <class T>
bool Holds(const OwnedList<T>& list, const T* object) {
    return std::any_of(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
}

}  // namespace

CStepView::CStepView(CKoDoc* doc, CPerson* person, IListWindow* window)
    : CCardView(doc, window), m_pPerson(person) {
    // With no member given, it takes the document's step view person.
    if (!m_pPerson && m_pDocument) m_pPerson = m_pDocument->m_pStepViewPerson;
    m_nGap = kGap;
    RegisterCommands();
}

CStepView::~CStepView() = default;

// ---------------------------------------------------------------------------------------------
// Cells

int CStepView::PlaceCount() const { return static_cast<int>(m_pPerson->m_places.size()); }

// Zero once the member has left the show, so loops over cells do nothing. With 40 places and 1
// instruction there are 41 cells, and cell 40 is instruction row 0.
int CStepView::CellCount() const {
    if (!PersonInShow()) return 0;
    return PlaceCount() + static_cast<int>(m_pPerson->m_stepInsts.size());
}

// Returns null for instruction cells; callers use that to choose between the two lists.
CPlace* CStepView::PlaceOfCell(int cell) const {
    return cell < PlaceCount() ? m_pPerson->m_places[static_cast<size_t>(cell)].get() : nullptr;
}

CStepInst* CStepView::InstOfCell(int cell) const {
    const int row = cell - PlaceCount();
    // A negative row means a place cell and gives null; the cell must be below CellCount.
    return row >= 0 ? m_pPerson->m_stepInsts[static_cast<size_t>(row)].get() : nullptr;
}

CRect CStepView::CellRect(int cell) const {
    const int places = PlaceCount();
    return cell < places ? PlaceRect(cell) : InstructionRect(cell - places);
}

bool CStepView::IsCellSelected(int cell) const {
    if (CPlace* place = PlaceOfCell(cell)) return place->m_bSelected;
    return InstOfCell(cell)->m_bSelected;
}

void CStepView::SetCellSelected(int cell, bool selected) {
    if (CPlace* place = PlaceOfCell(cell))
        place->m_bSelected = selected;
    else
        InstOfCell(cell)->m_bSelected = selected;
}

CRect CStepView::PlaceRect(int row) const {
    // Row 0 starts one gap down, and each later row is one row height plus one gap lower: with row
    // height 21 and gap 4, row 2 spans 54 to 75.
    const int top = (m_nRowHeight + kGap) * row + kGap;
    return CRect(kGap, top, kGap + m_nLeftWidth, top + m_nRowHeight);
}

CRect CStepView::InstructionRect(int row) const {
    const int top = (m_nRowHeight + kGap) * row + kGap;
    // One gap of margin plus one between the columns; the row formula is shared, so place row r
    // and instruction row r line up.
    const int left = m_nLeftWidth + 2 * kGap;
    return CRect(left, top, left + m_nRightWidth, top + m_nRowHeight);
}

std::string CStepView::PlaceText(CPlace* place) const {
    // Padded with a space on each side, both when measured and when drawn, so the widths match.
    return " " + place->GetDescription(TRUE) + " ";
}

std::string CStepView::InstructionText(const CStepInst* inst) const {
    return " " + inst->GetDescription(m_pDocument->m_dDefaultStepSize, FALSE) + " ";
}

std::string CStepView::CaptionText() const {
    if (!m_pDocument) return "";
    // Without a member, the caption names only the document.
    if (!m_pPerson) return "Step view " + m_pDocument->GetTitle();
    return "Step view for person " + IntToStr(m_pPerson->m_nIdNumber) + " (" +
           m_pPerson->m_strName + ")" + " " + m_pDocument->GetTitle();
}

void CStepView::MeasureColumns(DrawContext* dc) {
    // CheckPerson may close the view here; without a context there is nothing to measure with.
    if (!CheckPerson() || !dc) return;
    int left = 0;
    for (const auto& place : m_pPerson->m_places)
        left = std::max(left, dc->GetTextExtent(PlaceText(place.get())).cx);
    // The instruction column is at least as wide as the text for the last step, even with no
    // instructions.
    int right = dc->GetTextExtent(" Step " + IntToStr(m_pDocument->m_nLastStep) + " ").cx;
    for (const auto& inst : m_pPerson->m_stepInsts)
        right = std::max(right, dc->GetTextExtent(InstructionText(inst.get())).cx);
    m_nLeftWidth = left == 0 ? kDefaultWidth : left;
    m_nRightWidth = right == 0 ? kDefaultWidth : right;
    m_nTextHeight = FontHeight(dc);
    // Rows are one and a half text heights, truncated: a text height of 15 gives 22.
    m_nRowHeight = TruncToInt(m_nTextHeight * 1.5);
}

CSize CStepView::ScrollSize() const {
    // Both columns plus three gaps: left margin, between the columns and right margin.
    int width = m_nLeftWidth + m_nRightWidth + 3 * kGap;
    if (width < 0) width = 1;
    size_t rows = 0;
    if (PersonInShow()) rows = std::max(m_pPerson->m_places.size(), m_pPerson->m_stepInsts.size());
    // One extra row beyond the longer column, worked in long long: 40 rows of height 21 with gap 4
    // give 25 * 41 + 4 = 1029. The result is capped at 1 << 30 to fit an int.
    long long height = static_cast<long long>(m_nRowHeight + kGap) * static_cast<long long>(rows + 1) + kGap;
    if (height < 0) height = static_cast<long long>(m_nRowHeight) * 100 + 606;
    return CSize(width, static_cast<int>(std::min<long long>(height, 1 << 30)));
}

void CStepView::DrawCell(DrawContext* dc, int cell) {
    const CRect r = CellRect(cell);
    // The box shows the cell's selection; the text starts at the cell's left edge.
    DrawCellBox(dc, r, IsCellSelected(cell));
    CPlace* place = PlaceOfCell(cell);
    dc->TextOut(r.left, TextTop(r), place ? PlaceText(place) : InstructionText(InstOfCell(cell)));
}

void CStepView::DrawCells(DrawContext* dc) {
    // Measured against the drawing context first, so the cell rectangles match this draw.
    MeasureColumns(dc);
    // Measuring may have closed the view and cleared the member.
    if (!m_pPerson) return;
    const CSize client = m_pWnd ? m_pWnd->GetClientSize() : dc->GetDeviceSize();
    // The cap is the larger of kMaxCellsPerColumn and the rows that fit, plus 2; a 400-high client
    // with row plus gap 25 fits 18. The max with 1 keeps the divisor positive before rows are
    // measured.
    const int most = std::max(kMaxCellsPerColumn, client.cy / std::max(1, m_nRowHeight + kGap) + 2);
    const int places = PlaceCount();
    const int cells = CellCount();
    // The place column and the instruction column are counted separately.
    for (auto [first, last] : {std::pair{0, places}, std::pair{places, cells}}) {
        int counted = 0;
        for (int i = first; i < last && counted < most; ++i) {
            // Hidden cells are skipped and do not count toward the cap.
            if (!IsCellVisible(dc, CellRect(i))) continue;
            ++counted;
            DrawCell(dc, i);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The member

bool CStepView::PersonInShow() const {
    // True only while the document's people list still holds this member's pointer.
    return m_pPerson && m_pDocument && Holds(m_pDocument->m_people, m_pPerson);
}

// Closes the view when a remembered member has left; returns false whenever there is nothing to
// show.
bool CStepView::CheckPerson() {
    if (PersonInShow()) return true;
    if (m_pPerson) Close();  // the member left the show (deleted in another view)
    return false;
}

void CStepView::Close() {
    // The pointers are cleared first, so later calls see no member.
    m_pPerson = nullptr;
    m_pClickedPlace = nullptr;
    m_pClickedInst = nullptr;
    // m_bClosing makes sure the frame is asked to close only once, however often Close runs.
    if (!m_bClosing && m_pWnd) {
        m_bClosing = true;
        m_pWnd->CloseFrame();
    }
}

bool CStepView::HasPlace(const CPlace* place) const {
    // Guards a place pointer kept across a dialog or menu against the place having been removed
    // meanwhile.
    return place && PersonInShow() && Holds(m_pPerson->m_places, place);
}

bool CStepView::HasInst(const CStepInst* inst) const {
    return inst && PersonInShow() && Holds(m_pPerson->m_stepInsts, inst);
}

// ---------------------------------------------------------------------------------------------
// Window and hints

void CStepView::OnShowWindow(DrawContext* dc) {
    // Prepare, then measure, then size: the scroll sizes depend on the measured columns.
    OnPrepareDC(dc);
    MeasureColumns(dc);
    UpdateScrollSizes();
}

void CStepView::OnUpdate(IDocView* sender, int hint, const HintObject& object) {
    // Any document change may have freed the clicked objects, so they are forgotten first.
    m_pClickedPlace = nullptr;
    m_pClickedInst = nullptr;
    if (!CheckPerson()) return;
    CCardView::OnUpdate(sender, hint, object);
}

void CStepView::OnShowReplaced() {
    if (m_pPerson) Close();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CStepView::OnCellDoubleClick(int cell) {
    if (!CheckPerson()) return;
    // The double-clicked cell alone is selected before its dialog opens.
    MakeOnlyCellSelected(cell);
    if (CPlace* place = PlaceOfCell(cell)) {
        m_pClickedPlace = place;
        OnEditPlace(place);
    } else {
        m_pClickedInst = InstOfCell(cell);
        OnEditStepInst(m_pClickedInst);
    }
    // Lays out again, because the edit may have changed the texts or the rows.
    Relayout();
}

void CStepView::OnBlankDoubleClick() { OnNewStepInst(); }

void CStepView::OnCellMenu(int cell, CPoint client) {
    if (!CheckPerson() || !m_pWnd) return;
    // The clicked object is remembered and the other cleared, so the chosen menu command acts on
    // one kind only.
    if (CPlace* place = PlaceOfCell(cell)) {
        m_pClickedPlace = place;
        m_pClickedInst = nullptr;
        m_pWnd->TrackPopupMenu({{"Properties...", ID_STEP_PLACE_PROPERTIES},
                                {"Delete", ID_STEP_PLACE_DELETE}},
                               client);
    } else {
        m_pClickedInst = InstOfCell(cell);
        m_pClickedPlace = nullptr;
        m_pWnd->TrackPopupMenu({{"Properties...", ID_STEP_INST_PROPERTIES},
                                {"Delete", ID_STEP_INST_DELETE}},
                               client);
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

void CStepView::RegisterCommands() {
    OnCommand(ID_EDIT_CLEAR, [this] { OnDelete(); });
    OnUpdateCommand(ID_EDIT_CLEAR, [this](CCmdUI& ui) {
        bool any = false;
        // Enabled as soon as one cell is selected; the loop stops at the first.
        for (int i = 0, n = CellCount(); i < n && !any; ++i) any = IsCellSelected(i);
        ui.Enable(any);
    });
    OnCommand(ID_PEOPLE_PROPERTIES, [this] { OnPeopleProperties(); });
    OnUpdateCommand(ID_PEOPLE_PROPERTIES, [](CCmdUI& ui) { ui.Enable(true); });
    OnCommand(ID_PEOPLE_MARCH_MODE, [this] { OnMarchMode(); });
    OnUpdateCommand(ID_PEOPLE_MARCH_MODE, [this](CCmdUI& ui) {
        // The same conditions OnMarchMode checks before opening its dialog.
        ui.Enable(PersonInShow() && m_pDocument->m_nCurrentStep > 0 &&
                  m_pPerson->GetPlace(m_pDocument->m_nCurrentStep) != nullptr);
    });
    OnCommand(ID_VIEW_OPTIONS, [this] { OnViewOptions(); });
    OnUpdateCommand(ID_VIEW_OPTIONS, [](CCmdUI& ui) { ui.Enable(true); });
    // The cell menus: the right-clicked cell alone selected, then the command, while the
    // member still has it.
    OnCommand(ID_STEP_PLACE_PROPERTIES, [this] {
        if (SelectOnlyClicked() && m_pClickedPlace) OnEditPlace(m_pClickedPlace);
    });
    OnCommand(ID_STEP_INST_PROPERTIES, [this] {
        if (SelectOnlyClicked() && m_pClickedInst) OnEditStepInst(m_pClickedInst);
    });
    for (int id : {ID_STEP_PLACE_DELETE, ID_STEP_INST_DELETE})
        OnCommand(id, [this] {
            // Both delete ids select only the clicked cell, so OnDelete removes just that one.
            if (SelectOnlyClicked()) OnDelete();
        });
    RegisterPrint([this](bool preview) {
        // May close the view before printing starts.
        CheckPerson();
        RunPrint(*this, preview);
    });
}

bool CStepView::SelectOnlyClicked() {
    // Stale pointers are dropped first; false when nothing clicked is left.
    if (!HasPlace(m_pClickedPlace)) m_pClickedPlace = nullptr;
    if (!HasInst(m_pClickedInst)) m_pClickedInst = nullptr;
    if (!m_pClickedPlace && !m_pClickedInst) return false;
    DeselectAll();
    if (m_pClickedPlace) m_pClickedPlace->m_bSelected = true;
    if (m_pClickedInst) m_pClickedInst->m_bSelected = true;
    InvalidateAll(false);
    return true;
}

void CStepView::OnEditPlace(CPlace* place) {
    if (!HasPlace(place)) return;
    dlg::CMarchingModeDlg dlg;
    dlg.m_bAnchorEnabled = 1;
    dlg.LoadFromPlace(place);
    // Checked again after the modal dialog, since the place may be gone by then; the undo snapshot
    // is taken before the change is applied.
    if (dlg.DoModal() != IDOK || !HasPlace(place)) return;
    m_pDocument->SaveUndo();
    dlg.ApplyToPlace(place, 0);
    m_pDocument->InvalidateAllPositions();
    m_pDocument->InvalidateObject(m_pPerson);
    m_pDocument->SetModifiedFlag();
    UpdateScrollSizes();
}

void CStepView::RunStepInstDialog(dlg::CStepInstructionDlg& dlg) {
    if (dlg.DoModal() != IDOK || !CheckPerson()) return;
    m_pDocument->SaveUndo();
    // The instruction is added at the dialog's count before the dialog's values are applied to it.
    CStepInst* target = m_pPerson->AddStepInst(dlg.m_nCount);
    dlg.ApplyToStepInst(target);
    // Worked in long long and capped at INT32_MAX: count 16 with 8 steps ends at 24, which raises
    // a last step of 20 to 24.
    const long long end = static_cast<long long>(dlg.m_nCount) + dlg.m_nSteps;
    if (end > m_pDocument->m_nLastStep)
        m_pDocument->m_nLastStep = static_cast<int>(std::min<long long>(end, INT32_MAX));
    m_pPerson->TrimStepInsts();
    // The instruction list may have changed, so the remembered one is dropped.
    m_pClickedInst = nullptr;
    m_pDocument->SetModifiedFlag();  // also while undo is off
    UpdateScrollSizes();
    m_pDocument->RepositionPeople(nullptr);
}

void CStepView::OnEditStepInst(CStepInst* inst) {
    if (!HasInst(inst)) return;
    // The dialog is loaded from the member's instruction at the cell's count.
    CStepInst* current = m_pPerson->GetStepInst(inst->m_nCount);
    if (!current) return;
    dlg::CStepInstructionDlg dlg;
    dlg.LoadFromStepInst(current);
    RunStepInstDialog(dlg);
}

void CStepView::OnNewStepInst() {
    if (!CheckPerson()) return;
    dlg::CStepInstructionDlg dlg;
    dlg.m_nCount = 0;
    dlg.m_nSteps = 8;
    // Half the document's default step size, to two decimals.
    dlg.m_strStepSize = FormatFixed(m_pDocument->m_dDefaultStepSize / 2.0, 2);
    RunStepInstDialog(dlg);
}

void CStepView::OnDelete() {
    if (!m_pDocument) return;
    // Every view gets hintPeopleDeselected before anything is asked or removed.
    m_pDocument->UpdateAllViews(nullptr, hintPeopleDeselected);
    if (!CheckPerson()) return;
    // One undo step for the command, taken at the first deletion answered Yes: Undo takes
    // back the steps and the places together, and nothing of the command before.
    bool saved = false;
    auto begin = [this, &saved] {
        if (!saved) m_pDocument->SaveUndo();
        saved = true;
    };
    auto finish = [this] {
        m_pDocument->SetModifiedFlag();  // also while undo is off
        m_pDocument->RepositionPeople(nullptr);
        Relayout();
    };
    // Pointers are collected first and erased afterwards, so the list is not changed while it is
    // walked.
    std::vector<CStepInst*> insts;
    for (const auto& s : m_pPerson->m_stepInsts)
        if (s->m_bSelected) insts.push_back(s.get());
    // The member is checked again after the question, since it may have left while the box was
    // open.
    if (!insts.empty() &&
        ShowMessage("Delete selected steps?", kIconQuestion, kButtonsYesNo, "Delete") == IDYES &&
        CheckPerson()) {
        begin();
        for (CStepInst* inst : insts)
            std::erase_if(m_pPerson->m_stepInsts, [inst](const auto& s) { return s.get() == inst; });
        m_pClickedInst = nullptr;
        finish();
    }
    // Checked again before the places, as the step deletion may have changed the document.
    if (!CheckPerson()) return;
    std::vector<CPlace*> places;
    for (const auto& p : m_pPerson->m_places)
        if (p->m_bSelected) places.push_back(p.get());
    if (!places.empty() &&
        ShowMessage("Delete selected places?", kIconQuestion, kButtonsYesNo, "Delete") == IDYES &&
        CheckPerson()) {
        begin();
        // The selected places themselves: another place on the same step stays.
        for (CPlace* place : places) m_pPerson->RemovePlaceObject(place);
        m_pClickedPlace = nullptr;
        finish();
    }
}

void CStepView::OnMarchMode() {
    if (!CheckPerson()) return;
    CPlace* place = m_pPerson->GetPlace(m_pDocument->m_nCurrentStep);
    // There must be a place at the current step, and the step must be positive.
    if (!place || m_pDocument->m_nCurrentStep <= 0) return;
    dlg::CMarchingModeDlg dlg;
    dlg.m_bAnchorEnabled = 1;
    dlg.LoadFromPlace(place);
    if (dlg.DoModal() != IDOK || !HasPlace(place)) return;
    // Its own undo step, so that Undo does not take back the command before it.
    m_pDocument->SaveUndo();
    dlg.ApplyToPlace(place, 0);
    m_pDocument->InvalidateAllPositions();
    m_pDocument->InvalidateObject(m_pPerson);
    m_pDocument->SetModifiedFlag();
}

void CStepView::OnPeopleProperties() {
    if (!CheckPerson()) return;
    dlg::CPeoplePropsDlg dlg;
    dlg.LoadFromPerson(*m_pPerson);
    // Checked again after the dialog before the member is changed.
    if (dlg.DoModal() != IDOK || !CheckPerson()) return;
    // Its own undo step, so that Undo does not take back the command before it.
    m_pDocument->SaveUndo();
    dlg.ApplyToPerson(*m_pPerson);
    m_pDocument->InvalidateObject(m_pPerson);
    m_pDocument->SetModifiedFlag();
    Relayout();
}

void CStepView::OnViewOptions() {
    dlg::CStepViewOptionsDlg dlg;
    dlg.m_nPrint = m_bThisPerson;
    // Stored as 0 or 1; on Cancel the value stays.
    if (dlg.DoModal() == IDOK) m_bThisPerson = dlg.m_nPrint == 0 ? 0 : 1;
    // All views are refreshed even when the dialog was cancelled.
    if (m_pDocument) m_pDocument->UpdateAllViews(nullptr, hintAll);
}

// ---------------------------------------------------------------------------------------------
// Printing

void CStepView::BeginPrinting(DrawContext* dc) {
    if (!m_pDocument) return;
    // May clear the member, which then reaches Prepare as null.
    CheckPerson();
    DcPageDevice device(dc);
    // m_print works out the pages here; PrintPageCount and PrintPage read from it afterwards.
    m_print.Prepare(*m_pDocument, m_pPerson, m_bThisPerson != 0, device);
}

int CStepView::PrintPageCount() { return m_print.GetPages(); }

void CStepView::PrintPage(DrawContext* dc, int page) {
    DcPageDevice device(dc);
    m_print.PrintPage(device, page);
}

}  // namespace ko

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

constexpr COLORREF kBackground = RGB(192, 192, 192);
constexpr COLORREF kSelectedCell = RGB(192, 192, 192);
constexpr COLORREF kCell = RGB(255, 255, 255);
constexpr int kPlaceProperties = 922;
constexpr int kPlaceDelete = 923;
constexpr int kInstProperties = 924;
constexpr int kInstDelete = 925;
constexpr int kDefaultWidth = 150;

bool Intersects(CRect a, CRect b) {
    a.NormalizeRect();
    b.NormalizeRect();
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool StrictlyInside(const CRect& r, CPoint p) {
    return r.left < p.x && p.x < r.right && r.top < p.y && p.y < r.bottom;
}

// The row of an object in its column, -1 when the member no longer has it.
template <class T>
int RowOf(const OwnedList<T>& list, const T* object) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object) return static_cast<int>(i);
    return -1;
}

}  // namespace

CStepView::CStepView(CKoDoc* doc, CPerson* person, IStepViewHost* host)
    : m_pDocument(doc), m_pPerson(person), m_pHost(host) {
    if (!m_pPerson && m_pDocument) m_pPerson = m_pDocument->m_pStepViewPerson;
    if (m_pDocument) m_pDocument->AddView(this);
    RegisterCommands();
}

CStepView::~CStepView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

// ---------------------------------------------------------------------------------------------
// Layout

CRect CStepView::PlaceRect(int row) const {
    const int top = (m_nRowHeight + kGap) * row + kGap;
    return CRect(kGap, top, kGap + m_nLeftWidth, top + m_nRowHeight);
}

CRect CStepView::InstructionRect(int row) const {
    const int top = (m_nRowHeight + kGap) * row + kGap;
    const int left = m_nLeftWidth + 2 * kGap;
    return CRect(left, top, left + m_nRightWidth, top + m_nRowHeight);
}

std::string CStepView::PlaceText(CPlace* place) const {
    return " " + place->GetDescription(TRUE) + " ";
}

std::string CStepView::InstructionText(const CStepInst* inst) const {
    return " " + inst->GetDescription(m_pDocument->m_dDefaultStepSize, FALSE) + " ";
}

void CStepView::MeasureColumns(DrawContext* dc) {
    if (!CheckPerson() || !dc) return;
    int left = 0;
    for (const auto& place : m_pPerson->m_places)
        left = std::max(left, dc->GetTextExtent(PlaceText(place.get())).cx);
    int right = dc->GetTextExtent(" Step " + std::to_string(m_pDocument->m_nLastStep) + " ").cx;
    for (const auto& inst : m_pPerson->m_stepInsts)
        right = std::max(right, dc->GetTextExtent(InstructionText(inst.get())).cx);
    m_nLeftWidth = left == 0 ? kDefaultWidth : left;
    m_nRightWidth = right == 0 ? kDefaultWidth : right;
    m_nTextHeight = dc->GetTextExtent("Ag").cy;
    m_nRowHeight = TruncToInt(m_nTextHeight * 1.5);
}

int CStepView::RowCount() const {
    if (!m_pPerson) return 0;
    return static_cast<int>(std::max(m_pPerson->m_places.size(), m_pPerson->m_stepInsts.size()));
}

void CStepView::UpdateScrollSizes() {
    if (!m_pPerson && m_pDocument) m_pPerson = m_pDocument->m_pStepViewPerson;
    if (m_pHost) {
        std::unique_ptr<DrawContext> dc = m_pHost->MeasuringContext();
        MeasureColumns(dc.get());
    }
    int width = m_nLeftWidth + m_nRightWidth + 3 * kGap;
    if (width < 0) width = 1;
    long long height = static_cast<long long>(m_nRowHeight + kGap) * (RowCount() + 1) + kGap;
    if (height < 0) height = static_cast<long long>(m_nRowHeight) * 100 + 606;
    m_totalSize = CSize(width, static_cast<int>(std::min<long long>(height, 1 << 30)));
    if (m_pHost) {
        m_pHost->SetScrollSizes(m_totalSize);
        m_pHost->Invalidate(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Painting

std::string CStepView::BuildCaption() const {
    if (!m_pPerson || !m_pDocument) return m_pDocument ? "Step view " + m_pDocument->GetTitle() : "";
    return "Step view for person " + std::to_string(m_pPerson->m_nIdNumber) + " (" +
           m_pPerson->m_strName + ")" + " " + m_pDocument->GetTitle();
}

void CStepView::OnDraw(DrawContext* dc, const CRect& client) {
    if (dc->IsPrinting()) return;  // pages are printed through PrintPage
    dc->FillSolidRect(client, kBackground);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    TextColorScope color(*dc, m_pDocument ? m_pDocument->m_crIdNumbers : 0);
    DrawCells(dc, client);
    dc->SetBkMode(oldMode);
    if (m_bActive && m_pDocument)
        StatusBar().SetPaneText(0, "Step: " + std::to_string(m_pDocument->m_nCurrentStep));
    // Set at every paint: the frame's title may have been given another text meanwhile.
    m_strCaption = BuildCaption();
    if (m_pHost) m_pHost->SetCaption(m_strCaption);
}

void CStepView::DrawCells(DrawContext* dc, const CRect& client) {
    MeasureColumns(dc);
    if (!m_pPerson) return;
    // At most 50 cells a column, from the first one not above the area and none below it; a
    // window taller than 50 rows gets every row it shows.
    const int fit = client.Height() / std::max(1, m_nRowHeight + kGap) + 2;
    const int most = std::max(kMaxCellsPerColumn, fit);
    auto drawCell = [&](const CRect& cell, bool selected, const std::string& text) {
        dc->FillSolidRect(cell, selected ? kSelectedCell : kCell);
        DrawCellFrame(dc, cell);
        dc->TextOut(cell.left, cell.top + (cell.bottom - cell.top - m_nTextHeight) / 2, text);
    };
    auto skipped = [&](const CRect& cell) {
        return cell.bottom <= client.top || cell.right <= client.left;
    };
    int counted = 0;
    for (size_t i = 0; i < m_pPerson->m_places.size() && counted < most; ++i) {
        const CRect cell = PlaceRect(static_cast<int>(i));
        if (skipped(cell)) continue;
        if (cell.top >= client.bottom) break;
        ++counted;
        CPlace* place = m_pPerson->m_places[i].get();
        drawCell(cell, place->m_bSelected, PlaceText(place));
    }
    counted = 0;
    for (size_t j = 0; j < m_pPerson->m_stepInsts.size() && counted < most; ++j) {
        const CRect cell = InstructionRect(static_cast<int>(j));
        if (skipped(cell)) continue;
        if (cell.top >= client.bottom) break;
        ++counted;
        const CStepInst* inst = m_pPerson->m_stepInsts[j].get();
        drawCell(cell, inst->m_bSelected, InstructionText(inst));
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse

CPlace* CStepView::PlaceAt(CPoint point) const {
    if (!m_pPerson) return nullptr;
    for (size_t i = 0; i < m_pPerson->m_places.size(); ++i)
        if (StrictlyInside(PlaceRect(static_cast<int>(i)), point)) return m_pPerson->m_places[i].get();
    return nullptr;
}

CStepInst* CStepView::InstructionAt(CPoint point) const {
    if (!m_pPerson) return nullptr;
    for (size_t j = 0; j < m_pPerson->m_stepInsts.size(); ++j)
        if (StrictlyInside(InstructionRect(static_cast<int>(j)), point))
            return m_pPerson->m_stepInsts[j].get();
    return nullptr;
}

void CStepView::InvalidateCell(const CRect& cell) {
    if (!m_pHost) return;
    CRect r = cell;
    r.InflateRect(5, 5);
    m_pHost->InvalidateRect(r, false);
}

void CStepView::DeselectAll() {
    if (!m_pPerson) return;
    for (size_t i = 0; i < m_pPerson->m_places.size(); ++i)
        if (m_pPerson->m_places[i]->m_bSelected) {
            m_pPerson->m_places[i]->m_bSelected = false;
            InvalidateCell(PlaceRect(static_cast<int>(i)));
        }
    for (size_t j = 0; j < m_pPerson->m_stepInsts.size(); ++j)
        if (m_pPerson->m_stepInsts[j]->m_bSelected) {
            m_pPerson->m_stepInsts[j]->m_bSelected = false;
            InvalidateCell(InstructionRect(static_cast<int>(j)));
        }
}

void CStepView::SelectInRect(const CRect& band, bool add) {
    if (!CheckPerson()) return;
    CRect r = band;
    r.NormalizeRect();
    if (r.IsRectEmpty()) return;
    if (!add) DeselectAll();
    for (size_t i = 0; i < m_pPerson->m_places.size(); ++i)
        if (Intersects(PlaceRect(static_cast<int>(i)), r)) m_pPerson->m_places[i]->m_bSelected = true;
    for (size_t j = 0; j < m_pPerson->m_stepInsts.size(); ++j)
        if (Intersects(InstructionRect(static_cast<int>(j)), r))
            m_pPerson->m_stepInsts[j]->m_bSelected = true;
    if (m_pHost) m_pHost->Invalidate(true);
}

void CStepView::OnLButtonDown(CPoint point, bool shift) {
    if (!m_bActive || !CheckPerson()) return;
    CPlace* place = PlaceAt(point);
    CStepInst* inst = place ? nullptr : InstructionAt(point);
    if (!place && !inst) {
        DeselectAll();
        return;
    }
    if (!shift) DeselectAll();
    if (place) {
        place->m_bSelected = true;
        InvalidateCell(PlaceRect(RowOf(m_pPerson->m_places, place)));
    } else {
        inst->m_bSelected = true;
        InvalidateCell(InstructionRect(RowOf(m_pPerson->m_stepInsts, inst)));
    }
}

void CStepView::OnLButtonUp(CPoint point, bool shift, CPoint anchor) {
    if (!m_bActive) return;
    SelectInRect(CRect(anchor, point), shift);
}

void CStepView::OnLButtonDblClk(CPoint point) {
    if (!m_bActive || !CheckPerson()) return;
    if (CPlace* place = PlaceAt(point)) {
        DeselectAll();
        place->m_bSelected = true;
        m_pClickedPlace = place;
        OnEditPlace(place);
    } else if (CStepInst* inst = InstructionAt(point)) {
        DeselectAll();
        inst->m_bSelected = true;
        m_pClickedInst = inst;
        OnEditStepInst(inst);
    } else {
        OnNewStepInst();
        return;
    }
    UpdateScrollSizes();
    if (m_pHost) m_pHost->Invalidate(false);
}

void CStepView::OnRButtonUp(CPoint point) {
    if (!m_bActive || !CheckPerson()) return;
    // The cell's menu; the command acts on the cell alone selected, if it is still there.
    auto cellMenu = [&](auto* cell, const auto& list, int propertiesId, int deleteId, auto edit) {
        const int id = m_pHost ? m_pHost->TrackPopupMenu(
                                     {{propertiesId, "Properties..."}, {deleteId, "Delete"}}, point)
                               : 0;
        if (id == 0 || !CheckPerson() || RowOf(list, cell) < 0) return;
        DeselectAll();
        cell->m_bSelected = true;
        if (id == propertiesId) {
            edit(cell);
        } else if (id == deleteId) {
            OnDelete();
        }
    };
    if (CPlace* place = PlaceAt(point)) {
        m_pClickedPlace = place;
        m_pClickedInst = nullptr;
        cellMenu(place, m_pPerson->m_places, kPlaceProperties, kPlaceDelete,
                 [this](CPlace* p) { OnEditPlace(p); });
    } else if (CStepInst* inst = InstructionAt(point)) {
        m_pClickedInst = inst;
        m_pClickedPlace = nullptr;
        cellMenu(inst, m_pPerson->m_stepInsts, kInstProperties, kInstDelete,
                 [this](CStepInst* s) { OnEditStepInst(s); });
    } else {
        OnViewOptions();
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

void CStepView::RegisterCommands() {
    OnCommand(ID_EDIT_CLEAR, [this] { OnDelete(); });
    OnUpdateCommand(ID_EDIT_CLEAR, [this](CCmdUI& ui) {
        bool any = false;
        if (m_pPerson && CheckPerson()) {
            for (const auto& p : m_pPerson->m_places) any = any || p->m_bSelected;
            for (const auto& s : m_pPerson->m_stepInsts) any = any || s->m_bSelected;
        }
        ui.Enable(any);
    });
    OnCommand(ID_PEOPLE_PROPERTIES, [this] { OnPeopleProperties(); });
    OnCommand(ID_PEOPLE_MARCH_MODE, [this] { OnMarchMode(); });
    OnUpdateCommand(ID_PEOPLE_MARCH_MODE, [this](CCmdUI& ui) {
        ui.Enable(CheckPerson() && m_pDocument->m_nCurrentStep > 0 &&
                  m_pPerson->GetPlace(m_pDocument->m_nCurrentStep) != nullptr);
    });
    OnCommand(ID_VIEW_OPTIONS, [this] { OnViewOptions(); });
    OnCommand(ID_ANIMATE_STOP, [this] {
        if (m_pDocument) m_pDocument->SetAnimate(FALSE);
    });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

bool CStepView::CheckPerson() {
    if (!m_pPerson || !m_pDocument) return false;
    for (const auto& p : m_pDocument->m_people)
        if (p.get() == m_pPerson) return true;
    // The member left the show (deleted in another view): the view forgets it and closes.
    m_pPerson = nullptr;
    m_pClickedPlace = nullptr;
    m_pClickedInst = nullptr;
    if (!m_bClosing && m_pHost) {
        m_bClosing = true;
        m_pHost->Close();
    }
    return false;
}

void CStepView::OnEditPlace(CPlace* place) {
    if (!CheckPerson() || !place) return;
    dlg::CMarchingModeDlg dlg;
    dlg.m_bAnchorEnabled = 1;
    dlg.LoadFromPlace(place);
    if (dlg.DoModal() != IDOK || !CheckPerson() || RowOf(m_pPerson->m_places, place) < 0) return;
    m_pDocument->SaveUndo();
    dlg.ApplyToPlace(place, 0);
    m_pDocument->InvalidateAllPositions();
    m_pDocument->InvalidateObject(m_pPerson);
    m_pDocument->SetModifiedFlag();
    UpdateScrollSizes();
    if (m_pHost) m_pHost->Invalidate(true);
}

void CStepView::RunStepInstDialog(dlg::CStepInstructionDlg& dlg) {
    if (dlg.DoModal() != IDOK || !CheckPerson()) return;
    m_pDocument->SaveUndo();
    CStepInst* target = m_pPerson->AddStepInst(dlg.m_nCount);
    dlg.ApplyToStepInst(target);
    const long long end = static_cast<long long>(dlg.m_nCount) + dlg.m_nSteps;
    if (end > m_pDocument->m_nLastStep)
        m_pDocument->m_nLastStep = static_cast<int>(std::min<long long>(end, INT32_MAX));
    m_pPerson->TrimStepInsts();
    m_pClickedInst = nullptr;
    m_pDocument->SetModifiedFlag();  // also while undo is off
    UpdateScrollSizes();
    if (m_pHost) m_pHost->Invalidate(true);
    m_pDocument->InvalidateAllPositions();
    m_pDocument->ParkPeople(nullptr);
    m_pDocument->UpdateAllViews(nullptr, hintAll);
}

void CStepView::OnEditStepInst(CStepInst* inst) {
    if (!CheckPerson() || !inst) return;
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
    dlg.m_strStepSize = FormatFixed(m_pDocument->m_dDefaultStepSize / 2.0, 2);
    RunStepInstDialog(dlg);
}

void CStepView::OnDelete() {
    if (!m_pDocument) return;
    m_pDocument->UpdateAllViews(nullptr, hintPeopleDeselected);
    if (!CheckPerson()) return;
    auto finish = [this] {
        m_pDocument->SetModifiedFlag();  // also while undo is off
        m_pDocument->InvalidateAllPositions();
        m_pDocument->ParkPeople(nullptr);
        m_pDocument->UpdateAllViews(nullptr, hintAll);
        UpdateScrollSizes();
        if (m_pHost) m_pHost->Invalidate(false);
    };
    std::vector<CStepInst*> insts;
    for (const auto& s : m_pPerson->m_stepInsts)
        if (s->m_bSelected) insts.push_back(s.get());
    if (!insts.empty() &&
        ShowMessage("Delete selected steps?", kIconQuestion, kButtonsYesNo, "Delete") == IDYES &&
        CheckPerson()) {
        m_pDocument->SaveUndo();
        for (CStepInst* inst : insts)
            std::erase_if(m_pPerson->m_stepInsts, [inst](const auto& s) { return s.get() == inst; });
        m_pClickedInst = nullptr;
        finish();
    }
    if (!CheckPerson()) return;
    std::vector<CPlace*> places;
    for (const auto& p : m_pPerson->m_places)
        if (p->m_bSelected) places.push_back(p.get());
    if (!places.empty() &&
        ShowMessage("Delete selected places?", kIconQuestion, kButtonsYesNo, "Delete") == IDYES &&
        CheckPerson()) {
        m_pDocument->SaveUndo();
        // The selected places themselves: another place on the same step stays.
        for (CPlace* place : places) m_pPerson->RemovePlaceObject(place);
        m_pClickedPlace = nullptr;
        finish();
    }
}

void CStepView::OnMarchMode() {
    if (!CheckPerson()) return;
    CPlace* place = m_pPerson->GetPlace(m_pDocument->m_nCurrentStep);
    if (!place || m_pDocument->m_nCurrentStep <= 0) return;
    dlg::CMarchingModeDlg dlg;
    dlg.m_bAnchorEnabled = 1;
    dlg.LoadFromPlace(place);
    if (dlg.DoModal() != IDOK || !CheckPerson() || RowOf(m_pPerson->m_places, place) < 0) return;
    // No undo snapshot, as this command always was; the show is marked modified.
    dlg.ApplyToPlace(place, 0);
    m_pDocument->InvalidateAllPositions();
    m_pDocument->InvalidateObject(m_pPerson);
    m_pDocument->SetModifiedFlag();
}

void CStepView::OnPeopleProperties() {
    if (!CheckPerson()) return;
    dlg::CPeoplePropsDlg dlg;
    dlg.LoadFromPerson(*m_pPerson);
    if (dlg.DoModal() != IDOK || !CheckPerson()) return;
    // No undo snapshot, as this command always was; the show is marked modified.
    dlg.ApplyToPerson(*m_pPerson);
    m_pDocument->InvalidateObject(m_pPerson);
    m_pDocument->SetModifiedFlag();
    UpdateScrollSizes();
    if (m_pHost) m_pHost->Invalidate(false);
}

void CStepView::OnViewOptions() {
    dlg::CStepViewOptionsDlg dlg;
    dlg.m_nPrint = m_bThisPerson;
    if (dlg.DoModal() == IDOK) m_bThisPerson = dlg.m_nPrint == 0 ? 0 : 1;
    if (m_pDocument) m_pDocument->UpdateAllViews(nullptr, hintAll);
}

// ---------------------------------------------------------------------------------------------
// Document

void CStepView::OnInitialUpdate() {
    if (!m_pPerson && m_pDocument) m_pPerson = m_pDocument->m_pStepViewPerson;
    m_strCaption = BuildCaption();
    if (m_pHost) m_pHost->SetCaption(m_strCaption);
    UpdateScrollSizes();
}

void CStepView::OnUpdate(IDocView* sender, int hint, const HintObject& object) {
    m_pClickedPlace = nullptr;
    m_pClickedInst = nullptr;
    if (!CheckPerson()) return;
    switch (hint) {
    case hintAll:
    case hintFormation:
    case hintPeopleSelection:
    case hintPeopleDeselected:
        UpdateScrollSizes();
        if (m_pHost) m_pHost->Invalidate(false);
        break;
    case hintRepaint:
        if (m_pHost) m_pHost->Invalidate(false);
        break;
    default:
        break;
    }
}

void CStepView::OnShowReplaced() {
    // Every member is replaced by another: this one is gone.
    m_pPerson = nullptr;
    m_pClickedPlace = nullptr;
    m_pClickedInst = nullptr;
    if (!m_bClosing && m_pHost) {
        m_bClosing = true;
        m_pHost->Close();
    }
}

void CStepView::OnSetFocus() {
    if (m_pDocument) m_pDocument->UpdateAllViews(nullptr, hintAll);
}

// ---------------------------------------------------------------------------------------------
// Printing

void CStepView::BeginPrinting(DrawContext* dc) {
    if (!m_pDocument) return;
    CheckPerson();
    DcPageDevice device(dc);
    m_print.Prepare(*m_pDocument, m_pPerson, m_bThisPerson != 0, device);
}

int CStepView::PrintPageCount() { return m_print.GetPages(); }

void CStepView::PrintPage(DrawContext* dc, int page) {
    DcPageDevice device(dc);
    m_print.PrintPage(device, page);
}

void CStepView::OnFilePrint() {
    if (m_pDocument) Printing().Print(*this, m_pDocument->GetTitle());
}

void CStepView::OnFilePrintPreview() {
    if (m_pDocument) Printing().PrintPreview(*this, m_pDocument->GetTitle());
}

}  // namespace ko

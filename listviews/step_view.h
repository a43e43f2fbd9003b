// The step view: one band member in two columns of cells, its places on the left (where and how
// it marches onto each formation) and its step instructions on the right. The user edits a
// place's march mode and the instructions, deletes places and instructions, and prints the
// drill sheet of this member or of every member.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "listviews/drill_sheet_print.h"
#include "model/docview.h"
#include "platform/base/command_target.h"
#include "platform/base/dc.h"
#include "platform/base/geometry.h"
#include "platform/base/ports.h"

namespace ko {

class CKoDoc;
class CPerson;
class CPlace;
class CStepInst;
namespace dlg {
class CStepInstructionDlg;
}

// What the step view asks of its window.
class IStepViewHost {
public:
    virtual ~IStepViewHost() = default;
    // The scroll range of the whole view, in logical units (pixels).
    virtual void SetScrollSizes(CSize total) = 0;
    // Repaints the whole view, or a rectangle of it in logical units.
    virtual void Invalidate(bool erase) = 0;
    virtual void InvalidateRect(const CRect& logical, bool erase) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // A screen context to measure on (the view's font selected), for as long as the caller
    // holds it.
    virtual std::unique_ptr<DrawContext> MeasuringContext() = 0;
    // The shortcut menu of (id, text) items at the view's logical point; the id chosen or 0.
    virtual int TrackPopupMenu(const std::vector<std::pair<int, std::string>>& items,
                               CPoint logical) = 0;
    // The view's window closes (soon, not during this call).
    virtual void Close() = 0;
};

class CStepView : public CCmdTarget, public IDocView, public IPrintable {
public:
    static constexpr int kGap = 6;
    static constexpr int kMaxCellsPerColumn = 50;

    // The view of `person` (CKoDoc::m_pStepViewPerson when null) of the show.
    CStepView(CKoDoc* doc, CPerson* person, IStepViewHost* host);
    ~CStepView() override;
    CStepView(const CStepView&) = delete;
    CStepView& operator=(const CStepView&) = delete;

    // ---- Layout
    CRect PlaceRect(int row) const;
    CRect InstructionRect(int row) const;
    // The columns' widths and the row height, measured with the context's font.
    void MeasureColumns(DrawContext* dc);
    // Measures on a screen context and sets the scroll range.
    void UpdateScrollSizes();
    CSize GetTotalSize() const { return m_totalSize; }
    // The texts of the cells.
    std::string PlaceText(CPlace* place) const;
    std::string InstructionText(const CStepInst* inst) const;

    // ---- Painting: the background of the area, the cells, the caption. `client` is the
    // window's visible area in logical units.
    void OnDraw(DrawContext* dc, const CRect& client);
    void DrawCells(DrawContext* dc, const CRect& client);
    std::string BuildCaption() const;

    // ---- Mouse and keys (logical points); only while active, as every list view.
    void OnLButtonDown(CPoint point, bool shift);
    void OnLButtonUp(CPoint point, bool shift, CPoint anchor);
    void OnLButtonDblClk(CPoint point);
    void OnRButtonUp(CPoint point);
    // The place or instruction cell under the point (strict on all four sides).
    CPlace* PlaceAt(CPoint point) const;
    CStepInst* InstructionAt(CPoint point) const;
    // Every cell that the band (logical, any corners) meets is selected, after deselecting the
    // others unless `add`.
    void SelectInRect(const CRect& band, bool add);
    void DeselectAll();

    // ---- Commands
    void OnEditPlace(CPlace* place);
    void OnEditStepInst(CStepInst* inst);
    void OnNewStepInst();
    void OnDelete();
    void OnMarchMode();
    void OnPeopleProperties();
    void OnViewOptions();

    // ---- Document and activation
    void OnInitialUpdate();
    void OnUpdate(IDocView* sender, int hint, const HintObject& object) override;
    void OnShowReplaced() override;
    void OnActivateView(bool active) { m_bActive = active; }
    // The view got the keyboard focus: every view of the show is told to bring itself up to
    // date.
    void OnSetFocus();

    // ---- Printing: this member's drill sheet, or every member's
    void BeginPrinting(DrawContext* dc) override;
    int PrintPageCount() override;
    void PrintPage(DrawContext* dc, int page) override;
    void OnFilePrint();
    void OnFilePrintPreview();

    CKoDoc* GetDocument() const { return m_pDocument; }
    CPerson* GetPerson() const { return m_pPerson; }
    bool IsActive() const { return m_bActive; }

    // Print mode: 1 This Person, 0 All People.
    int m_bThisPerson = 1;
    const CDrillSheetPrint& PrintJob() const { return m_print; }

private:
    void RegisterCommands();
    // The member is still one of the show's; when it is not the view forgets it and closes.
    bool CheckPerson();
    int RowCount() const;
    void InvalidateCell(const CRect& cell);
    // The Step Instruction dialog as preset; on OK its values go to the instruction at its
    // count, a new one when the member has none there.
    void RunStepInstDialog(dlg::CStepInstructionDlg& dlg);

    CKoDoc* m_pDocument;
    CPerson* m_pPerson;
    IStepViewHost* m_pHost;
    CDrillSheetPrint m_print;
    std::string m_strCaption;
    int m_nTextHeight = 0;
    int m_nLeftWidth = 200;
    int m_nRightWidth = 200;
    int m_nRowHeight = 80;
    bool m_bActive = false;
    bool m_bClosing = false;
    CPlace* m_pClickedPlace = nullptr;
    CStepInst* m_pClickedInst = nullptr;
    CSize m_totalSize;
};

}  // namespace ko

// The step view: one band member in two columns of cells, its places on the left (where and how
// it marches onto each formation) and its step instructions on the right. The user edits a
// place's march mode and the instructions, deletes places and instructions, and prints the
// drill sheet of this member or of every member. Painting, selection, keys, hints and the
// printing commands are the card framework's.
#pragma once

#include <string>
#include <vector>

#include "listviews/card_view.h"
#include "listviews/drill_sheet_print.h"
#include "platform/base/command_ids.h"

namespace ko {

class CPerson;
class CPlace;
class CStepInst;
namespace dlg {
class CStepInstructionDlg;
}

class CStepView : public CCardView, public IPrintable {
public:
    static constexpr int kGap = 6;
    static constexpr int kMaxCellsPerColumn = 50;

    // The view of `person` (CKoDoc::m_pStepViewPerson when null) of the show.
    CStepView(CKoDoc* doc, CPerson* person, IListWindow* window = nullptr);
    ~CStepView() override;

    // ---- Cells: the places first (row i, place i), then the instructions.
    int CellCount() const override;
    CRect CellRect(int cell) const override;
    bool IsCellSelected(int cell) const override;
    void SetCellSelected(int cell, bool selected) override;
    void DrawCell(DrawContext* dc, int cell) override;
    std::string CaptionText() const override;
    // The columns' widths and the row height, measured with the context's font; nothing
    // without a member.
    void MeasureColumns(DrawContext* dc) override;
    // Measures, then at most 50 cells a column from the first one not above the window (a
    // window taller than 50 rows gets every row it shows).
    void DrawCells(DrawContext* dc) override;
    CSize ScrollSize() const override;
    CSize GetTotalSize() const { return ScrollSize(); }

    CRect PlaceRect(int row) const;
    CRect InstructionRect(int row) const;
    // The texts of the cells.
    std::string PlaceText(CPlace* place) const;
    std::string InstructionText(const CStepInst* inst) const;

    // ---- Window and hints
    // Scroll sizes, then the font measured.
    void OnShowWindow(DrawContext* dc) override;
    void OnUpdate(IDocView* sender, int hint, const HintObject& object) override;
    // Every member is replaced by another: this one is gone and the view closes.
    void OnShowReplaced() override;

    // ---- Mouse
    // A place: Edit Place; an instruction: Edit Step Instruction; each the cell alone selected.
    void OnCellDoubleClick(int cell) override;
    // Beside the cells: New Step Instruction.
    void OnBlankDoubleClick() override;
    void OnCellMenu(int cell, CPoint client) override;
    void OnViewOptions() override;

    // ---- Commands
    void OnEditPlace(CPlace* place);
    void OnEditStepInst(CStepInst* inst);
    void OnNewStepInst();
    void OnDelete();
    void OnMarchMode();
    void OnPeopleProperties();

    // ---- Printing: this member's drill sheet, or every member's
    void BeginPrinting(DrawContext* dc) override;
    // The step view prints drill sheets: this person's or every member's.
    PrintoutKind PrintKind() const override { return PrintoutKind::kDrillSheets; }
    int PrintPageCount() override;
    void PrintPage(DrawContext* dc, int page) override;

    CPerson* GetPerson() const { return m_pPerson; }

    // Print mode: 1 This Person, 0 All People.
    int m_bThisPerson = 1;
    const CDrillSheetPrint& PrintJob() const { return m_print; }

private:
    void RegisterCommands();
    // The member is still one of the show's.
    bool PersonInShow() const;
    // As PersonInShow; when it is not, the view forgets the member and closes.
    bool CheckPerson();
    void Close();
    // The cell of the last cell menu alone selected; false when the member no longer has it.
    bool SelectOnlyClicked();
    int PlaceCount() const;
    CPlace* PlaceOfCell(int cell) const;      // null for an instruction cell
    CStepInst* InstOfCell(int cell) const;    // null for a place cell
    bool HasPlace(const CPlace* place) const;
    bool HasInst(const CStepInst* inst) const;
    // The Step Instruction dialog as preset; on OK its values go to the instruction at its
    // count, a new one when the member has none there.
    void RunStepInstDialog(dlg::CStepInstructionDlg& dlg);

    CPerson* m_pPerson;
    CDrillSheetPrint m_print;
    int m_nLeftWidth = 200;
    int m_nRightWidth = 200;
    int m_nRowHeight = 80;
    bool m_bClosing = false;
    CPlace* m_pClickedPlace = nullptr;
    CStepInst* m_pClickedInst = nullptr;
};

}  // namespace ko

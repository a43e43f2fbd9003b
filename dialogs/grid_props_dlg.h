// Grid Properties (Field Options): the field's size, its hash marks and colours, and which step
// lines are drawn.
#pragma once

#include "dialogs/engine/dialog_base.h"

namespace ko {
// Only a pointer to the document is held, so a forward declaration is enough.
class CKoDoc;
}

namespace ko::dlg {

class CGridPropsDlg : public DialogBase {
public:
    enum { IDD = 159 };
    enum : int {
        kIdFootball = 384,
        kIdPercussion90x50 = 385,
        kIdGuard70x50 = 386,
        kIdGuard80x50 = 387,
        kIdGuard80x55 = 404,
        kIdFieldWidth = 239,
        kIdFieldWidthS = 388,
        kIdFieldHeight = 173,
        kIdFieldHeightS = 390,
        kIdHash1Check = 405,
        kIdHash1 = 240,
        kIdHash1S = 389,
        kIdHash2Check = 406,
        kIdHash2 = 174,
        kIdHash2S = 402,
        kIdHashColor = 407,
        kIdFieldColor = 409,
        kIdCenterHorizontal = 410,
        kIdBold = 408,
    };
    // The step-line rows (8, 4, 2 and 1 steps): vertical, horizontal, dotted, colour.
    static constexpr int kIdLines[4][4] = {
        {394, 162, 393, 391}, {403, 163, 395, 392}, {396, 164, 398, 397}, {399, 165, 401, 400}};
    CGridPropsDlg();

    // The document is not owned. If it is null, DocumentStepSize falls back to the base class's
    // step size.
    void SetDocument(CKoDoc* doc) { m_pDoc = doc; }

    // Bound as a radio index counted from kIdFootball.
    int m_nFieldPreset = -1;  // FieldPreset
    // The sizes are held as decimal text and bound with Decimal.
    std::string m_strFieldWidth;   // inches
    std::string m_strFieldHeight;  // inches
    // Flags held as int and bound to check boxes, as are the other m_b members.
    int m_bHash1 = 0;
    std::string m_strHash1;
    int m_bHash2 = 0;
    std::string m_strHash2;
    COLORREF m_crHash = 0;
    COLORREF m_crField = 0;
    int m_bCenterHorizontal = 0;
    int m_bBold = 0;
    // One line per step-line group, matching the kIdLines rows. The pointer tables in
    // DeclareBindings depend on this order.
    int m_bVertical8 = 0, m_bHorizontal8 = 0, m_bDotted8 = 0;
    COLORREF m_crLines8 = 0;
    int m_bVertical4 = 0, m_bHorizontal4 = 0, m_bDotted4 = 0;
    COLORREF m_crLines4 = 0;
    int m_bVertical2 = 0, m_bHorizontal2 = 0, m_bDotted2 = 0;
    COLORREF m_crLines2 = 0;
    int m_bVertical1 = 0, m_bHorizontal1 = 0, m_bDotted1 = 0;
    COLORREF m_crLines1 = 0;
    CKoDoc* m_pDoc = nullptr;

protected:
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
    double DocumentStepSize() const override;
};

}  // namespace ko::dlg

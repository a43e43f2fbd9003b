/*
 * Lays out and binds the Grid Properties dialog: field size presets, width and height, hash marks,
 * colours, and four rows of step-line options. Clicking a preset radio fills the width, height and
 * both hash checks from kPresets. It reads the controls into the members first, so the other edits
 * are kept. The S buttons are tied to their edits with the DocumentStepSize fill, which this class
 * overrides to use the document's default step size. Each control is bound to a public member that
 * the caller fills before the dialog and reads after it.
 */
#include "dialogs/grid_props_dlg.h"

#include "dialogs/help_keywords.h"
#include "model/document.h"
#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {

using C = CGridPropsDlg;

enum Group { kFieldSize, kMarkings, kLines8, kLines4, kLines2, kLines1 };

// A field preset: its radio, its size in inches and whether it has hash marks.
struct Preset {
    int id;
    double width, height;
    bool hashes;
};
// The sizes are in inches, so 1080 x 600 is the 90 x 50 of its label in feet.
constexpr Preset kPresets[] = {
    {C::kIdFootball, 3600, 1890, true},      {C::kIdPercussion90x50, 1080, 600, false},
    {C::kIdGuard70x50, 840, 600, false},     {C::kIdGuard80x50, 960, 600, false},
    {C::kIdGuard80x55, 960, 660, false},
};

const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "Grid Properties";
    t.messageCaption = "Grid Properties";
    t.groups = {{"Field Size", 0},   {"Field Markings", 0}, {"8 Step Lines", 1},
                {"4 Step Lines", 1}, {"2 Step Lines", 1},   {"1 Step Lines", 1}};
    t.controls = {
        {C::kIdFootball, Ctl::Radio, "&Football Field", kFieldSize, kGroupStart},
        {C::kIdPercussion90x50, Ctl::Radio, "Indoor &Percussion 90 x 50", kFieldSize},
        {C::kIdGuard70x50, Ctl::Radio, "Indoor Guard &70 x 50", kFieldSize},
        {C::kIdGuard80x50, Ctl::Radio, "Indoor Guard &80 x 50", kFieldSize},
        {C::kIdGuard80x55, Ctl::Radio, "Indoor Guard 80 x &55", kFieldSize},
        {C::kIdFieldWidth, Ctl::Edit, "Field &Width", kFieldSize, 0, 9},
        {C::kIdFieldWidthS, Ctl::Push, "S", kFieldSize, kSameRow},
        {C::kIdFieldHeight, Ctl::Edit, "Field &Height", kFieldSize, 0, 9},
        {C::kIdFieldHeightS, Ctl::Push, "S", kFieldSize, kSameRow},
        {C::kIdHash1Check, Ctl::Check, "Hash &1", kMarkings},
        {C::kIdHash1, Ctl::Edit, "", kMarkings, kSameRow, 9},
        {C::kIdHash1S, Ctl::Push, "S", kMarkings, kSameRow},
        {C::kIdHash2Check, Ctl::Check, "Hash &2", kMarkings},
        {C::kIdHash2, Ctl::Edit, "", kMarkings, kSameRow, 9},
        {C::kIdHash2S, Ctl::Push, "S", kMarkings, kSameRow},
        {C::kIdHashColor, Ctl::Push, "Hash C&olor", kMarkings},
        {C::kIdFieldColor, Ctl::Push, "Field Co&lor", kMarkings, kSameRow},
        {C::kIdCenterHorizontal, Ctl::Check, "&Center Horizontal", kMarkings},
        {C::kIdBold, Ctl::Check, "&Bold", kMarkings, kSameRow},
    };
    // Builds the four step-line groups in the same order as the kIdLines rows, so row r goes to
    // group kLines8 + r. The Group enum must keep kLines8..kLines1 consecutive for this to work.
    for (int row = 0; row < 4; ++row) {
        const int g = kLines8 + row;
        t.controls.push_back({C::kIdLines[row][0], Ctl::Check, "Vertical", g});
        t.controls.push_back({C::kIdLines[row][1], Ctl::Check, "Horizontal", g, kSameRow});
        t.controls.push_back({C::kIdLines[row][2], Ctl::Check, "Dotted", g, kSameRow});
        t.controls.push_back({C::kIdLines[row][3], Ctl::Push, "Color", g, kSameRow});
    }
    t.sButtons = {{C::kIdFieldWidthS, C::kIdFieldWidth, StepCalcFill::DocumentStepSize},
                  {C::kIdFieldHeightS, C::kIdFieldHeight, StepCalcFill::DocumentStepSize},
                  {C::kIdHash1S, C::kIdHash1, StepCalcFill::DocumentStepSize},
                  {C::kIdHash2S, C::kIdHash2, StepCalcFill::DocumentStepSize}};
    t.helpId = 3;
    t.helpKeyword = help::kGridProperties;
    return t;
}();

}  // namespace

CGridPropsDlg::CGridPropsDlg() : DialogBase(kTemplate) {}

double CGridPropsDlg::DocumentStepSize() const {
    // Without a document, the base class's step size is used.
    return m_pDoc ? m_pDoc->m_dDefaultStepSize : DialogBase::DocumentStepSize();
}

void CGridPropsDlg::DeclareBindings(Bindings& b) {
    b.Radio(kIdFootball, m_nFieldPreset);
    b.Decimal(kIdFieldWidth, m_strFieldWidth);
    b.Decimal(kIdFieldHeight, m_strFieldHeight);
    b.Check(kIdHash1Check, m_bHash1);
    b.Decimal(kIdHash1, m_strHash1);
    b.Check(kIdHash2Check, m_bHash2);
    b.Decimal(kIdHash2, m_strHash2);
    b.Color(kIdHashColor, m_crHash);
    b.Color(kIdFieldColor, m_crField);
    b.Check(kIdCenterHorizontal, m_bCenterHorizontal);
    b.Check(kIdBold, m_bBold);
    // These pointer tables line up with the kIdLines columns: columns 0..2 are the checks and
    // column 3 is the colour. Reordering either one means reordering the other.
    int* rows[4][3] = {{&m_bVertical8, &m_bHorizontal8, &m_bDotted8},
                       {&m_bVertical4, &m_bHorizontal4, &m_bDotted4},
                       {&m_bVertical2, &m_bHorizontal2, &m_bDotted2},
                       {&m_bVertical1, &m_bHorizontal1, &m_bDotted1}};
    COLORREF* colors[4] = {&m_crLines8, &m_crLines4, &m_crLines2, &m_crLines1};
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; i < 3; ++i) b.Check(kIdLines[row][i], *rows[row][i]);
        b.Color(kIdLines[row][3], *colors[row]);
    }
}

void CGridPropsDlg::OnNotify(int id, Event event) {
    if (event != Event::Clicked) return;
    for (const Preset& p : kPresets) {
        if (p.id != id) continue;
        // Reads every control first, so other edits survive the write-back below. If the read
        // fails, the preset is not applied.
        if (!UpdateData(true)) return;
        m_strFieldWidth = FormatFixed(p.width, 2);
        m_strFieldHeight = FormatFixed(p.height, 2);
        // Both hash checks follow the preset: on for the football field, off for the indoor ones.
        m_bHash1 = m_bHash2 = p.hashes ? 1 : 0;
        UpdateData(false);
        return;
    }
}

}  // namespace ko::dlg

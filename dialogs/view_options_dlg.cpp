/*
 * Defines the View Options dialog. A static template lays out eight groups of checks, color
 * buttons, size edits with spins, and two S buttons. DeclareBindings ties each control to a
 * ViewOptionsValues member. OnNotify keeps dependent checks consistent as they are clicked, and
 * Checks lists the tests OK applies on top of the bindings' own ranges. The Bitmaps button runs
 * Set Bitmaps as a child dialog and hands its paths to m_onBitmaps at once, however View Options
 * later ends. The snap limit is read from the document given to SetDocument; without one, the
 * largest field is used.
 */
#include "dialogs/view_options_dlg.h"

#include <algorithm>
#include <cmath>

#include "dialogs/help_keywords.h"
#include "dialogs/set_bitmaps_dlg.h"
#include "model/document.h"
#include "model/geometry.h"
#include "platform/base/numbers.h"

namespace ko::dlg {

namespace {

using C = CViewOptionsDlg;

// Each enumerator is the position of its entry in t.groups. The controls and the two Colors groups
// name their group by it, so the enum and that list have to stay in the same order.
enum Group { kPeople, kPeopleColors, kSnap, kPrint, kIds, kShowAs, kFormations, kFormationColors };

// Built once, by a lambda run at static initialization, and shared by every instance.
const DialogTemplate kTemplate = [] {
    DialogTemplate t;
    t.templateId = C::IDD;
    t.caption = "View Options";
    t.messageCaption = "View Options";
    t.groups = {{"People", 0},         {"Colors", 0, kPeople}, {"Snap", 1},
                {"Print", 1},          {"ID Numbers", 1},      {"Show People As", 2},
                {"Formations", 2},     {"Colors", 2, kFormations}};
    // Each radio run starts with kGroupStart and is bound below through its first button only;
    // each spin names, as its last value, the edit it drives.
    t.controls = {
        {C::kId3DOutlineFill, Ctl::Check, "&Outline w/ fill color in 3d", kPeople},
        {C::kIdShowPaths, Ctl::Check, "Show &Paths", kPeople},
        {C::kId3DFill, Ctl::Check, "Fill in &3D mode", kPeople},
        {C::kIdStepBeep, Ctl::Check, "Step &Beep", kPeople, kSameRow},
        {C::kId3DHeight, Ctl::Check, "3D &Height", kPeople},
        {C::kIdLetterFill, Ctl::Check, "&Letter Fill", kPeople, kSameRow},
        {C::kIdSticky, Ctl::Check, "Stic&ky", kPeople},
        {C::kIdBitmap, Ctl::Check, "Bit&map", kPeople, kSameRow},
        {C::kIdFlags, Ctl::Check, "Fla&gs", kPeople, kSameRow},
        {C::kIdIdNumbersColor, Ctl::Push, "ID # s", kPeopleColors},
        {C::kIdPersonDefaultColor, Ctl::Push, "Default", kPeopleColors, kSameRow},
        {C::kIdFlagColor, Ctl::Push, "Flag", kPeopleColors},
        {C::kIdPersonFillColor, Ctl::Push, "Default Fill", kPeopleColors, kSameRow},
        {C::kIdShapeSize, Ctl::Edit, "Shape Si&ze", kPeople, 0, 5},
        {C::kIdShapeSizeSpin, Ctl::Spin, "", kPeople, kSameRow, 0, C::kIdShapeSize},
        {C::kIdBitmaps, Ctl::Push, "Bitmaps", kPeople, kSameRow},
        {C::kIdSnapOnMove, Ctl::Check, "Formation Snap On Mo&ve", kSnap},
        {C::kIdShowSnapPoints, Ctl::Check, "Show S&nap Points", kSnap},
        {C::kIdSnapOnSizeDraw, Ctl::Check, "Snap On Size And Dra&w", kSnap},
        {C::kIdSnapInches, Ctl::Edit, "Snap &Inches:", kSnap, 0, 7},
        {C::kIdSnapInchesS, Ctl::Push, "S", kSnap, kSameRow},
        {C::kIdPrintCurrentStep, Ctl::Radio, "C&urrent Step", kPrint, kGroupStart},
        {C::kIdPrintSteps, Ctl::Radio, "S&teps", kPrint, kSameRow},
        {C::kIdPrintPictures, Ctl::Radio, "Pictu&res", kPrint, kSameRow},
        {C::kIdPrintColor, Ctl::Check, "&Color", kPrint},
        {C::kIdShowIds, Ctl::Check, "Sho&w", kIds},
        {C::kIdIdAsIndex, Ctl::Check, "As In&dex", kIds, kSameRow},
        {C::kIdLabelRight, Ctl::Radio, "Right", kIds, kGroupStart},
        {C::kIdLabelLeft, Ctl::Radio, "Left", kIds, kSameRow},
        {C::kIdLabelTop, Ctl::Radio, "Top", kIds, kSameRow},
        {C::kIdLabelBottom, Ctl::Radio, "Bottom", kIds, kSameRow},
        {C::kIdIdSize, Ctl::Edit, "Size", kIds, 0, 5},
        {C::kIdIdSizeSpin, Ctl::Spin, "", kIds, kSameRow, 0, C::kIdIdSize},
        {C::kIdShowMarchMode, Ctl::Check, "March Mode", kShowAs},
        {C::kIdShowStepSize, Ctl::Check, "Step Size", kShowAs, kSameRow},
        {C::kIdLetterSize, Ctl::Edit, "Size", kShowAs, 0, 5},
        {C::kIdLetterSizeSpin, Ctl::Spin, "", kShowAs, kSameRow, 0, C::kIdLetterSize},
        {C::kIdOutlineFuture, Ctl::Check, "Outline &Future", kFormations},
        {C::kIdOutlinePast, Ctl::Check, "Outline P&ast", kFormations, kSameRow},
        {C::kIdDrawOnAnimate, Ctl::Check, "Draw On Animate", kFormations},
        {C::kIdDirectionalIndicators, Ctl::Check, "Directional Indicators", kFormations},
        {C::kIdShapeHandleSize, Ctl::Edit, "Shape Handle Size", kFormations, 0, 5},
        {C::kIdShapeHandleSizeSpin, Ctl::Spin, "", kFormations, kSameRow, 0,
         C::kIdShapeHandleSize},
        {C::kIdControlHandleSize, Ctl::Edit, "Control Handle Size", kFormations, 0, 5},
        {C::kIdControlHandleSizeSpin, Ctl::Spin, "", kFormations, kSameRow, 0,
         C::kIdControlHandleSize},
        {C::kIdDefaultInterval, Ctl::Edit, "Default Interval:", kFormations, 0, 7},
        {C::kIdDefaultIntervalS, Ctl::Push, "S", kFormations, kSameRow},
        {C::kIdPastColor, Ctl::Push, "Past", kFormationColors},
        {C::kIdFormationDefaultColor, Ctl::Push, "Default", kFormationColors, kSameRow},
        {C::kIdFutureColor, Ctl::Push, "Future", kFormationColors},
        {C::kIdSelectedColor, Ctl::Push, "Selected", kFormationColors, kSameRow},
    };
    // Every spin uses IntFloor5. Its floor of 5 lies under some bound ranges, such as the handles'
    // 20, so a spun value can still be refused on OK.
    t.spins = {{C::kIdShapeSizeSpin, C::kIdShapeSize, SpinRule::IntFloor5},
               {C::kIdIdSizeSpin, C::kIdIdSize, SpinRule::IntFloor5},
               {C::kIdLetterSizeSpin, C::kIdLetterSize, SpinRule::IntFloor5},
               {C::kIdShapeHandleSizeSpin, C::kIdShapeHandleSize, SpinRule::IntFloor5},
               {C::kIdControlHandleSizeSpin, C::kIdControlHandleSize, SpinRule::IntFloor5}};
    // Each S button fills its edit from DocumentStepSize, which this dialog takes from the
    // document when one is set.
    t.sButtons = {{C::kIdSnapInchesS, C::kIdSnapInches, StepCalcFill::DocumentStepSize},
                  {C::kIdDefaultIntervalS, C::kIdDefaultInterval, StepCalcFill::DocumentStepSize}};
    t.helpId = kIdHelp;
    t.helpKeyword = help::kViewOptions;
    return t;
}();

}  // namespace

CViewOptionsDlg::CViewOptionsDlg() : DialogBase(kTemplate) {}

// With no document, the base class's value is used.
double CViewOptionsDlg::DocumentStepSize() const {
    return m_pDoc ? m_pDoc->m_dDefaultStepSize : DialogBase::DocumentStepSize();
}

// Each side is truncated and clamped to 0 through kFieldMax, and a non-finite side counts as 0.
// The longer side is halved to inches and raised to at least 12, the smallest snap. A 7200 by 3780
// field gives 3600. A 1e300 by NaN field gives kFieldMax halved, which the tests show as 4320. A 0
// by -5 field gives 12.
double CViewOptionsDlg::MaxSnapInches() const {
    // The longer side of the field as the view draws it (a damaged show's size is kept on the
    // largest field), in inches; with no show, the largest field.
    auto side = [](double units) {
        return std::isfinite(units) ? std::clamp(std::trunc(units), 0.0, double(kFieldMax)) : 0.0;
    };
    const double units =
        m_pDoc ? std::max(side(m_pDoc->m_dFieldWidth), side(m_pDoc->m_dFieldHeight)) : kFieldMax;
    return std::max(units * 0.5, 12.0);
}

// An Int binding with bounds refuses a value outside them on OK with its own range text. m_nIdSize
// is bound without bounds, so its 1 to 65535 limits are kept by Checks. The snap edit keeps at
// most kMaxSnapChars characters.
void CViewOptionsDlg::DeclareBindings(Bindings& b) {
    b.Check(kId3DOutlineFill, m_b3DOutlineFill);
    b.Check(kIdShowPaths, m_bShowPaths);
    b.Check(kId3DFill, m_b3DFill);
    b.Check(kIdStepBeep, m_bStepBeep);
    b.Check(kId3DHeight, m_b3DHeight);
    b.Check(kIdLetterFill, m_bLetterFill);
    b.Check(kIdSticky, m_bSticky);
    b.Check(kIdBitmap, m_bBitmap);
    b.Check(kIdFlags, m_bFlags);
    b.Color(kIdIdNumbersColor, m_crIdNumbers);
    b.Color(kIdPersonDefaultColor, m_crPersonDefault);
    b.Color(kIdFlagColor, m_crFlag);
    b.Color(kIdPersonFillColor, m_crPersonFill);
    b.Int(kIdShapeSize, m_nShapeSize, 0, kMaxWordSize);
    b.Check(kIdSnapOnMove, m_bSnapOnMove);
    b.Check(kIdShowSnapPoints, m_bShowSnapPoints);
    b.Check(kIdSnapOnSizeDraw, m_bSnapOnSizeDraw);
    b.Decimal(kIdSnapInches, m_strSnapInches, kMaxSnapChars);
    b.Radio(kIdPrintCurrentStep, m_nPrintMode);
    b.Check(kIdPrintColor, m_bPrintColor);
    b.Check(kIdShowIds, m_bShowIds);
    b.Radio(kIdLabelRight, m_nLabelSide);
    b.Int(kIdIdSize, m_nIdSize);
    b.Check(kIdIdAsIndex, m_bIdAsIndex);
    b.Check(kIdShowMarchMode, m_bShowMarchMode);
    b.Check(kIdShowStepSize, m_bShowStepSize);
    b.Int(kIdLetterSize, m_nLetterSize, 1, 100);
    b.Check(kIdOutlineFuture, m_bOutlineFuture);
    b.Check(kIdOutlinePast, m_bOutlinePast);
    b.Check(kIdDrawOnAnimate, m_bDrawOnAnimate);
    b.Check(kIdDirectionalIndicators, m_bDirectionalIndicators);
    b.Int(kIdShapeHandleSize, m_nShapeHandleSize, 20, 200);
    b.Int(kIdControlHandleSize, m_nControlHandleSize, 20, 200);
    b.Decimal(kIdDefaultInterval, m_strDefaultInterval);
    b.Color(kIdPastColor, m_crPast);
    b.Color(kIdFormationDefaultColor, m_crFormationDefault);
    b.Color(kIdFutureColor, m_crFuture);
    b.Color(kIdSelectedColor, m_crSelected);
}

// Only clicks matter, and the check state is read after the click has toggled it. The dependencies
// run one way: As Index needs Show IDs, the two snap sub-options need Snap On Move, and March Mode
// and Step Size exclude each other. No case restores another check's earlier state.
void CViewOptionsDlg::OnNotify(int id, Event event) {
    if (event != Event::Clicked) return;
    IDialogWindow& w = Window();
    const bool on = w.GetCheck(id) != 0;
    switch (id) {
    case kIdIdAsIndex:
        if (on) w.SetCheck(kIdShowIds, 1);
        break;
    case kIdShowIds:
        if (!on) w.SetCheck(kIdIdAsIndex, 0);
        break;
    case kIdShowMarchMode:
        if (on) w.SetCheck(kIdShowStepSize, 0);
        break;
    case kIdShowStepSize:
        if (on) w.SetCheck(kIdShowMarchMode, 0);
        break;
    case kIdShowSnapPoints:
    case kIdSnapOnSizeDraw:
        if (on) w.SetCheck(kIdSnapOnMove, 1);
        break;
    case kIdSnapOnMove:
        if (!on) {
            w.SetCheck(kIdShowSnapPoints, 0);
            w.SetCheck(kIdSnapOnSizeDraw, 0);
        }
        break;
    case kIdBitmaps:
        RunSetBitmaps();
        break;
    default:
        break;
    }
}

// Set Bitmaps is prefilled with the document's current paths when a document is set. Only an OK
// result reaches m_onBitmaps, and because the callback runs now, cancelling View Options
// afterwards does not take it back.
void CViewOptionsDlg::RunSetBitmaps() {
    CSetBitmapsDlg bitmaps;
    if (m_pDoc) bitmaps.m_strPath = m_pDoc->m_strPicturePath;
    if (RunChild(bitmaps) != IDOK) return;
    if (m_onBitmaps) m_onBitmaps(bitmaps.m_strPath);
}

// The checks are listed in this order: interval below 12; snap below 12, only while snapping; snap
// above MaxSnapInches, whatever the snap checks; then the ID size and letter size limits. The
// upper snap message is built when shown, so it names the current limit, such as 3600.00 for a
// 7200 half-inch field.
std::vector<OkCheck> CViewOptionsDlg::Checks() {
    return {
        OkCheck::RefuseNumbers({&m_strDefaultInterval},
                               [this] { return ParseDouble(m_strDefaultInterval) < 12.0; },
                               "Interval must be at least 12 inches."),
        OkCheck::RefuseNumbers(
            {&m_strSnapInches},
            [this] {
                // Any of the three snap checks makes the lower limit count; with all three off, a
                // snap under 12 is accepted.
                const bool snapping = m_bSnapOnMove || m_bShowSnapPoints || m_bSnapOnSizeDraw;
                return snapping && ParseDouble(m_strSnapInches) < 12.0;
            },
            "Snap must be at least 12 inches.", OkCheck::kLowerLimit),
        OkCheck::RefuseNumbersF(
            {&m_strSnapInches}, [this] { return ParseDouble(m_strSnapInches) > MaxSnapInches(); },
            [this] { return "Snap must be at most " + FormatDouble(MaxSnapInches()) + " inches."; },
            OkCheck::kUpperLimit),
        OkCheck::Refuse([this] { return m_nIdSize < 1; }, "ID number size must be at least 1."),
        OkCheck::Refuse([this] { return m_nIdSize > kMaxWordSize; },
                        IntegerRangeText(1, kMaxWordSize)),
        OkCheck::Refuse([this] { return m_nLetterSize < 1; },
                        "Person letter size must be at least 1."),
    };
}

}  // namespace ko::dlg

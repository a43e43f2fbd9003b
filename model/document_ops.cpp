// The document operations every view and command calls: positions and parking, animation,
// moving the current step, step queries, the comment and song entries, View Options and help.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "model/doc_dialogs.h"
#include "model/document.h"
#include "model/show_entries.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

// Parking spots: a column left of the field in 2-D, a row behind it in 3-D, 144 apart.
constexpr int kParkSpacing = 144;
// The first 2-D spot is at y 216, not 72, because y is advanced before each person is placed.
constexpr int kParkStart2D = 72;  // x of the column, and y before the first spot
// A 2-D column wraps after the person placed at y 4392, which is the 30th: the next column starts
// 144 to the right.
constexpr int kParkLastY2D = 4320;
constexpr int kParkStartX3D = 72;
constexpr int kParkRowY3D = 144;
// A 3-D row wraps after the 50th person, placed at x 7272. The next row lies 144 lower in y, so
// the rows go 144, 0, -144 and so on.
constexpr int kParkLastX3D = 7200;

constexpr int kMinShapeSize = 10;
constexpr int kMaxSize = 65535;
// This caps Go To Step: typed values are clamped into 0..30000.
constexpr int kMaxTypedStep = 30000;
// The highest step a show file can give a formation or the current step (a WORD). A song entry
// is text and can name any end; counted beyond this it would size every member's step cache.
constexpr int kMaxShowStep = 65535;

// Because SetModelDialogs(nullptr) falls back to this object, ModelDialogs() always returns a
// usable object, and with it every Run call declines.
IModelDialogs g_cancelAll;  // answers nothing: every dialog is cancelled
IModelDialogs* g_dialogs = &g_cancelAll;

}  // namespace

IModelDialogs& ModelDialogs() { return *g_dialogs; }

void SetModelDialogs(IModelDialogs* dialogs) { g_dialogs = dialogs ? dialogs : &g_cancelAll; }

std::string StepStatusText(int step) { return "Step: " + IntToStr(step); }

// ---------------------------------------------------------------------------------------------
// Positions

void CKoDoc::InvalidateAllPositions() {
    for (const auto& person : m_people) person->InvalidatePositions();
}

// This does nothing without a view. Otherwise the view is asked to rescale each formation in list
// order.
void CKoDoc::ForEachFormation(IFieldView* view) {
    if (!view) return;
    // Rescaling may re-place people but never adds or removes formations; walk a copy all the
    // same, so a view that does cannot upset the walk.
    std::vector<CFormation*> formations;
    formations.reserve(m_formations.size());
    for (const auto& f : m_formations) formations.push_back(f.get());
    for (CFormation* f : formations) view->RescaleFormation(f);
}

// All people without a position at the current step are collected first, and only then placed, so
// placing one cannot change the test for the others. In 2-D, three unplaced people go to (72,216),
// (72,360) and (72,504).
void CKoDoc::ParkPeople(IFieldView* view) {
    std::vector<CPerson*> unplaced;
    for (const auto& person : m_people) {
        CPoint pos = kNoPoint;
        person->GetPosition(pos, m_nCurrentStep, nullptr, 0, FALSE);
        // A position whose x is kNoPosition means the person has no place at this step.
        if (pos.x == kNoPosition) unplaced.push_back(person.get());
    }
    const bool row3D = view && view->Is3DMode();
    int x = row3D ? kParkStartX3D : kParkStart2D;
    int y = row3D ? kParkRowY3D : kParkStart2D;
    for (CPerson* person : unplaced) {
        if (row3D) {
            x += kParkSpacing;
        } else {
            y += kParkSpacing;
        }
        person->m_ptPos = CPoint(x, y);
        // The marker rectangle is centred on the spot and is twice the shape size on each side.
        person->m_rcPosition =
            CRect(x - m_nShapeSize, y - m_nShapeSize, x + m_nShapeSize, y + m_nShapeSize);
        if (row3D && x > kParkLastX3D) {
            x = kParkStartX3D;
            y -= kParkSpacing;
        } else if (!row3D && y > kParkLastY2D) {
            y = kParkStart2D;
            x += kParkSpacing;
        }
    }
}

void CKoDoc::RepositionPeople(IFieldView* view, int hint) {
    // Cached positions are forgotten first so that the park test asks every person afresh. The
    // views are repainted only after parking.
    InvalidateAllPositions();
    ParkPeople(view);
    UpdateAllViews(nullptr, hint, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Animation and the current step

IFieldView* CKoDoc::ActiveFieldView() const {
    for (IFieldView* view : FieldViews())
        if (view->IsActive()) return view;
    return nullptr;
}

void CKoDoc::SetAnimate(BOOL on) {
    // Showing paths needs the steps kept in memory, so turning animation on or off also sets this
    // flag.
    if (m_bShowPaths) m_bSaveStepsToMemory = 1;
    m_bAnimating = on ? 1 : 0;
    // Stopping tells every field view, while starting tells only the active one.
    for (IFieldView* view : FieldViews())
        if (!on || view->IsActive()) view->Animate();
}

void CKoDoc::ShowStepText() const { StatusBar().SetPaneText(0, StepStatusText(m_nCurrentStep)); }

void CKoDoc::AfterStepChange(int hint) {
    // People are parked before the views repaint, so unplaced people appear at their spots in the
    // same paint.
    ParkPeople(ActiveFieldView());
    UpdateAllViews(nullptr, hint, nullptr);
    ShowStepText();
}

void CKoDoc::PreviousStep() {
    SetAnimate(FALSE);
    // Going back stops animation and never goes below step 0.
    if (m_nCurrentStep > 0) --m_nCurrentStep;
    AfterStepChange(hintAll);
}

void CKoDoc::NextStep() {
    // Animation is left running here, and the last step grows as the show is stepped past it. For
    // example, with current and last both at 40, both become 41. The INT_MAX guard prevents
    // overflow.
    if (m_nCurrentStep < INT_MAX) ++m_nCurrentStep;
    m_nLastStep = std::max(m_nLastStep, m_nCurrentStep);
    AfterStepChange(hintRepaint);
}

void CKoDoc::GoToEnd() {
    SetAnimate(FALSE);
    m_nCurrentStep = m_nLastStep;
    AfterStepChange(hintAll);
}

void CKoDoc::DoGoToStep() {
    int step = m_nCurrentStep;
    // The dialog starts from the current step. When it declines, which the default dialogs always
    // do, nothing changes.
    if (ModelDialogs().RunGoToStep(step)) ApplyGoToStep(step);
}

void CKoDoc::ApplyGoToStep(int step) {
    SetAnimate(FALSE);
    // For example, -5 becomes 0 and 40000 becomes 30000. Cached positions are dropped because a
    // jump can skip any number of steps.
    m_nCurrentStep = std::clamp(step, 0, kMaxTypedStep);
    InvalidateAllPositions();
    AfterStepChange(hintAll);
}

// ---------------------------------------------------------------------------------------------
// Step queries

int CKoDoc::NextPictureStep(int step, BOOL includeStep) const {
    // A step of -1 stands for the current step. With formations at 2, 5 and 9 and a step of 5,
    // includeStep gives 5 and otherwise 9; from step 9 without includeStep the result is -1.
    if (step == -1) step = m_nCurrentStep;
    int next = -1;
    for (const auto& f : m_formations) {
        if (includeStep && f->m_nStep == step) return step;
        if (f->m_nStep > step && (next == -1 || f->m_nStep < next)) next = f->m_nStep;
    }
    return next;
}

BOOL CKoDoc::HasFormationAtStep(int step) const {
    if (step == -1) step = m_nCurrentStep;
    return std::any_of(m_formations.begin(), m_formations.end(),
                       [step](const auto& f) { return f->m_nStep == step; });
}

// Both ends are inclusive, so first greater than last always gives FALSE.
BOOL CKoDoc::HasFormationBetween(int first, int last) const {
    return std::any_of(m_formations.begin(), m_formations.end(), [first, last](const auto& f) {
        return first <= f->m_nStep && f->m_nStep <= last;
    });
}

// The result is never below 0, even with no formations. Each valid song end is capped, so a song
// ending at 70000 counts as 65535.
void CKoDoc::RecalcLastStep() {
    int last = 0;
    for (const auto& f : m_formations) last = std::max(last, f->m_nStep);
    for (const std::string& entry : m_songs) {
        const SongEntry song = ParseSongText(entry);
        if (song.valid) last = std::max(last, std::min(song.EndStep(), kMaxShowStep));
    }
    m_nLastStep = last;
}

// ---------------------------------------------------------------------------------------------
// Comments and songs

std::string CKoDoc::GetStepComment(int step) const { return FindStepComment(m_comments, step); }

SongEntry CKoDoc::ParseSongEntry(const std::string& entry) { return ParseSongText(entry); }

// The first valid entry whose begin matches exactly wins. When none matches, steps is left
// untouched and the path is empty.
std::string CKoDoc::FindSong(int begin, int& steps) const {
    for (const std::string& entry : m_songs) {
        SongEntry song = ParseSongText(entry);
        if (song.valid && song.begin == begin) {
            steps = song.steps;
            return std::move(song.path);
        }
    }
    return {};
}

std::string CKoDoc::GetSongAtStep(int step, int& begin, int& steps) const {
    // With songs turned off, nothing is found and begin and steps are left untouched.
    if (!m_bPlaySongs) return {};
    bool found = false;
    SongEntry chosen;
    for (const std::string& entry : m_songs) {
        SongEntry song = ParseSongText(entry);
        // Entries with an empty path, or that do not cover the step, are skipped.
        if (song.path.empty() || !song.Covers(step)) continue;
        // The greatest begin wins; on equal begins the later entry.
        if (!found || song.begin >= chosen.begin) {
            chosen = std::move(song);
            found = true;
        }
    }
    if (!found) return {};
    begin = chosen.begin;
    steps = chosen.steps;
    return chosen.path;
}

// ---------------------------------------------------------------------------------------------
// View Options

// The View Options values that are copied as they stand: (dialog member, document member).
#define KO_VIEW_OPTIONS(X)                               \
    X(m_b3DOutlineFill, m_bOutlineFill3D)                \
    X(m_bShowPaths, m_bShowPaths)                        \
    X(m_b3DFill, m_bFill3D)                              \
    X(m_bStepBeep, m_bStepBeep)                          \
    X(m_b3DHeight, m_b3DHeightOption)                    \
    X(m_bLetterFill, m_bLetterFill)                      \
    X(m_bSticky, m_bSticky)                              \
    X(m_bBitmap, m_bShowBitmaps)                         \
    X(m_bFlags, m_bShowFlags)                            \
    X(m_crIdNumbers, m_crIdNumbers)                      \
    X(m_crPersonDefault, m_crPeople)                     \
    X(m_crFlag, m_crFlag)                                \
    X(m_crPersonFill, m_crPeopleFill)                    \
    X(m_bSnapOnMove, m_bFormationSnapOnMove)             \
    X(m_bShowSnapPoints, m_bShowSnapPoints)              \
    X(m_bSnapOnSizeDraw, m_bSnapOnSizeAndDraw)           \
    X(m_nPrintMode, m_nPrintMode)                        \
    X(m_bPrintColor, m_bPrintColor)                      \
    X(m_bShowIds, m_bShowIds)                            \
    X(m_nLabelSide, m_nLabelSide)                        \
    X(m_nIdSize, m_nIdSize)                              \
    X(m_bIdAsIndex, m_bIdAsIndex)                        \
    X(m_bShowMarchMode, m_bShowMarchModes)               \
    X(m_bShowStepSize, m_bShowStepSizes)                 \
    X(m_nLetterSize, m_nPeopleSize)                      \
    X(m_bOutlineFuture, m_bOutlineFuture)                \
    X(m_bOutlinePast, m_bOutlinePast)                    \
    X(m_bDrawOnAnimate, m_bDrawOnAnimate)                \
    X(m_bDirectionalIndicators, m_bDirectionalIndicators) \
    X(m_nShapeHandleSize, m_nShapeHandleSize)            \
    X(m_nControlHandleSize, m_nControlHandleSize)        \
    X(m_crPast, m_crPast)                                \
    X(m_crFormationDefault, m_crFormationLine)           \
    X(m_crFuture, m_crFuture)                            \
    X(m_crSelected, m_crSelected)

// The table copies most values as they are. The shape size and the two lengths follow separately,
// the lengths as inch text.
ViewOptionsValues CKoDoc::LoadViewOptions() const {
    ViewOptionsValues v;
#define KO_LOAD_VIEW_OPTION(dialog, document) v.dialog = document;
    KO_VIEW_OPTIONS(KO_LOAD_VIEW_OPTION)
#undef KO_LOAD_VIEW_OPTION
    v.m_nShapeSize = m_nShapeSize;
    v.m_strSnapInches = SnapInchesText();
    v.m_strDefaultInterval = DefaultIntervalText();
    return v;
}

// The snap distance is stored in half-inches and shown in inches with two decimals, so a stored 45
// shows as "22.50".
std::string CKoDoc::SnapInchesText() const { return FormatFixed(m_dSnapDistance * 0.5, 2); }

std::string CKoDoc::DefaultIntervalText() const { return FormatDouble(m_dDefaultInterval * 0.5); }

namespace {

// A length typed in inches, back in half-inches. Text unchanged from what the dialog showed
// keeps the exact stored value, and text that does not read as a number keeps it too.
double InchesTextToHalfInches(const std::string& text, const std::string& shown, double stored) {
    // Comparing with the text the dialog showed keeps a stored value that two decimals cannot show
    // exactly, such as 45.33: parsing its rounded text back would change it.
    if (text == shown) return stored;
    double inches = 0.0;
    if (!TryParseDouble(text, inches)) return stored;
    // Typed inches are doubled back into half-inches, so "3" becomes 6.
    return inches * 2.0;
}

}  // namespace

void CKoDoc::ApplyViewOptions(const ViewOptionsValues& v) {
#define KO_APPLY_VIEW_OPTION(dialog, document) document = v.dialog;
    KO_VIEW_OPTIONS(KO_APPLY_VIEW_OPTION)
#undef KO_APPLY_VIEW_OPTION
    m_nShapeSize = std::clamp(v.m_nShapeSize, kMinShapeSize, kMaxSize);
    if (m_bShowPaths) m_bSaveStepsToMemory = 1;
    // The shown text is rebuilt from the current value before the assignment, so it matches what
    // LoadViewOptions gave the dialog.
    m_dSnapDistance = InchesTextToHalfInches(v.m_strSnapInches, SnapInchesText(), m_dSnapDistance);
    m_dDefaultInterval =
        InchesTextToHalfInches(v.m_strDefaultInterval, DefaultIntervalText(), m_dDefaultInterval);
    SetModifiedFlag();
    // Changing options marks the show modified and re-parks people in the active view.
    RepositionPeople(ActiveFieldView());
}

void CKoDoc::DoViewOptions() {
    ViewOptionsValues values = LoadViewOptions();
    // The dialog edits a copy, which is applied only when the dialog accepts.
    if (ModelDialogs().RunViewOptions(*this, values)) ApplyViewOptions(values);
}

// ---------------------------------------------------------------------------------------------
// Help

void CKoDoc::ShowHelpIndex() { Help().ShowContents(); }

}  // namespace ko

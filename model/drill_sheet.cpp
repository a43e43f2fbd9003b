// What a band member reads: descriptions of places, step instructions and field positions, and
// the drill sheet that strings them together for every step of the show.
#include "model/drill_sheet.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "model/document.h"
#include "model/person.h"
#include "platform/base/numbers.h"

namespace ko {

// Kinds 0..10 have names; any other kind gives an empty string.
std::string GetKindName(int kind) {
    static constexpr std::array<const char*, 11> kNames = {
        "Rectangle", "Ellipse", "Line", "Polygon", "Curve", "Closed polygon",
        "Arc",       "Square",  "Circle", "Cross", "Flag"};
    if (kind < 0 || kind >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<size_t>(kind)];
}

// Only '\r' characters are counted. "a\r\nb" counts 1, so a last line without a break is not
// counted.
int CountTextLines(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\r'));
}

namespace {

const char* const kBlankLine = "\r\n\r\n";
const char* const kSeparator = "-----------------------------\r\n\r\n";

std::string WaitText(int steps) { return "Wait " + IntToStr(steps) + " steps.  "; }

// How the member marches into the place, by its march mode.
std::string ModePhrase(CPlace& place) {
    // Step 0 always reads "Start at", whatever the mode.
    if (place.m_nStep == 0) return "Start at";
    switch (place.m_nMode) {
    case modeFloat: return "Float to";
    case modeFollowLeader:
        // The leader the march is computed with, whichever anchor flag is stored.
        if (CPerson::IsFollowLeader(place)) return "Lead to";
        return "Follow to";
    case modePivot:
        return place.m_bClockwise ? "Gate turn clockwise to" : "Gate turn counterclockwise to";
    case modeXY: return "X-Y march to";
    case modeYX: return "Y-X march to";
    case modeArcExpand: return "Change the arc to";
    case modeSkew: return "Skew to";
    // An unknown mode gives an empty phrase, so the description then begins with " position".
    default: return {};
    }
}

// "%0.0lf" of an integral number of inches.
std::string Inches(long long value) { return FormatFixed(static_cast<double>(value), 0); }

// The name and number of the person in a slot, as "%s, ID %d"; empty for none.
std::string NameAndId(const CFormation& f, int slot) {
    // The slot must lie below both m_nPeople and the size of the places list. A null place or a
    // place without a person gives an empty string, which the drill sheet reads as first or end.
    const CPlace* place = slot >= 0 && slot < f.m_nPeople && slot < static_cast<int>(f.m_places.size())
                              ? f.m_places[static_cast<size_t>(slot)]
                              : nullptr;
    if (!place || !place->m_pPerson) return {};
    return place->m_pPerson->m_strName + ", ID " + IntToStr(place->m_pPerson->m_nIdNumber);
}

}  // namespace

// For example, a 2-step wait before a float to slot 3 of formation 5 "A", a line, on step 8 reads
// "Wait 2 steps.  Float to position 3 on formation 5 (A - Line) on step 8". Without a formation
// the stored number is used, and the name and kind stay empty.
std::string CPlace::GetDescription(BOOL oneLine) {
    std::string text = m_nWaitBefore != 0 ? WaitText(m_nWaitBefore) : std::string();
    text += ModePhrase(*this);
    const int number = m_pFormation ? m_pFormation->m_nIdNumber : m_nFormation;
    const std::string name = m_pFormation ? m_pFormation->m_strName : std::string();
    const std::string kind = m_pFormation ? GetKindName(m_pFormation->m_nKind) : std::string();
    text += " position " + IntToStr(m_nSlot) + (oneLine ? " on formation " : " on \r\n\r\nformation ") +
            IntToStr(number) + " (" + name + " - " + kind + ") on step " + IntToStr(m_nStep);
    if (m_nWaitAfter != 0) text += "  " + WaitText(m_nWaitAfter);
    return text;
}

std::string CStepInst::GetDescription(double, BOOL multiLine) const {
    std::string text = "On count " + IntToStr(m_nCount) + ", for " + IntToStr(m_nSteps) + " steps, ";
    // The first flag set wins, in the order toward, away, left, right. When none is set the text
    // says to wait.
    if (m_bTowardStands)
        text += "march toward stands.";
    else if (m_bAwayFromStands)
        text += "march away from stands.";
    else if (m_bLeft)
        text += "march toward left of stands.";
    else if (m_bRight)
        text += "march toward right of stands.";
    else
        text += "wait.";
    text += multiLine ? "\r\n\r\nUse a " : "  Use a ";
    // The step size is stored in half-inches and shown in inches with two decimals.
    text += FormatFixed(m_dStepSize * 0.5, 2) + " inch step size.";
    return text;
}

std::string CPerson::DescribePosition(int x, int y) {
    // The standard field: goal line at x 720, 360 half-inches per 5 yards, the visitor sideline
    // at y 360 and the hash lines 1260 apart. Beyond the far goal line and the home sideline the
    // text names the last line, as it does before the near goal line.
    const long long xp = static_cast<long long>(x) - 720;
    const long long yp = static_cast<long long>(y) - 360;

    std::string side;
    // The side is judged before the yard line is folded, and exactly midfield gets no side.
    if (xp > 3600)
        side = " to the left of the 50 yard line";
    else if (xp < 3600)
        side = " to the right of the 50 yard line";

    // The clamp keeps positions off the field measured from the end lines; a negative offset
    // divides to 0.
    const long long lines = std::clamp<long long>(xp / 360, 0, 20);
    long long yard = 5 * lines;
    long long offset = (xp - 72 * yard) / 2;
    // At 72 half-inches a yard, offset is in inches. More than 90 inches means the next line is
    // nearer. For example, xp 2000 starts at the 25 yard line with offset 100, then moves to the
    // 30 yard line with offset -80: "80 inches to the right of the 30 yard line".
    if (offset > 90 && yard < 100) {
        yard += 5;
        offset = (xp - 72 * yard) / 2;
    } else if (offset < -90 && yard > 0) {
        yard -= 5;
        offset = (xp - 72 * yard) / 2;
    }
    std::string along;
    // Offsets of one inch or less read as "on".
    if (std::llabs(offset) > 1)
        along = Inches(std::llabs(offset)) +
                (offset > 0 ? " inches to the left of" : " inches to the right of");
    else
        along = "on";
    // Yard lines past 50 are folded, so 70 reads as 30.
    if (yard > 50) yard = 100 - yard;
    if (yard == 50) side.clear();

    long long h = std::clamp<long long>(yp / 1260, 0, 3);
    long long across = (yp - 1260 * h) / 2;
    if (across > 315 && h < 3) {
        ++h;
        across = (yp - 1260 * h) / 2;
    }
    if (across < -315 && h > 0) {
        --h;
        across = (yp - 1260 * h) / 2;
    }
    static constexpr std::array<const char*, 4> kLineNames = {
        "the visitor sideline", "the visitor hash line", "the home hash line", "the home sideline"};
    std::string acrossText;
    if (across > 0)
        acrossText = Inches(across) + " inches toward the home side from ";
    else if (across < 0)
        acrossText = Inches(-across) + " inches toward the visitor side from ";
    else
        acrossText = "on ";

    return "This position is " + along + " the " + IntToStr(yard) + " yard line" + side +
           kBlankLine + acrossText + kLineNames[static_cast<size_t>(h)] + ".";
}

std::string CPerson::BuildDrillSheet(int& lineCount) {
    // GetPosition overwrites m_ptPos, so the cached position and marker are saved here and
    // restored at the end.
    const CPoint savedPos = m_ptPos;
    const CRect savedMarker = m_rcPosition;
    std::string text;
    lineCount = 0;

    // Without a document, the sheet runs to the greatest place step or instruction count.
    int lastStep = 0;
    if (m_pDocument) {
        lastStep = m_pDocument->m_nLastStep;
    } else {
        for (const auto& p : m_places) lastStep = std::max(lastStep, p->m_nStep);
        for (const auto& s : m_stepInsts) lastStep = std::max(lastStep, s->m_nCount);
    }
    auto addComment = [&](int step) {
        if (!m_pDocument) return;
        const std::string comment = m_pDocument->GetStepComment(step);
        if (comment.empty()) return;
        text += comment + kBlankLine;
        lineCount += CountTextLines(comment) + 1;
    };
    auto addSeparator = [&] {
        text += kSeparator;
        lineCount += 2;
    };

    CPoint previous = kNoPoint;
    int previousStep = 0;
    // A long long counter ends the loop even when lastStep is INT_MAX.
    for (long long s = 0; s <= lastStep; ++s) {
        const int step = static_cast<int>(s);
        CPlace* place = GetPlace(step);
        CStepInst* inst = GetStepInst(step);
        if (place) {
            // Cached positions are dropped so that the position is worked out for this step.
            InvalidatePositions();
            CPoint out;
            GetPosition(out, step, place->m_pFormation, place->m_nSlot);
            text += place->GetDescription(FALSE) + "." + kBlankLine;
            lineCount += 4;
            const CPoint here = GetPlacePosition(place);
            text += DescribePosition(here.x, here.y) + kBlankLine;
            lineCount += 6;

            CFormation* f = place->m_pFormation;
            const int placeStep = f ? f->m_nStep : place->m_nStep;
            if (previous.x != kNoPosition) {
                // The steps are counted between formation steps: a previous place on step 8 and a
                // formation on step 16 give "8 step(s)".
                const std::string n = IntToStr(static_cast<long long>(placeStep) - previousStep);
                // Follow-the-leader places on steps 0 and 1, and modes outside the
                // modeFloat..modeSkew range, get no step-size line.
                const bool followsAtStart = place->m_nMode == modeFollowLeader && step <= 1;
                const bool known = place->m_nMode >= modeFloat && place->m_nMode <= modeSkew;
                if (known && !followsAtStart) {
                    const std::string size = FormatFixed(GetStepSize(step), 2);
                    if (place->m_nMode == modeArcExpand)
                        text += "The approximate size for the " + n + " step(s) is > " + size +
                                " inches.\r\n\r\n";
                    else if ((place->m_nMode == modeFloat || place->m_nMode == modeSkew) &&
                             place->m_bFlex)
                        text += "The step size for the " + n + " step(s) is at least " + size +
                                " inches.\r\nYou may march a curved path to maintain interval "
                                "spacing.\r\n\r\n";
                    else
                        text += "The step size for the " + n + " step(s) is " + size +
                                " inches.\r\n\r\n";
                    lineCount += 2;
                }
            }
            previous = here;
            previousStep = placeStep;

            addComment(step);

            if (f) {
                const int count = f->m_nPeople;
                const int slot = place->m_nSlot;
                // The neighbours are the people in slots slot-1 and slot+1. A neighbour that is
                // missing, or a slot without a person, reads as first or end.
                if (count == 1) {
                    text += "You are the only person on the formation.\r\n\r\n";
                    lineCount += 2;
                } else {
                    const std::string before = slot > 0 ? NameAndId(*f, slot - 1) : std::string();
                    text += before.empty() ? "You are the first person on the formation.\r\n\r\n"
                                           : "You are after " + before + ".\r\n\r\n";
                    const std::string after = slot < count - 1 ? NameAndId(*f, slot + 1) : std::string();
                    text += after.empty() ? "You are the end person on the formation.\r\n\r\n"
                                          : after + " is after you.\r\n\r\n";
                    lineCount += 4;
                }
            }
            addSeparator();
        }
        if (inst) {
            const double stepSize = m_pDocument ? m_pDocument->m_dDefaultStepSize : 0.0;
            text += inst->GetDescription(stepSize, TRUE) + kBlankLine;
            lineCount += 4;
            addComment(step);
            addSeparator();
        }
    }

    // The saved position and marker are restored so that building a sheet leaves the person as it
    // was drawn.
    m_ptPos = savedPos;
    m_rcPosition = savedMarker;
    return text;
}

}  // namespace ko

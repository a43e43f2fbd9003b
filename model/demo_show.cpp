#include "model/demo_show.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/formation.h"
#include "model/geometry.h"
#include "model/person.h"
#include "platform/base/numbers.h"

namespace ko {

namespace {

// The middle of the field, where every picture stands.
constexpr int kMidX = 4320;
constexpr int kMidY = 2250;
// Two steps of 22.5 inches between neighbours: the band's interval.
constexpr double kInterval = 90.0;
// The largest band that stands at that interval with every picture on the field and clear of
// the field's edges. A larger band stands on pictures of that band's size, its neighbours
// closer and its markers smaller alike, so that every member stays on the field and the
// marching between pictures is no longer than that band's.
constexpr int kLargestSpacedBand = 48;
// The markers of the band at the interval, in half-inches on either side of a position.
constexpr int kShapeSize = 24;
// The step the builder allows a member at the most, in inches, a little under the 30 inches
// of a six-to-five stride.
constexpr double kLongestStep = 28.0;

// One picture of the show: its formation for a band of n, how the band marches into it, and how
// many slots the members move along when the picture is the last one's shape again (Follow
// Leader around a shape).
struct Picture {
    const char* name;
    std::function<CFormation*(int n)> make;
    int mode;
    std::function<void(CPlace&, int member, int people)> settings;
    int slotShift = 0;
};

CFormation* Rect(int kind, CRect rc) {
    CFormation* f = new CDrawRect(rc);
    f->m_nKind = kind;
    f->m_ptPivot = f->m_rcPosition.CenterPoint();
    return f;
}

// The band's interval: kInterval, or less for a band larger than kLargestSpacedBand.
double Interval(int n) {
    return n <= kLargestSpacedBand ? kInterval : kInterval * (kLargestSpacedBand - 1) / (n - 1);
}
// Half the length of the band standing in line at its interval.
int HalfLine(int n) { return TruncToInt(std::max(n - 1, 1) * Interval(n) / 2); }
// Around a closed shape the band stands a little wider than its interval.
double LoopInterval(int n) { return 1.4 * Interval(n); }
// The radius of the band standing around a circle.
int Radius(int n) { return std::max(TruncToInt(n * LoopInterval(n) / (2 * kPi)), 90); }

// The band's arcs stand on a circle of this radius, whatever the band. An arc's outline runs
// through the points of its ellipse, a 64th of a half turn apart, so an opening arc's end moves
// from point to point: about 55 units (27.5 inches) on this circle. A wider arc would move its
// end further on one count, and a smaller one would hold its end on the arc's handle (the
// handle keeps an end within 48 units) and then move it two points at once. The circle is
// large enough for the largest band to stand on the arc two steps and more apart.
constexpr int kArcRadius = 1120;

CFormation* BandArc(double start, double end) {
    CFormation* f = Rect(kindArc, {kMidX - kArcRadius, kMidY - kArcRadius, kMidX + kArcRadius,
                                   kMidY + kArcRadius});
    f->m_dArcStart = start;
    f->m_dArcEnd = end;
    return f;
}

std::vector<CPoint> Zigzag(int n, int amplitude) {
    const int half = HalfLine(n);
    std::vector<CPoint> v;
    for (int k = 0; k <= 4; ++k)
        v.push_back({kMidX - half + k * half / 2, kMidY + (k % 2 ? -amplitude : amplitude)});
    return v;
}

CFormation* Hexagon(int n) {
    // Six sides, each a sixth of the band.
    const int side = std::max(TruncToInt(n * LoopInterval(n) / 6), 90);
    std::vector<CPoint> v;
    for (int k = 0; k < 6; ++k) {
        const double a = k * kPi / 3;
        v.push_back({kMidX + TruncToInt(side * std::cos(a)), kMidY + TruncToInt(side * std::sin(a))});
    }
    CFormation* f = NewPolyFormation(kindClosedPolygon, v);
    f->m_ptPivot = {kMidX, kMidY};
    return f;
}

CFormation* Box(int n, int dx, int dy) {
    // Twice as wide as deep, the band around it.
    const int h = std::max(TruncToInt(n * LoopInterval(n) / 6), 90);
    return Rect(kindRectangle, {kMidX - h + dx, kMidY - h / 2 + dy, kMidX + h + dx, kMidY + h / 2 + dy});
}

std::vector<Picture> Pictures() {
    auto none = [](CPlace&, int, int) {};
    return {
        {"Opening line",
         [](int n) { return Rect(kindLine, {kMidX - HalfLine(n), kMidY, kMidX + HalfLine(n), kMidY}); },
         modeFloat, none},
        {"Zigzag", [](int n) { return NewPolyFormation(kindPolygon, Zigzag(n, 180)); }, modeFloat,
         [](CPlace& p, int member, int people) {
             p.m_bFlex = true;
             p.m_bAnchor = member == people / 2;
         }},
        {"Zigzag skewed",
         [](int n) {
             CFormation* f = NewPolyFormation(kindPolygon, Zigzag(n, 180));
             f->m_ptPivot = {kMidX, kMidY};
             f->m_dSkew = 0.15;
             return f;
         },
         modeSkew, none},
        {"Wave",
         [](int n) {
             const int half = HalfLine(n);
             return NewPolyFormation(kindCurve, {{kMidX - half, kMidY}, {kMidX - half / 3, kMidY - 270},
                                                 {kMidX + half / 3, kMidY + 270}, {kMidX + half, kMidY}});
         },
         modeFloat, [](CPlace& p, int, int) { p.m_nWaitBefore = 4; }},
        {"Arc", [](int) { return BandArc(2.6, 5.9); }, modeYX, none},
        // The arc opens at both ends, its start a long way round and its end to the right,
        // clear of angle 0, where the ellipse has one point fewer.
        {"Arc opened", [](int) { return BandArc(1.6, 6.18); }, modeArcExpand,
         [](CPlace& p, int, int) { p.m_bEndClockwise = true; }},
        {"Circle",
         [](int n) {
             const int r = Radius(n);
             return Rect(kindEllipse, {kMidX - r, kMidY - r, kMidX + r, kMidY + r});
         },
         modeFloat, none},
        {"Circle turning",
         [](int n) {
             const int r = Radius(n);
             return Rect(kindEllipse, {kMidX - r, kMidY - r, kMidX + r, kMidY + r});
         },
         modeFollowLeader, none, 2},
        {"Hexagon", Hexagon, modeFloat, none},
        {"Hexagon turned",
         [](int n) {
             CFormation* f = Hexagon(n);
             f->m_dRotation = kPi / 6;
             return f;
         },
         modePivot, [](CPlace& p, int, int) { p.m_bClockwise = true; }},
        {"Box", [](int n) { return Box(n, 0, 0); }, modeFloat, none},
        {"Box moved", [](int n) { return Box(n, 360, 180); }, modeXY, none},
        {"Closing box", [](int n) { return Box(n, 0, 0); }, modeYX, none},
    };
}

// Later rounds go over the closed shapes again, from the circle on: a band standing around a
// closed shape marches into the next without crossing, but it cannot open into the opening
// line without its members on one side crossing the paths of those on the other.
constexpr size_t kLaterRoundStart = 6;

// i brought into 0 .. n - 1, counting round.
size_t Wrap(int i, int n) { return static_cast<size_t>((i % n + n) % n); }

double Distance(CPoint a, CPoint b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Gives every member a place on the picture's new formation at `step`, with its march (none for
// the show's first picture). Slot j holds member j less `shift`: a band that has moved along a
// shape stays where it moved to. A closed shape after another picture takes the shift that
// brings each member nearest its place there, so that the band turns into it without crossing.
void AddPicture(CKoDoc& doc, const Picture& picture, int step, bool first, int& shift) {
    const int people = static_cast<int>(doc.m_people.size());
    CFormation* f = picture.make(people);
    doc.AddFormationAtStep(f, step);
    f->m_strName = picture.name;
    f->m_dInterval = Interval(people);
    f->RecalcOutline();
    auto place = [&](int by) {
        for (int slot = 0; slot < people; ++slot) {
            doc.m_people[Wrap(slot - by, people)]->AddPlace(nullptr, f, FALSE);
        }
    };
    shift += picture.slotShift;
    const bool loop = f->m_nKind == kindRectangle || f->m_nKind == kindEllipse ||
                      f->m_nKind == kindClosedPolygon;
    // The search places the band as it stands; it is placed again only when it moves along.
    const bool searched = !first && picture.slotShift == 0 && loop && f->m_dRotation == 0.0;
    if (searched) {
        std::vector<CPoint> before;
        for (const auto& p : doc.m_people)
            before.push_back(p->m_places.empty() ? CPoint(kMidX, kMidY)
                                                 : p->GetPosition(p->m_places.back()->m_nStep));
        place(0);
        std::vector<CPoint> slots;
        for (int slot = 0; slot < people; ++slot)
            slots.push_back(CPerson::CalcSlotPosition(f, slot));
        double best = -1.0;
        for (int by = 0; by < people; ++by) {
            double sum = 0.0;
            for (int slot = 0; slot < people; ++slot) {
                const double d =
                    Distance(before[Wrap(slot - by, people)], slots[static_cast<size_t>(slot)]);
                sum += d * d;
            }
            if (best < 0.0 || sum < best) {
                best = sum;
                shift = by;
            }
        }
        if (shift != 0)
            for (const auto& p : doc.m_people) p->RemovePlace(step);
    }
    if (!searched || shift != 0) place(shift);
    if (first) return;
    for (const auto& p : doc.m_people) {
        CPlace* at = p->GetPlace(step);
        if (!at) continue;
        at->m_nMode = picture.mode;
        picture.settings(*at, static_cast<int>(p->m_nIdNumber) - 1, people);
    }
}


// A member whose slot lies off the field has no position there.
bool Placed(CPoint p) { return p.x != kNoPosition && p.y != kNoPosition; }

// The longest move of any member between two consecutive steps from `from` to `to`, in inches.
// A step without a position (the member off the field) is no move: the count into it and the
// count out of it are skipped.
double LongestCount(CKoDoc& doc, int from, int to) {
    double longest = 0.0;
    for (const auto& p : doc.m_people) {
        CPoint before = p->GetPosition(from);
        for (int s = from + 1; s <= to; ++s) {
            const CPoint here = p->GetPosition(s);
            if (Placed(before) && Placed(here)) longest = std::max(longest, Distance(before, here) * 0.5);
            before = here;
        }
    }
    return longest;
}

// How many steps each transition of the first round needs, so that no member's step (the
// transition's step size, and each step it takes between its waits) is longer than
// kLongestStep: the pictures stand `spacing` steps apart on a scratch show and the moves are
// measured. One more follows: the march from the round's last picture into the first of the
// later rounds.
std::vector<int> NeededSteps(int people, int spacing) {
    const std::vector<Picture> pictures = Pictures();
    CKoDoc scratch;
    AddBandMembers(scratch, people);
    int shift = 0;
    for (size_t i = 0; i <= pictures.size(); ++i) {
        const size_t picture = i < pictures.size() ? i : kLaterRoundStart;
        AddPicture(scratch, pictures[picture], static_cast<int>(i) * spacing, i == 0, shift);
        scratch.InvalidateAllPositions();
    }
    scratch.RecalcLastStep();
    scratch.InvalidateAllPositions();
    std::vector<int> needed;
    for (size_t t = 1; t <= pictures.size(); ++t) {
        const int to = static_cast<int>(t) * spacing;
        double size = 0.0;
        int waits = 0;
        for (const auto& p : scratch.m_people) {
            // A member without a position at either end marches nowhere that can be measured.
            if (Placed(p->GetPosition(to - spacing)) && Placed(p->GetPosition(to)))
                size = std::max(size, p->GetStepSize(to));
            if (const CPlace* place = p->GetPlace(to))
                waits = std::max(waits, place->m_nWaitBefore + place->m_nWaitAfter);
        }
        // A march along a curve (an arc opening, a gate turn, a follow path) moves further on
        // some counts than its straight length over its steps: the longest count counts too.
        // Each count's move shrinks with the steps the march is given.
        const int moving = std::max(spacing - waits, 1);
        const double count = LongestCount(scratch, to - spacing, to) * moving / spacing;
        size = std::max(size, count);
        // The march is the transition's length over its steps; the waits come on top.
        needed.push_back(std::max(1, static_cast<int>(std::ceil(size * spacing / kLongestStep)) + waits));
    }
    return needed;
}

// The steps of a round's transitions from what each needs: the round keeps its length, the
// pictures a step apart `spacing` on average; the steps to spare go to every transition alike,
// the first ones taking what does not divide.
std::vector<int> SpreadRound(std::vector<int> steps, int spacing) {
    const int round = spacing * static_cast<int>(steps.size());
    int spare = round;
    for (int s : steps) spare -= s;
    if (spare <= 0) return steps;
    const int each = spare / static_cast<int>(steps.size());
    const int rest = spare % static_cast<int>(steps.size());
    for (size_t t = 0; t < steps.size(); ++t) steps[t] += each + (static_cast<int>(t) < rest ? 1 : 0);
    return steps;
}

// The first round's transitions or a later round's, from what each transition needs.
std::vector<int> RoundSteps(const std::vector<int>& needed, int spacing, bool later) {
    if (!later) return SpreadRound({needed.begin(), needed.end() - 1}, spacing);
    // From the last picture into the later round's first, then on as in the first round.
    std::vector<int> round = {needed.back()};
    round.insert(round.end(), needed.begin() + kLaterRoundStart, needed.end() - 1);
    return SpreadRound(std::move(round), spacing);
}

}  // namespace

CFormation* NewPolyFormation(int kind, std::vector<CPoint> vertices) {
    CRect box(vertices[0], vertices[0]);
    for (CPoint v : vertices) {
        box.left = std::min(box.left, v.x);
        box.top = std::min(box.top, v.y);
        box.right = std::max(box.right, v.x);
        box.bottom = std::max(box.bottom, v.y);
    }
    CFormation* f = new CDrawPoly(box);
    f->m_nKind = kind;
    f->m_nPoints = static_cast<int>(vertices.size());
    f->m_nAllocPoints = f->m_nPoints + 10;
    vertices.resize(static_cast<size_t>(f->m_nAllocPoints));
    f->m_points = std::move(vertices);
    return f;
}

void AddBandMembers(CKoDoc& doc, int count) {
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<CPerson>();
        p->m_nIdNumber = static_cast<int>(doc.m_people.size()) + 1;
        p->m_nGroup = i % kPersonGroupCount;
        p->m_strName = "Member " + IntToStr(p->m_nIdNumber);
        p->m_pDocument = &doc;
        doc.m_people.push_back(std::move(p));
    }
}

DemoRounds DemoTransitionSteps(int people, int spacing) {
    const std::vector<int> needed = NeededSteps(people, spacing);
    return {RoundSteps(needed, spacing, false), RoundSteps(needed, spacing, true)};
}

void BuildDemoShow(CKoDoc& doc, const DemoShowOptions& options) {
    const int people = std::max(options.people, 1);
    const int spacing = std::max(options.spacing, 1);
    doc.m_strInfo[7] = "Demo show";
    doc.m_strInfo[4] = "Ko";

    AddBandMembers(doc, people);
    // Markers as far apart for their size as the spaced band's: no two meet where theirs do not.
    doc.m_nShapeSize = std::max(1, TruncToInt(kShapeSize * Interval(people) / kInterval));

    const std::vector<Picture> pictures = Pictures();
    const DemoRounds rounds = DemoTransitionSteps(people, spacing);
    // The opening picture, the first round from it and then later rounds while the show lasts.
    int shift = 0;
    AddPicture(doc, pictures[0], 0, true, shift);
    int step = 0;
    for (size_t i = 0;; ++i) {
        const bool later = i >= rounds.first.size();
        const std::vector<int>& round = later ? rounds.later : rounds.first;
        const size_t k = later ? (i - rounds.first.size()) % round.size() : i;
        const size_t t = later ? kLaterRoundStart + k : 1 + k;
        const int next = step + round[k];
        if (next > options.steps && i > 0) break;
        step = next;
        AddPicture(doc, pictures[t], step, false, shift);
        doc.InvalidateAllPositions();
        // Two members step forward and back while the band waits before the wave: step
        // instructions that leave them where they started.
        if (std::string(pictures[t].name) == "Wave") {
            for (int m = 0; m < std::min(2, people); ++m) {
                const int first = step - round[k] + 1;
                for (int run = 0; run < 2; ++run) {
                    CStepInst* si = doc.m_people[static_cast<size_t>(m)]->AddStepInst(first + 2 * run);
                    si->m_nCount = first + 2 * run;
                    si->m_nSteps = 2;
                    si->m_bAwayFromStands = run == 0;
                    si->m_bTowardStands = run == 1;
                    si->m_dStepSize = 45.0;
                }
            }
        }
    }
    doc.RecalcLastStep();
    doc.InvalidateAllPositions();
    doc.SetModifiedFlag(false);
}

}  // namespace ko

// makegolden: writes the two small shows whose positions are kept as golden files
// (tools/tests/golden/), built with the model.
//
//   makegolden DIR      writes DIR/groups.sho, DIR/layouts.sho and DIR/generated.sho
//
// groups.sho: a band of 12 marching in groups — Follow Leader into a closed formation it does
// not fill and into one it fills (reversed, with an anchor), Flex with and without an anchor,
// a gate turn about a moving pivot, waits, runs of step instructions, members that join late,
// leave early or are pushed off the field.
// layouts.sho: 16 members on slot layouts of every kind — Fill and Block (spread on and off)
// rectangles rotated and skewed, ellipse, arc, curve, polygons — marching between them in X-Y,
// Y-X, Arc Expand, Skew and simple gate turns.
// generated.sho: a show of the test generator, with rotations, skews, modes, waits and flags
// drawn at random.
//
// The files are committed; run this only to make them again after a deliberate change of the
// file format, then regenerate the expected positions with showdump --positions.
//
// Exit status 0 on success; 1 when a file cannot be written; 2 for a wrong command line.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/demo_show.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/geometry.h"
#include "model/person.h"
#include "model/testing/show_generator.h"
#include "platform/base/numbers.h"

namespace ko::tools {
namespace {

class Builder {
public:
    explicit Builder(CKoDoc& doc, int people) : m_doc(doc) { AddBandMembers(doc, people); }

    CFormation* Rect(int kind, int step, CRect rc, double interval = 90.0) {
        CFormation* f = new CDrawRect(rc);
        f->m_nKind = kind;
        return Add(f, step, interval);
    }

    CFormation* Poly(int kind, int step, std::vector<CPoint> vertices, double interval = 90.0) {
        return Add(NewPolyFormation(kind, std::move(vertices)), step, interval);
    }

    // Members first..last (numbers from 1) take places on f in that order, marching in mode.
    std::vector<CPlace*> Places(CFormation* f, int first, int last, int mode) {
        std::vector<CPlace*> places;
        for (int m = first; m <= last; ++m) {
            CPlace* place = m_doc.m_people[static_cast<size_t>(m - 1)]->AddPlace(nullptr, f, FALSE);
            place->m_nMode = mode;
            places.push_back(place);
        }
        f->RecalcOutline();
        return places;
    }

    void StepInst(int member, int count, int steps, double size, bool toward, bool away,
                  bool left, bool right) {
        CStepInst* si = m_doc.m_people[static_cast<size_t>(member - 1)]->AddStepInst(count);
        si->m_nCount = count;
        si->m_nSteps = steps;
        si->m_dStepSize = size;
        si->m_bTowardStands = toward;
        si->m_bAwayFromStands = away;
        si->m_bLeft = left;
        si->m_bRight = right;
    }

    void Finish() {
        m_doc.RecalcLastStep();
        m_doc.InvalidateAllPositions();
        m_doc.SetModifiedFlag(false);
    }

private:
    CFormation* Add(CFormation* f, int step, double interval) {
        m_doc.AddFormationAtStep(f, step);
        f->m_strName = "Formation " + IntToStr(static_cast<int>(m_doc.m_formations.size()));
        f->m_dInterval = interval;
        f->m_ptPivot = f->m_rcPosition.CenterPoint();
        f->RecalcOutline();
        return f;
    }

    CKoDoc& m_doc;
};

void BuildGroups(CKoDoc& doc) {
    Builder b(doc, 12);
    // Step 0: two lines; member 12 joins at step 12.
    b.Places(b.Rect(kindLine, 0, {1440, 1440, 4320, 1440}), 1, 8, modeFloat);
    b.Places(b.Rect(kindLine, 0, {2880, 5040, 5040, 5040}), 9, 11, modeFloat);

    // Step 12: members 1-6 follow their leader into an ellipse they do not fill (members 7 and
    // 8 float into it with waits); 9-12 turn as a gate into a rotated rectangle.
    CFormation* ellipse = b.Rect(kindEllipse, 12, {2520, 720, 6120, 3600});
    auto fl = b.Places(ellipse, 1, 6, modeFollowLeader);
    auto fl2 = b.Places(ellipse, 7, 8, modeFloat);
    fl2[0]->m_nWaitBefore = 2;
    fl2[1]->m_nWaitAfter = 3;
    CFormation* gate = b.Rect(kindRectangle, 12, {3600, 4320, 6480, 5760});
    gate->m_ptPivot = {3600, 5040};
    gate->m_dRotation = 0.7;
    for (CPlace* p : b.Places(gate, 9, 12, modePivot)) p->m_bClockwise = true;

    // Step 24: all eight follow a reversed, anchored leader into a hexagon they fill; 9-11
    // flex into a zigzag round an anchor after waiting.
    CFormation* hexagon = b.Poly(kindClosedPolygon, 24,
                                 {{5720, 2340}, {5020, 3552}, {3620, 3552}, {2920, 2340},
                                  {3620, 1128}, {5020, 1128}});
    auto hex = b.Places(hexagon, 1, 8, modeFollowLeader);
    for (CPlace* p : hex) p->m_bReverse = true;
    hex[2]->m_bAnchor = true;
    CFormation* zigzag = b.Poly(kindPolygon, 24,
                                {{1440, 6480}, {2880, 5040}, {4320, 6480}, {5760, 5040}});
    auto flex = b.Places(zigzag, 9, 11, modeFloat);
    for (CPlace* p : flex) {
        p->m_bFlex = true;
        p->m_nWaitBefore = 2;
    }
    flex[1]->m_bAnchor = true;

    // Step 36: 1-8 flex without an anchor into a line, with step instructions on the way; 9-11
    // march X-Y, and member 12 leaves after step 12.
    CFormation* line = b.Rect(kindLine, 36, {1440, 4320, 7200, 4320});
    line->m_ptPivot = {7200, 4320};
    auto flex2 = b.Places(line, 1, 8, modeFloat);
    for (CPlace* p : flex2) p->m_bFlex = true;
    b.Places(b.Rect(kindLine, 36, {6480, 6480, 6480, 8280}), 9, 11, modeXY);
    b.StepInst(2, 27, 3, 45.0, true, false, false, false);
    b.StepInst(2, 31, 2, 22.5, false, false, true, false);
    b.StepInst(5, 29, 4, 30.0, false, true, false, true);

    // Step 48: 1-4 turn as a gate about the line's end, which takes them off the field on the way;
    // 5-8 march Y-X; 9-11 follow into a closed rectangle from an open line.
    CFormation* edge = b.Rect(kindLine, 48, {7920, 720, 8600, 720});
    edge->m_ptPivot = {8600, 720};
    edge->m_dRotation = 1.2;
    for (CPlace* p : b.Places(edge, 1, 4, modePivot)) p->m_bSimple = true;
    b.Places(b.Rect(kindLine, 48, {720, 7920, 2880, 7920}), 5, 8, modeYX);
    b.Places(b.Rect(kindRectangle, 48, {5040, 5760, 7200, 7200}), 9, 11, modeFollowLeader);
    b.StepInst(10, 40, 6, 60.0, false, false, false, true);
    b.Finish();
}

void BuildLayouts(CKoDoc& doc) {
    Builder b(doc, 16);
    // Step 0: a Fill rectangle, rotated and skewed.
    CFormation* fill = b.Rect(kindRectangle, 0, {2880, 1440, 5040, 2880}, 180.0);
    fill->m_bFillPeople = true;
    fill->m_dRotation = 0.3;
    fill->m_dSkew = 0.1;
    b.Places(fill, 1, 16, modeFloat);

    // Step 10: a block of three rows spread; X-Y.
    CFormation* block = b.Rect(kindRectangle, 10, {1800, 3600, 5400, 5040});
    block->m_bBlock = 1;
    block->m_nRows = 3;
    b.Places(block, 1, 16, modeXY);

    // Step 20: a block not spread, turned; simple gate turn.
    CFormation* tight = b.Rect(kindRectangle, 20, {1800, 3600, 5400, 5040}, 110.0);
    tight->m_bBlock = 1;
    tight->m_nRows = 4;
    tight->m_bSpreadPeople = 0;
    tight->m_dRotation = 0.5;
    for (CPlace* p : b.Places(tight, 1, 16, modePivot)) p->m_bSimple = true;

    // Step 30: a rotated ellipse (Y-X); step 40: an arc (Float, waits); step 50: the arc
    // opened (Arc Expand); step 60: the arc skewed (Skew).
    CFormation* ellipse = b.Rect(kindEllipse, 30, {2160, 1080, 6480, 3960});
    ellipse->m_dRotation = 2.0;
    b.Places(ellipse, 1, 16, modeYX);
    CFormation* arc = b.Rect(kindArc, 40, {2160, 720, 6480, 4320});
    arc->m_dArcStart = 3.5;
    arc->m_dArcEnd = 5.9;
    for (CPlace* p : b.Places(arc, 1, 16, modeFloat)) {
        p->m_nWaitBefore = 1;
        p->m_nWaitAfter = 2;
    }
    CFormation* opened = b.Rect(kindArc, 50, {2160, 720, 6480, 4320});
    opened->m_dArcStart = 2.6;
    opened->m_dArcEnd = 6.2;
    for (CPlace* p : b.Places(opened, 1, 16, modeArcExpand)) p->m_bEndClockwise = true;
    CFormation* skewed = b.Rect(kindArc, 60, {2160, 720, 6480, 4320});
    skewed->m_dArcStart = 2.6;
    skewed->m_dArcEnd = 6.2;
    skewed->m_dSkew = -0.2;
    b.Places(skewed, 1, 16, modeSkew);

    // Step 70: a curve for 1-8 and a skewed closed polygon filled by 9-16; step 80: an open
    // polygon, not spread, rotated.
    b.Places(b.Poly(kindCurve, 70, {{1440, 2880}, {3240, 720}, {5400, 3960}, {7200, 1440}}), 1, 8,
             modeFloat);
    CFormation* star = b.Poly(kindClosedPolygon, 70,
                              {{4320, 5040}, {4680, 6120}, {5760, 6120}, {4860, 6840},
                               {5220, 7920}, {4320, 7200}, {3420, 7920}, {3780, 6840},
                               {2880, 6120}, {3960, 6120}},
                              160.0);
    star->m_bFillPeople = true;
    star->m_dSkew = 0.25;
    b.Places(star, 9, 16, modeFloat);
    CFormation* open = b.Poly(kindPolygon, 80, {{1440, 7200}, {2880, 6480}, {4320, 7200}, {5760, 6480}},
                              75.0);
    open->m_bSpreadPeople = 0;
    open->m_dRotation = 5.9;
    b.Places(open, 1, 16, modeFloat);
    b.Finish();
}

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makegolden DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    CKoDoc groups, layouts, generated;
    BuildGroups(groups);
    BuildLayouts(layouts);
    test::GenerateShow(generated, 2026, 28, 40, 8);
    generated.SetModifiedFlag(false);
    return groups.OnSaveDocument(dir + "/groups.sho") &&
                   layouts.OnSaveDocument(dir + "/layouts.sho") &&
                   generated.OnSaveDocument(dir + "/generated.sho")
               ? 0
               : 1;
}

}  // namespace
}  // namespace ko::tools

int main(int argc, char** argv) { return ko::tools::Run(argc, argv); }

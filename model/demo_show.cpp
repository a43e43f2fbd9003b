#include "model/demo_show.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/formation.h"
#include "model/geometry.h"
#include "model/person.h"
#include "platform/base/numbers.h"

namespace ko {

namespace {

// One picture of the show: its formation and how the band marches into it.
struct Picture {
    const char* name;
    std::function<CFormation*(int shift)> make;
    int mode;
    std::function<void(CPlace&, int member, int people)> settings;
};

CFormation* Rect(int kind, CRect rc) {
    CFormation* f = new CDrawRect(rc);
    f->m_nKind = kind;
    return f;
}

void Centre(CFormation* f) { f->m_ptPivot = f->m_rcPosition.CenterPoint(); }

std::vector<Picture> Pictures() {
    auto none = [](CPlace&, int, int) {};
    return {
        {"Opening line", [](int s) { return Rect(kindLine, {1440 + s, 1440, 7200 + s, 1440}); },
         modeFloat, none},
        {"Block", [](int s) {
             CFormation* f = Rect(kindRectangle, {3240 + s, 1080, 5400 + s, 2520});
             f->m_bBlock = 1;
             return f;
         },
         modeFloat,
         [](CPlace& p, int, int) {
             p.m_nWaitBefore = 2;
             p.m_nWaitAfter = 2;
         }},
        {"Block turned", [](int s) {
             CFormation* f = Rect(kindRectangle, {3240 + s, 1080, 5400 + s, 2520});
             f->m_bBlock = 1;
             Centre(f);
             f->m_dRotation = kPi / 2;
             return f;
         },
         modePivot, [](CPlace& p, int, int) { p.m_bClockwise = true; }},
        {"Circle", [](int s) {
             CFormation* f = Rect(kindEllipse, {2520 + s, 720, 6120 + s, 3600});
             Centre(f);
             return f;
         },
         modeFollowLeader, none},
        {"Circle gate", [](int s) {
             CFormation* f = Rect(kindEllipse, {2520 + s, 720, 6120 + s, 3600});
             Centre(f);
             f->m_dRotation = 0.02;  // below four degrees: a whole gate turn
             return f;
         },
         modePivot,
         [](CPlace& p, int, int) {
             p.m_bClockwise = true;
             p.m_bSimple = true;
         }},
        {"Field", [](int s) {
             CFormation* f = Rect(kindRectangle, {2880 + s, 1440, 5760 + s, 3240});
             f->m_bFillPeople = true;
             return f;
         },
         modeXY, none},
        {"Arc", [](int s) {
             CFormation* f = Rect(kindArc, {2160 + s, 720, 6480 + s, 4320});
             f->m_dArcStart = 3.5;
             f->m_dArcEnd = 5.9;
             return f;
         },
         modeYX, none},
        {"Arc opened", [](int s) {
             CFormation* f = Rect(kindArc, {2160 + s, 720, 6480 + s, 4320});
             f->m_dArcStart = 2.6;
             f->m_dArcEnd = 6.2;
             return f;
         },
         modeArcExpand, [](CPlace& p, int, int) { p.m_bEndClockwise = true; }},
        {"Zigzag", [](int s) {
             return NewPolyFormation(kindPolygon, {{1440 + s, 3240}, {2880 + s, 1440}, {4320 + s, 3240},
                                       {5760 + s, 1440}, {7200 + s, 3240}});
         },
         modeFloat,
         [](CPlace& p, int member, int people) {
             p.m_bFlex = true;
             p.m_bAnchor = member == people / 2;
         }},
        {"Zigzag skewed", [](int s) {
             CFormation* f = NewPolyFormation(kindPolygon, {{1440 + s, 3240}, {2880 + s, 1440}, {4320 + s, 3240},
                                                {5760 + s, 1440}, {7200 + s, 3240}});
             f->m_dSkew = 0.15;
             return f;
         },
         modeSkew, none},
        {"Wave", [](int s) {
             return NewPolyFormation(kindCurve, {{1440 + s, 2880}, {3240 + s, 720}, {5400 + s, 3960},
                                     {7200 + s, 1440}});
         },
         modeFloat, [](CPlace& p, int, int) { p.m_nWaitBefore = 4; }},
        {"Hexagon", [](int s) {
             return NewPolyFormation(kindClosedPolygon, {{5720 + s, 2340}, {5020 + s, 3552}, {3620 + s, 3552},
                                             {2920 + s, 2340}, {3620 + s, 1128}, {5020 + s, 1128}});
         },
         modeFollowLeader,
         [](CPlace& p, int member, int) {
             p.m_bReverse = true;
             p.m_bAnchor = member == 0;
         }},
        {"Closing line", [](int s) { return Rect(kindLine, {1440 + s, 3600, 7200 + s, 3600}); },
         modeFloat, none},
    };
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

void BuildDemoShow(CKoDoc& doc, const DemoShowOptions& options) {
    const int people = std::max(options.people, 1);
    const int spacing = std::max(options.spacing, 1);
    doc.m_strInfo[7] = "Demo show";
    doc.m_strInfo[4] = "Ko";

    AddBandMembers(doc, people);

    const std::vector<Picture> pictures = Pictures();
    const int count = std::max(options.steps / spacing + 1, 2);
    for (int i = 0; i < count; ++i) {
        // The opening picture once, then the others over and over, shifted by a step to the
        // right on every other round.
        const int round = i == 0 ? 0 : (i - 1) / (static_cast<int>(pictures.size()) - 1);
        const Picture& picture =
            i == 0 ? pictures[0] : pictures[1 + (i - 1) % (pictures.size() - 1)];
        const int shift = (round % 2) * 45;
        CFormation* f = picture.make(shift);
        const int step = i * spacing;
        doc.AddFormationAtStep(f, step);
        f->m_strName = picture.name;
        // People spaced along outlines; a Fill grid a little wider for a small band.
        f->m_dInterval = f->m_bFillPeople && people <= 100 ? 180.0 : 90.0;
        f->m_nRows = std::max(2, people / 8);
        f->RecalcOutline();
        for (int m = 0; m < people; ++m) {
            CPlace* place = doc.m_people[m]->AddPlace(nullptr, f, FALSE);
            if (!place || i == 0) continue;
            place->m_nMode = picture.mode;
            picture.settings(*place, m, people);
        }
        // A few members mark time in the closing line's approach with step instructions.
        if (std::string(picture.name) == "Closing line" && i > 0) {
            for (int m = 0; m < std::min(4, people); ++m) {
                CStepInst* si = doc.m_people[m]->AddStepInst(step - spacing + 4);
                si->m_nCount = step - spacing + 4;
                si->m_nSteps = 4;
                si->m_bTowardStands = m % 2 == 0;
                si->m_bLeft = m % 2 == 1;
                si->m_dStepSize = 45.0;
            }
        }
    }
    doc.RecalcLastStep();
    doc.InvalidateAllPositions();
    doc.SetModifiedFlag(false);
}

}  // namespace ko

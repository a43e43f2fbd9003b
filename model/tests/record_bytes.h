// Expected record bytes of formations, people, places and step instructions for tests, written
// field by field from the record tables (version 5, 1, 3 and 1), apart from the record code.
#pragma once

#include <string>
#include <vector>

#include "model/tests/bytes.h"

namespace ko::test {

// An x, y pair; records write it as two l values, or as one entry of the vertex list.
struct PointValue {
    int x, y;
};

// The stored fields of a formation record, with the values a new object has.
struct FormationFields {
    std::string name = "No name";
    std::string label;
    int kind = 3;
    int spread = 1, scaleToFit = 0, scaleToInterval = 0;
    // An id of -1 goes out through w, so it is stored as 0xFFFF and a loader reads it back as
    // 65535.
    int step = -1, endStep = 0, id = -1, absent = 0, people = 0, mirror = 0;
    int rect[4] = {0, 0, 0, 0};
    PointValue pivot{0, 0};
    double interval = 90.0, rotation = 0.0, arcStart = 0.0, arcEnd = 3.141592653589793;
    PointValue arcStartHandle{-999, -999}, arcEndHandle{-999, -999};
    double skew = 0.0;
    int reversed = 0, block = 0, rows = 4;
    uint32_t penStyle = 6;
    int penWidthX = 1, penWidthY = 1;
    uint32_t penColor = 0;
    uint32_t brushStyle = 1, brushColor = 0xC0C0C0;
    int brushHatch = 0;
    // The vertex count is written from vertices.size(), so the count and the pairs that follow
    // always agree. allocPoints is written separately and may be below or above that count.
    std::vector<PointValue> vertices;
    int allocPoints = 0;
    int point = 0, fill = 0, arrow = 0, curveWeight = 6;
};

// Writes version 5 and then every field in table order. It returns only the body of one record,
// with no list count or class tag in front; LoadOne and the stream tests add those.
inline Bytes FormationRecord(const FormationFields& f) {
    Bytes b;
    b.w(5).str(f.name).str(f.label).w(f.kind).w(f.spread).w(f.scaleToFit).w(f.scaleToInterval);
    b.w(f.step).w(f.endStep).w(f.id).w(f.absent).w(f.people).w(f.mirror);
    b.l(f.rect[0]).l(f.rect[1]).l(f.rect[2]).l(f.rect[3]).l(f.pivot.x).l(f.pivot.y);
    b.d(f.interval).d(f.rotation).d(f.arcStart).d(f.arcEnd);
    b.l(f.arcStartHandle.x).l(f.arcStartHandle.y).l(f.arcEndHandle.x).l(f.arcEndHandle.y);
    b.d(f.skew).w(f.reversed).w(f.block).w(f.rows);
    b.dw(f.penStyle).l(f.penWidthX).l(f.penWidthY).dw(f.penColor);
    b.dw(f.brushStyle).dw(f.brushColor).l(f.brushHatch);
    b.w(static_cast<uint32_t>(f.vertices.size())).w(f.allocPoints);
    for (const PointValue& p : f.vertices) b.l(p.x).l(p.y);
    // These four trailing words are read only from versions 2, 3, 4 and 5 in turn. Tests trim them
    // from the end to build older records.
    b.w(f.point).w(f.fill).w(f.arrow).w(f.curveWeight);
    return b;
}

struct PlaceFields {
    int step = 0, mode = 0, anchor = 0, reverse = 0, clockwise = 0, endClockwise = 0,
        beginClockwise = 0, formation = 0, slot = 0, waitBefore = 0, waitAfter = 0;
    PointValue pos{-999, -999};
    int flex = 0, simple = 0;
};

// Version 3: eleven w fields, then the position as an l pair, then flex and simple. Versions 2 and
// 1 drop these last two from the end.
inline Bytes PlaceRecord(const PlaceFields& p) {
    return Bytes()
        .w(3)
        .w(p.step)
        .w(p.mode)
        .w(p.anchor)
        .w(p.reverse)
        .w(p.clockwise)
        .w(p.endClockwise)
        .w(p.beginClockwise)
        .w(p.formation)
        .w(p.slot)
        .w(p.waitBefore)
        .w(p.waitAfter)
        .l(p.pos.x)
        .l(p.pos.y)
        .w(p.flex)
        .w(p.simple);
}

struct StepInstFields {
    int count = 0, toward = 0, away = 0, right = 0, left = 0, steps = 0;
    double stepSize = 0.0;
};

// Version 1, then the fields in the struct's order, right before left, with the step size last as
// a double.
inline Bytes StepInstRecord(const StepInstFields& s) {
    return Bytes().w(1).w(s.count).w(s.toward).w(s.away).w(s.right).w(s.left).w(s.steps).d(
        s.stepSize);
}

}  // namespace ko::test

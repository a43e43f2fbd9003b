// Polygon regions with the platform's pixel rule: the region is the set of integer points (pixels)
// the polygon covers. On each scan line y a polygon edge from (x1, y1) down to (x2, y2) stands at
// x = ceil(x1 + (y - y1) * (x2 - x1) / (y2 - y1)) for y1 <= y < y2 (bottom row excluded,
// horizontal edges ignored); a pixel x lies inside a span [xl, xr) when xl <= x < xr. So a point on
// a left or top edge is inside and one on a right or bottom edge outside: the rectangle polygon
// (0,0)-(360,0)-(360,180)-(0,180) holds x 0..359 and y 0..179. Fewer than three points give an
// empty region.
//
// The edges are kept in an edge table cut into bands between successive vertex rows; every band
// lists the edges that cross it, so a point test looks at those few edges only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/geometry.h"

namespace ko {

// Fill rules, numbered as the platform numbers them.
constexpr int ALTERNATE = 1;  // inside where an odd number of edges lie to the left
constexpr int WINDING = 2;    // inside where the edges to the left do not wind to zero

// What GetRgnBox says of the region.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

class CRgn {
public:
    // One run of inside pixels on a scan line: left <= x < right.
    struct Span {
        int left = 0;
        int right = 0;
        bool operator==(const Span&) const = default;
    };

    CRgn() = default;
    CRgn(const POINT* points, int count, int fillMode) { CreatePolygonRgn(points, count, fillMode); }
    CRgn(const std::vector<POINT>& points, int fillMode) { CreatePolygonRgn(points, fillMode); }

    // Makes the region of the closed polygon through the points (the last joins the first).
    // Fewer than three points, or a null array, give an empty region; an unknown fill mode gives an
    // empty region and false.
    bool CreatePolygonRgn(const POINT* points, int count, int fillMode);
    bool CreatePolygonRgn(const std::vector<POINT>& points, int fillMode) {
        return CreatePolygonRgn(points.data(), static_cast<int>(points.size()), fillMode);
    }
    void SetEmpty();

    int FillMode() const { return fillMode_; }

    bool PtInRegion(int x, int y) const;
    bool PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }

    // Whether any pixel of the rectangle (normalised first, right and bottom outside) is inside.
    bool RectInRegion(const RECT& rect) const;

    // The smallest rectangle holding every inside pixel (right and bottom one past them), or all
    // zeros; returns NULLREGION, SIMPLEREGION (the region is that rectangle) or COMPLEXREGION.
    int GetRgnBox(RECT* box) const;
    CRect GetRgnBox() const {
        CRect box;
        GetRgnBox(&box);
        return box;
    }
    bool IsEmpty() const { return GetRgnBox(nullptr) == NULLREGION; }
    // The box of the polygon's points (right and bottom one past them), which holds every inside
    // pixel without walking the rows; all zeros for a region of no edges.
    CRect GetPointsBox() const { return edges_.empty() ? CRect() : bounds_; }

    // The inside spans of scan line y, from the left, merged where they touch.
    void GetSpans(int y, std::vector<Span>& out) const;

private:
    struct Edge {
        int yTop = 0;     // first scan line
        int yBottom = 0;  // one past the last scan line
        int xTop = 0;
        int64_t dx = 0;   // xBottom - xTop
        int64_t dy = 0;   // yBottom - yTop, > 0
        int dir = 0;      // +1 drawn downward, -1 upward
        bool wide = false;  // (y - yTop) * dx may not fit in 64 bits

        int XAt(int y) const;
    };

    // The edges crossing scan line y: those of its band, or all when the bands were not built.
    template <class F> void ForEachEdgeAt(int y, F&& f) const;
    bool InsideAt(int x, int y) const;
    // The spans of row y, with `marks` as scratch space.
    void RowSpans(int y, std::vector<std::pair<int, int>>& marks, std::vector<Span>& out) const;

    int fillMode_ = WINDING;
    std::vector<Edge> edges_;
    CRect bounds_;  // the points' box, right and bottom exclusive; holds every inside pixel
    // Bands: rows bandY_[j] <= y < bandY_[j + 1] are crossed by edges bandEdges_[bandFirst_[j] ..
    // bandFirst_[j + 1]). Empty when the table would grow too large (damaged data): then every
    // query looks at all edges.
    std::vector<int> bandY_;
    std::vector<uint32_t> bandFirst_;
    std::vector<uint32_t> bandEdges_;
};

}  // namespace ko

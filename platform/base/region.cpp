#include "platform/base/region.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace ko {

namespace {

// Scan lines a box or rectangle query walks one by one. Shapes on the field are at most 8641 rows
// high; taller regions come only from damaged data, and their box and rectangle queries look at an
// even sample of this many rows so that they stay bounded.
constexpr int64_t kMaxScanRows = 1 << 16;

// Band-table entries kept at most; beyond this every point test walks all edges.
constexpr uint64_t kMaxBandEntries = 1u << 22;

// Edge crossings of one scan line: x and direction, sorted by x, turned into inside spans.
using Marks = std::vector<std::pair<int, int>>;

void MarksToSpans(Marks& marks, int fillMode, std::vector<CRgn::Span>& out) {
    out.clear();
    std::sort(marks.begin(), marks.end());
    int count = 0;
    int winding = 0;
    bool inside = false;
    int start = 0;
    for (size_t i = 0; i < marks.size();) {
        const int x = marks[i].first;
        for (; i < marks.size() && marks[i].first == x; ++i) {
            ++count;
            winding += marks[i].second;
        }
        const bool now = fillMode == ALTERNATE ? (count & 1) != 0 : winding != 0;
        if (now && !inside) start = x;
        if (!now && inside) out.push_back({start, x});
        inside = now;
    }
    // A closed polygon crosses every scan line an even number of times with a net winding of 0,
    // so the last mark always closes the last span.
}

}  // namespace

int CRgn::Edge::XAt(int y) const {
    const int64_t off = static_cast<int64_t>(y) - yTop;
    int64_t q;
    if (!wide) {
        const int64_t num = off * dx;
        q = num / dy;
        if (num % dy > 0) ++q;  // ceiling: C++ division truncates toward zero
    } else {
        const __int128 num = static_cast<__int128>(off) * dx;
        __int128 q128 = num / dy;
        if (num % dy > 0) ++q128;
        q = static_cast<int64_t>(q128);
    }
    // The crossing lies between the edge's two ends, both ints.
    return static_cast<int>(xTop + q);
}

void CRgn::SetEmpty() {
    edges_.clear();
    bounds_.SetRectEmpty();
    bandY_.clear();
    bandFirst_.clear();
    bandEdges_.clear();
}

bool CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    SetEmpty();
    fillMode_ = fillMode == ALTERNATE ? ALTERNATE : WINDING;
    if (fillMode != ALTERNATE && fillMode != WINDING) return false;
    if (points == nullptr || count < 3) return true;

    edges_.reserve(static_cast<size_t>(count));
    int minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        minX = std::min(minX, a.x);
        maxX = std::max(maxX, a.x);
        minY = std::min(minY, a.y);
        maxY = std::max(maxY, a.y);
        if (a.y == b.y) continue;  // horizontal edges add no crossings
        const POINT& top = a.y < b.y ? a : b;
        const POINT& bottom = a.y < b.y ? b : a;
        Edge e;
        e.yTop = top.y;
        e.yBottom = bottom.y;
        e.xTop = top.x;
        e.dx = static_cast<int64_t>(bottom.x) - top.x;
        e.dy = static_cast<int64_t>(bottom.y) - top.y;
        e.dir = a.y < b.y ? 1 : -1;
        constexpr int64_t kNarrow = int64_t{1} << 31;
        e.wide = e.dy >= kNarrow || e.dx >= kNarrow || e.dx <= -kNarrow;
        edges_.push_back(e);
    }
    if (edges_.empty()) return true;
    bounds_.SetRect(minX, minY, maxX, maxY);

    // Band table: the rows between successive edge ends, each with the edges crossing it.
    bandY_.reserve(2 * edges_.size());
    for (const Edge& e : edges_) {
        bandY_.push_back(e.yTop);
        bandY_.push_back(e.yBottom);
    }
    std::sort(bandY_.begin(), bandY_.end());
    bandY_.erase(std::unique(bandY_.begin(), bandY_.end()), bandY_.end());
    const size_t bands = bandY_.size() - 1;
    auto bandOf = [&](int y) {
        return static_cast<size_t>(std::lower_bound(bandY_.begin(), bandY_.end(), y) - bandY_.begin());
    };
    // Scratch kept from one region to the next: regions are made in runs.
    thread_local std::vector<uint64_t> counts;
    thread_local std::vector<uint32_t> fill;
    counts.assign(bands + 1, 0);
    uint64_t total = 0;
    for (const Edge& e : edges_) {
        const size_t first = bandOf(e.yTop), last = bandOf(e.yBottom);
        for (size_t j = first; j < last; ++j) ++counts[j];
        total += last - first;
        if (total > kMaxBandEntries) {
            bandY_.clear();
            return true;
        }
    }
    bandFirst_.assign(bands + 1, 0);
    for (size_t j = 0; j < bands; ++j)
        bandFirst_[j + 1] = bandFirst_[j] + static_cast<uint32_t>(counts[j]);
    bandEdges_.resize(bandFirst_[bands]);
    fill.assign(bandFirst_.begin(), bandFirst_.end() - 1);
    for (uint32_t i = 0; i < edges_.size(); ++i) {
        const size_t first = bandOf(edges_[i].yTop), last = bandOf(edges_[i].yBottom);
        for (size_t j = first; j < last; ++j) bandEdges_[fill[j]++] = i;
    }
    return true;
}

template <class F>
void CRgn::ForEachEdgeAt(int y, F&& f) const {
    if (!bandY_.empty()) {
        const auto it = std::upper_bound(bandY_.begin(), bandY_.end(), y);
        if (it == bandY_.begin() || it == bandY_.end()) return;
        const size_t j = static_cast<size_t>(it - bandY_.begin()) - 1;
        for (uint32_t k = bandFirst_[j]; k < bandFirst_[j + 1]; ++k) f(edges_[bandEdges_[k]]);
        return;
    }
    for (const Edge& e : edges_)
        if (e.yTop <= y && y < e.yBottom) f(e);
}

bool CRgn::InsideAt(int x, int y) const {
    int count = 0;
    int winding = 0;
    ForEachEdgeAt(y, [&](const Edge& e) {
        if (e.XAt(y) <= x) {
            ++count;
            winding += e.dir;
        }
    });
    return fillMode_ == ALTERNATE ? (count & 1) != 0 : winding != 0;
}

bool CRgn::PtInRegion(int x, int y) const {
    if (edges_.empty() || !bounds_.PtInRect({x, y})) return false;
    return InsideAt(x, y);
}

void CRgn::RowSpans(int y, std::vector<std::pair<int, int>>& marks, std::vector<Span>& out) const {
    marks.clear();
    ForEachEdgeAt(y, [&](const Edge& e) { marks.emplace_back(e.XAt(y), e.dir); });
    MarksToSpans(marks, fillMode_, out);
}

void CRgn::GetSpans(int y, std::vector<Span>& out) const {
    thread_local Marks marks;  // callers walk row after row
    RowSpans(y, marks, out);
}

namespace {

// The rows a query over [top, bottom) looks at: all, or an even sample of kMaxScanRows of them.
template <class F>
bool AnyRow(int top, int bottom, F&& f) {
    const int64_t rows = static_cast<int64_t>(bottom) - top;
    if (rows <= kMaxScanRows) {
        for (int y = top; y < bottom; ++y)
            if (f(y)) return true;
        return false;
    }
    for (int64_t i = 0; i < kMaxScanRows; ++i)
        if (f(static_cast<int>(top + i * (rows - 1) / (kMaxScanRows - 1)))) return true;
    return false;
}

}  // namespace

bool CRgn::RectInRegion(const RECT& rect) const {
    if (edges_.empty()) return false;
    CRect r;
    if (!r.IntersectRect(rect.Normalized(), bounds_)) return false;
    Marks marks;
    std::vector<Span> spans;
    return AnyRow(r.top, r.bottom, [&](int y) {
        RowSpans(y, marks, spans);
        for (const Span& s : spans)
            if (s.left < r.right && s.right > r.left) return true;
        return false;
    });
}

int CRgn::GetRgnBox(RECT* box) const {
    CRect result;
    int kind = NULLREGION;
    if (!edges_.empty() && !bounds_.IsRectEmpty()) {
        if (static_cast<int64_t>(bounds_.bottom) - bounds_.top > kMaxScanRows) {
            // Too tall to walk: the points' box, which holds every inside pixel.
            result = bounds_;
            kind = COMPLEXREGION;
        } else {
            Marks marks;
            std::vector<Span> spans;
            bool any = false, simple = true;
            Span first;
            int lastRow = 0;
            for (int y = bounds_.top; y < bounds_.bottom; ++y) {
                RowSpans(y, marks, spans);
                if (spans.empty()) continue;
                if (!any) {
                    any = true;
                    first = spans.front();
                    result.SetRect(spans.front().left, y, spans.back().right, y + 1);
                } else {
                    if (spans.size() != 1 || !(spans.front() == first) || y != lastRow + 1)
                        simple = false;
                    result.left = std::min(result.left, spans.front().left);
                    result.right = std::max(result.right, spans.back().right);
                    result.bottom = y + 1;
                }
                if (spans.size() != 1) simple = false;
                lastRow = y;
            }
            if (any) kind = simple ? SIMPLEREGION : COMPLEXREGION;
        }
    }
    if (box != nullptr) *box = result;
    return kind;
}

}  // namespace ko

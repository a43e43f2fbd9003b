// Drawing band members: markers, letters, march letters, step sizes, trails, ID labels, and the
// standing figures, flags and pictures of the 3-D view.
#include <algorithm>
#include <vector>

#include "model/document.h"
#include "model/draw_support.h"
#include "model/person.h"
#include "platform/base/numbers.h"
#include "platform/base/region.h"

namespace ko {

namespace {

// The marker rectangle; one without a position (negative left or top) sits in the field's top
// left corner, 2 x the marker size across.
CRect MarkerRect(const CPerson& p, int shapeSize) {
    // Each axis is checked separately, so a marker with only a negative left keeps its own top and
    // bottom. For example, with shapeSize 6, a rectangle (-1, 50, 4, 80) becomes (0, 50, 12, 80).
    CRect r = p.m_rcPosition;
    if (r.left < 0) {
        r.left = 0;
        r.right = 2 * shapeSize;
    }
    if (r.top < 0) {
        r.top = 0;
        r.bottom = 2 * shapeSize;
    }
    return r;
}

// Text centred in the rectangle.
void DrawCentredText(DrawContext* dc, const CRect& r, const std::string& text) {
    // The two halves are truncated separately. For example, a box 0..10 wide and text 5 wide gives
    // x = 5 - 2 = 3.
    const CSize ext = dc->GetTextExtent(text);
    dc->TextOut(r.left + (r.right - r.left) / 2 - ext.cx / 2,
                r.top + (r.bottom - r.top) / 2 - ext.cy / 2, text);
}

// Returns null only for Arc Expand, which the caller spells out as "A" and two signs. Pivot gives
// "P" when clockwise and "V" otherwise. Any other unknown mode shows "?".
const char* ModeLetter(CPlace& place) {
    switch (place.m_nMode) {
        case modeFloat: return "F";
        case modeFollowLeader:
            // The leader the march is computed with, as the drill sheet names it.
            if (CPerson::IsFollowLeader(place)) return "T";
            return place.m_bReverse ? "R" : "L";
        case modePivot: return place.m_bClockwise ? "P" : "V";
        case modeXY: return "X";
        case modeYX: return "Y";
        case modeArcExpand: return nullptr;  // with its two direction signs
        case modeSkew: return "S";
        default: return "?";
    }
}

// A label touches a marker when the two share an area; touching edges do not count.
bool Touches(const CRect& label, const CRect& marker) {
    CRect overlap;
    return overlap.IntersectRect(label, marker);
}

}  // namespace

// Absent people are left out. Markers are normalized so left <= right and sorted by left edge. The
// widest one's width is kept so Blocks can bound where its search starts.
CMarkerIndex::CMarkerIndex(const std::vector<std::unique_ptr<CPerson>>& people, int shapeSize) {
    m_entries.reserve(people.size());
    for (const auto& p : people) {
        if (p->m_bAbsent) continue;
        const CRect marker = MarkerRect(*p, shapeSize).Normalized();
        m_entries.push_back({marker, p.get()});
        m_nMaxWidth = std::max(m_nMaxWidth, marker.Width());
    }
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.marker.left < b.marker.left; });
}

// A marker whose left is at or before rect.left - m_nMaxWidth ends at or before rect.left, so it
// can only touch the edge. For example, with rect.left 100 and widest 20, markers starting at 80
// or less are skipped by the bisection. The sort order ends the scan at the first marker starting
// at or after rect.right. The 64-bit subtraction cannot overflow. The label's own marker never
// blocks it.
bool CMarkerIndex::Blocks(const CRect& rect, const CPerson* self) const {
    // A marker shares an area with the rectangle only when it starts left of the rectangle's
    // right edge and no further left than the widest marker reaches.
    const long long from = static_cast<long long>(rect.left) - m_nMaxWidth;
    auto it = std::upper_bound(m_entries.begin(), m_entries.end(), from,
                               [](long long x, const Entry& e) { return x < e.marker.left; });
    for (; it != m_entries.end() && it->marker.left < rect.right; ++it)
        if (it->person != self && Touches(rect, it->marker)) return true;
    return false;
}

// With no document the current step counts as 0. The text is the wait before, the mode letter,
// then the wait after. For example, wait before 2, Follow Leader reversed and no wait after gives
// "2R". An Arc Expand beginning clockwise and ending counter-clockwise gives "A+-". When no later
// place exists the text is "?".
std::string CPerson::MarchModeText() const {
    const int current = m_pDocument ? m_pDocument->m_nCurrentStep : 0;
    // The first place whose step is at least current + 1 (and at least 1).
    CPlace* place = nullptr;
    for (const auto& p : m_places)
        if (p->m_nStep >= current + 1 && p->m_nStep >= 1) {
            place = p.get();
            break;
        }
    if (!place) return "?";
    std::string text;
    if (place->m_nWaitBefore != 0) text += IntToStr(place->m_nWaitBefore);
    if (const char* letter = ModeLetter(*place)) {
        text += letter;
    } else {
        text += "A";
        text += place->m_bBeginClockwise ? "+" : "-";
        text += place->m_bEndClockwise ? "+" : "-";
    }
    if (place->m_nWaitAfter != 0) text += IntToStr(place->m_nWaitAfter);
    return text;
}

// Only the given rectangle is normalized; the member's own position is compared as stored.
BOOL CPerson::IntersectsRect(const CRect& rect) const {
    CRect out;
    return out.IntersectRect(rect.Normalized(), m_rcPosition) ? TRUE : FALSE;
}

// A null region intersects nothing.
BOOL CPerson::IntersectsRgn(const CRgn* rgn) const {
    return rgn && rgn->RectInRegion(m_rcPosition) ? TRUE : FALSE;
}

// Lines are drawn from the newest held step back to the step of the last place at or before the
// previous step. For example, with current 10, that place at step 6, cache starting at 0 and 20
// steps held, the segments 10-9 down to 7-6 are drawn. A segment is skipped when either end has no
// position.
void CPerson::DrawTrail(DrawContext* dc, IFieldView*) {
    const CKoDocShow& s = DrawSettings(m_pDocument);
    if (!s.m_bSaveStepsToMemory) return;
    const int current = s.m_nCurrentStep;
    const CPlace* start = GetPlaceAtOrBefore(current - 1);
    const int first = start ? start->m_nStep : 0;
    // Only the steps held can be drawn: those before are not cached.
    const int held = std::min<int>(m_nCachedSteps, m_nCacheFirst + static_cast<int>(m_stepCache.size()));
    for (int i = std::min(current, held - 1); i > first && i >= 1 && i > m_nCacheFirst; --i) {
        const CPoint a = CachedStep(i), b = CachedStep(i - 1);
        if (a.x == kNoPosition || a.y == kNoPosition || b.x == kNoPosition || b.y == kNoPosition)
            continue;
        dc->MoveTo(a);
        dc->LineTo(b);
    }
}

// The text is either the slot at the current step (a blank when there is no place) or the ID
// number.
void CPerson::DrawLabel(DrawContext* dc, IFieldView* view, const CMarkerIndex* markers) {
    const CKoDocShow& s = DrawSettings(m_pDocument);
    std::string text;
    if (s.m_bIdAsIndex) {
        const CPlace* place = GetPlace(s.m_nCurrentStep);
        text = place ? IntToStr(place->m_nSlot) : " ";
    } else {
        text = IntToStr(m_nIdNumber);
    }
    const CSize ext = dc->GetTextExtent(text);
    const CRect marker = MarkerRect(*this, s.m_nShapeSize).Normalized();
    // The text's box is first centred on the normalized marker.
    CRect centred(marker.left + (marker.Width() - ext.cx) / 2,
                  marker.top + (marker.Height() - ext.cy) / 2, 0, 0);
    centred.right = centred.left + ext.cx;
    centred.bottom = centred.top + ext.cy;

    // The first side, from the preferred one round, where the text touches no other marker.
    CRect place = centred;
    // Side 0 is right, 1 left, 2 above, 3 below. Negative settings wrap, so -1 becomes 3.
    const int preferred = ((s.m_nLabelSide % 4) + 4) % 4;
    for (int k = 0; k < 4; ++k) {
        CRect moved = centred;
        switch ((preferred + k) % 4) {
            // The shift is half the marker plus half the text, which puts the text just beside the
            // marker. For example, with marker width 20 and text width 10, the centred left
            // (marker.left + 5) moves by 15 to marker.right.
            case 0: moved.OffsetRect((marker.Width() + ext.cx) / 2, 0); break;
            case 1: moved.OffsetRect(-(marker.Width() + ext.cx) / 2, 0); break;
            case 2: moved.OffsetRect(0, -(marker.Height() + ext.cy) / 2); break;
            default: moved.OffsetRect(0, (marker.Height() + ext.cy) / 2); break;
        }
        bool blocked = false;
        // A marker index is used when given; otherwise every present person in the document is
        // tested. With neither, the preferred side always wins.
        if (markers) {
            blocked = markers->Blocks(moved, this);
        } else if (m_pDocument) {
            for (const auto& other : m_pDocument->m_people) {
                if (other.get() == this || other->m_bAbsent) continue;
                if (Touches(moved, MarkerRect(*other, s.m_nShapeSize).Normalized())) {
                    blocked = true;
                    break;
                }
            }
        }
        if (!blocked) {
            place = moved;
            break;
        }
    }
    // When every side is blocked, the text stays centred on the marker.
    const CPoint at = Project(place.TopLeft(), view);
    dc->TextOut(at.x, at.y, text);
}

void CPerson::DrawOnField(DrawContext* dc, IFieldView* view, const CMarkerIndex* markers,
                          const CRect* into) {
    if (!dc || m_bAbsent) return;
    const CKoDocShow& s = DrawSettings(m_pDocument);
    // A caller-given rectangle replaces the member's own marker.
    const CRect marker = into ? *into : MarkerRect(*this, s.m_nShapeSize);
    const bool threeD = Is3D(view);
    const BrushSpec brush = BrushOf(m_logbrush);
    PenSpec pen = PenOf(m_logpen);
    // Printing without colour draws in a solid pen of colour 0.
    if (dc->IsPrinting() && !s.m_bPrintColor) pen = SolidPen(0);
    if (threeD && s.m_bOutlineFill3D) pen.color = m_logbrush.lbColor;
    // With an invalid pen or brush nothing is drawn, the ID label included.
    if (!IsValidPen(pen) || !IsValidBrush(brush)) return;
    PenScope penScope(*dc, pen);
    BrushScope brushScope(*dc, brush);
    const bool filled = m_logbrush.lbStyle != BS_HOLLOW;
    // Letters take the fill colour only for a filled marker with letter fill on; otherwise they
    // take the pen colour.
    const COLORREF textColor = filled && s.m_bLetterFill ? m_logbrush.lbColor : pen.color;

    if (!threeD) {
        // The trail is drawn first so the marker lies over it.
        if (view && s.m_bShowPaths) DrawTrail(dc, view);
        std::string text;
        bool asText = false;
        // March modes win over step sizes, and step sizes over the member's label. Any of them
        // replaces the shape.
        if (view && s.m_bShowMarchModes) {
            text = MarchModeText();
            asText = true;
        } else if (view && s.m_bShowStepSizes) {
            // The step size is computed for the text only: the member stays where it is.
            const CPoint pos = m_ptPos;
            const CRect rc = m_rcPosition;
            text = FormatFixed(GetStepSize(s.m_nCurrentStep + 1), 0);
            m_ptPos = pos;
            m_rcPosition = rc;
            asText = true;
        } else if (!m_strLabel.empty()) {
            text = m_strLabel;
            asText = true;
        }
        if (asText) {
            FontScope font(*dc, view ? view->PeopleFont() : nullptr);
            TextColorScope color(*dc, textColor);
            DrawCentredText(dc, marker, text);
        } else {
            // An unknown kind draws no shape.
            switch (m_nKind) {
                case kindSquare: dc->Rectangle(marker); break;
                case kindCircle: dc->Ellipse(marker); break;
                case kindCross:
                    dc->MoveTo(marker.left, marker.top);
                    dc->LineTo(marker.right, marker.bottom);
                    dc->MoveTo(marker.left, marker.bottom);
                    dc->LineTo(marker.right, marker.top);
                    break;
                case kindFlag: {
                    // The flag is a triangle with its right angle at the bottom left.
                    const CPoint tri[3] = {{marker.left, marker.top},
                                           {marker.right, marker.bottom},
                                           {marker.left, marker.bottom}};
                    dc->Polygon(tri, 3);
                    break;
                }
                default: break;
            }
        }
    } else {
        CPoint figure[4];
        const CPoint a = view->ProjectPoint({marker.right, marker.bottom});
        const CPoint b = view->ProjectPoint({marker.left, marker.bottom});
        int h = 0;
        // The projected width of the marker's bottom edge sets the figure's scale.
        const int pw = a.x - b.x;
        if (s.m_b3DHeightOption) {
            const int mw = marker.right - marker.left;
            // The height is scaled like the width. For example, a marker 20 wide projected to 10
            // with height 60 stands 30 high. A zero-width marker has no height.
            h = mw != 0 ? TruncToInt(double(pw) / mw * m_nHeight) : 0;
            if (h == INT32_MIN) h = 0;
            figure[0] = b;
            figure[1] = a;
            figure[2] = {a.x, a.y - h};
            figure[3] = {b.x, b.y - h};
        } else {
            // Without the height option the figure is the projected ground rectangle of the
            // marker.
            figure[0] = view->ProjectPoint(marker.TopLeft());
            figure[1] = view->ProjectPoint({marker.right, marker.top});
            figure[2] = a;
            figure[3] = b;
        }
        // The bounding box of the four corners is where a people picture is stretched.
        CRect box(figure[0], figure[0]);
        for (const CPoint& p : figure) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
        if (m_pDocument && m_pDocument->UseBitmaps()) {
            // 0xFF00FF is the transparency key, so those pixels are left out.
            m_pDocument->DrawPeopleBitmap(m_nGroup, dc, box.left, box.top, box.Width(),
                                          box.Height(), 0xFF00FF);
        } else if (s.m_bFill3D) {
            dc->Polygon(figure, 4);
        } else {
            // Starting at the last corner closes the outline.
            dc->MoveTo(figure[3]);
            for (const CPoint& p : figure) dc->LineTo(p);
        }
        if (s.m_b3DHeightOption && EffectiveGroup(m_nGroup) == groupFlags && s.m_bShowFlags) {
            const CPoint t = figure[2];
            // The flag hangs from the figure's top right corner: a pole 4 widths high with a cloth
            // from 2 to 4 widths up and 3 widths out, notched at 2.25. For example, with pw 4 the
            // cloth reaches x + 12 and y - 16, and the notch is at (x + 9, y - 12).
            const int x3 = TruncToInt(t.x + 2.25 * pw);
            const CPoint flag[6] = {t,
                                    {t.x, t.y - 4 * pw},
                                    {t.x + 3 * pw, t.y - 4 * pw},
                                    {x3, t.y - 3 * pw},
                                    {TruncToInt(x3 + 0.75 * pw), t.y - 2 * pw},
                                    {t.x, t.y - 2 * pw}};
            BrushScope flagBrush(*dc, SolidBrush(s.m_crFlag));
            dc->Polygon(flag, 6);
        }
    }
    // The label is drawn last, over the marker, and only when there is a view.
    if (view && s.m_bShowIds) DrawLabel(dc, view, markers);
}

void CPerson::DrawTracker(DrawContext* dc, int state) {
    // Only states 1 and 2 draw.
    if (!dc || (state != 1 && state != 2)) return;
    const int half = DrawSettings(m_pDocument).m_nShapeSize;
    for (int h = 1; h <= GetHandleCount(); ++h) {
        const CPoint p = GetHandle(h);
        // Each handle (numbered from 1) gets a square reaching the marker size on each side.
        // Inverting the same squares again restores the pixels.
        dc->InvertRect(CRect(p.x - half, p.y - half, p.x + half, p.y + half));
    }
}

}  // namespace ko

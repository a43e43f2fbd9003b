/*
 * Paints the field for the screen and for printed pages. OnDraw sizes the field and title
 * rectangles from the document, moves the document to the page's step when printing, then saves
 * the screen mapping or rescales the origin from it. It then fills the background and calls
 * DrawField for lines, yard numbers and hash marks, and DrawGrid for snap dots. It ends with the
 * title block and the show itself. FieldPaintState carries the rectangles, 3-D flag, fonts and
 * saved mapping between screen paints and print passes. The print helpers turn the print mode into
 * a page count and a step for each page.
 */
#include "fieldview/field_draw.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/base/numbers.h"

namespace ko {

namespace {

// 360 units are 5 yards, so one yard is 72 units and one step of 8-to-5 is 45; the 1-step offsets
// below are multiples of 45.
constexpr int kYard5 = 360;  // one 8-step line to the next (5 yards)

// A file-borne size in field units: truncated and kept on the field.
int FieldExtent(double value) { return std::clamp(TruncToInt(value), 0, 8640); }

// Printing without colour draws black lines on a white field.
bool BlackAndWhite(const DrawContext& dc, const CKoDoc& doc) {
    return dc.IsPrinting() && !doc.m_bPrintColor;
}

// A usable snap distance, or 0.
double SnapDistance(const CKoDoc& doc) {
    // NaN, infinity and anything below 1 give 0, so callers treat 0 as no grid and never divide by
    // a fraction.
    const double s = doc.m_dSnapDistance;
    return std::isfinite(s) && s >= 1.0 ? s : 0.0;
}

// Draws the lines of a field; in 3-D every end point goes through the view's projection.
class FieldLines {
public:
    // 3-D drawing also needs a view, since the projection goes through it; without one the lines
    // are drawn flat.
    FieldLines(DrawContext& dc, const FieldPaintState& state)
        : m_dc(dc), m_state(state), m_threeD(state.m_b3DMode && state.m_pView) {}

    CPoint P(CPoint p) const { return m_threeD ? m_state.m_pView->ProjectPoint(p) : p; }
    void Line(CPoint a, CPoint b) {
        m_dc.MoveTo(P(a));
        m_dc.LineTo(P(b));
    }
    void Horizontal(int y) { Line({m_state.m_rcField.left, y}, {m_state.m_rcField.right, y}); }
    void Vertical(int x) { Line({x, m_state.m_rcField.top}, {x, m_state.m_rcField.bottom}); }

private:
    DrawContext& m_dc;
    const FieldPaintState& m_state;
    bool m_threeD;
};

}  // namespace

// The width is clamped to 0..8640, then the field is shifted so that its centre sits at x 4320. A
// width of 7200 gives 720..7920 with no shift, and 8640 gives 0..8640. The title box is 720 tall,
// 360 below the field.
void RecalcFieldRect(const CKoDoc& doc, CRect& field, CRect& title) {
    field = CRect(720, 360, 720 + FieldExtent(doc.m_dFieldWidth),
                  360 + FieldExtent(doc.m_dFieldHeight));
    field.OffsetRect((720 - field.right + 7200) / 2, 0);
    title = CRect(720, field.bottom + 360, 7920, field.bottom + 1080);
}

// The horizontal origin is chosen so that a dot falls on the centre line. A width of 7200 and a
// snap of 70 give halfW 3600, 3600/70 truncated to 51, 51*70 = 3570, so ox is 30 and dot 51 sits
// at left + 3600. oy is 0 unless the field is centred horizontally.
CPoint GetGridOrigin(const CKoDoc& doc, const CRect& field) {
    const double s = SnapDistance(doc);
    if (s == 0.0) return {0, 0};
    const int halfW = (field.right - field.left) / 2;
    const int halfH = (field.bottom - field.top) / 2;
    const int ox = TruncToInt(halfW - TruncToInt(halfW / s) * s);
    const int oy = doc.m_bCenterHorizontal ? TruncToInt(halfH - TruncToInt(halfH / s) * s) : 0;
    return {ox, oy};
}

void DrawGrid(DrawContext& dc, const CKoDoc& doc, const CRect& field, const CRect& clip) {
    const double s = SnapDistance(doc);
    // Snap distances of 12 or less draw no dots.
    if (!(s > 12.0)) return;
    const CPoint o = GetGridOrigin(doc, field);
    // The grid's lines are found in double: a damaged show's grid size may lie beyond int.
    const double left = static_cast<double>(field.left) + o.x;
    const double top = static_cast<double>(field.top) + o.y;
    // Both loops end at the first line past the field or the clip box. Columns at or left of the
    // clip's left edge are skipped.
    for (int i = 0;; ++i) {
        const double fx = left + std::trunc(i * s);
        if (fx >= field.right || fx > clip.right) break;
        const int x = static_cast<int>(fx);
        if (x <= clip.left) continue;
        for (int j = 0;; ++j) {
            const double fy = top + std::trunc(j * s);
            if (fy >= field.bottom || fy > clip.bottom) break;
            const int y = static_cast<int>(fy);
            if (y > clip.top) dc.SetPixel(x, y, doc.m_crLines8);
        }
    }
}

void DrawField(DrawContext& dc, const CKoDoc& doc, const FieldPaintState& state,
               const CRect& clip) {
    const CRect& f = state.m_rcField;
    const int cx = (f.right - f.left) / 2 + f.left;
    const int cy = (f.bottom - f.top) / 2 + f.top;
    const bool threeD = state.m_b3DMode;
    const bool printing = dc.IsPrinting();
    const bool bw = BlackAndWhite(dc, doc);
    auto line = [&](COLORREF c) { return bw ? COLORREF(0) : c; };
    auto style = [](int dotted) { return dotted ? PS_DOT : PS_SOLID; };
    // The bold 8-step width of 20 applies only when flat; the hash and field-gap pens share it.
    const int wide = threeD ? 1 : (doc.m_bBold8 ? 20 : 1);
    const PenSpec pen8{style(doc.m_bDotted8), wide, line(doc.m_crLines8)};
    const PenSpec pen4{style(doc.m_bDotted4), 1, line(doc.m_crLines4)};
    const PenSpec pen2{style(doc.m_bDotted2), 1, line(doc.m_crLines2)};
    const PenSpec pen1{style(doc.m_bDotted1), 1, line(doc.m_crLines1)};
    const PenSpec penHash{PS_SOLID, wide, line(doc.m_crHash)};
    // In black and white the gap pen is white, so the break around a hash mark matches the page.
    const PenSpec penField{PS_SOLID, wide, bw ? RGB(255, 255, 255) : doc.m_crField};

    FieldLines lines(dc, state);
    // The old pen is put back at the end of the function.
    const PenSpec oldPen = dc.SelectPen(pen8);
    FontScope yardFont(dc, state.m_pYardFont);

    // 1. The outline, where no border frames the field.
    if (threeD || printing) {
        lines.Line(f.TopLeft(), {f.right, f.top});
        lines.Line({f.right, f.top}, f.BottomRight());
        lines.Line(f.BottomRight(), {f.left, f.bottom});
        lines.Line({f.left, f.bottom}, f.TopLeft());
    }

    // 3. Horizontal lines.
    auto inside = [&](int y) { return f.top < y && y < f.bottom; };
    // Lines at cy + sign * offset for the offsets the generator gives, downward then upward,
    // each pass ending at the first line outside the field; the middle row is drawn once.
    auto centred = [&](auto offsets) {
        for (int sign : {1, -1})
            for (int off : offsets) {
                if (sign < 0 && off == 0) continue;
                const int y = cy + sign * off;
                // The offsets ascend, so the first line outside the field ends that direction's
                // pass.
                if (!inside(y)) break;
                lines.Horizontal(y);
            }
    };
    // b < blocks in effect. Each 360 block gives offsets at b*360 plus each k, so the 8-step
    // positions themselves (multiples of 360) are never repeated. Block 1 of ones gives 405 to
    // 675.
    auto withinBlocks = [](int blocks, std::initializer_list<int> ks) {
        std::vector<int> out;
        for (int b = 0; kYard5 * b < blocks * kYard5; ++b)
            for (int k : ks) out.push_back(kYard5 * b + k);
        return out;
    };
    // Twenty blocks reach 7200 units from the centre each way vertically; the verticals below use
    // 40.
    const std::vector<int> ones = withinBlocks(20, {45, 90, 135, 180, 225, 270, 315});
    const std::vector<int> twos = withinBlocks(20, {90, 180, 270});
    std::vector<int> eights, fours;
    for (int i = 0; i < 40; ++i) eights.push_back(kYard5 * i);
    for (int i = 0; i < 20; ++i) fours.push_back(180 + kYard5 * i);
    // On the screen the 4-step lines skip what lies before the clip box in their direction and
    // stop past it.
    auto fourBeforeClip = [&](int y, int sign) {
        // Printing draws every 4-step line; the screen limits them to the clip box.
        return !printing && (sign > 0 ? y < clip.top : y > clip.bottom);
    };
    auto fourPastClip = [&](int y, int sign) {
        return !printing && (sign > 0 ? y > clip.bottom : y < clip.top);
    };

    // Centred lines mirror around cy. Otherwise lines run down from the top edge, with the 8-step
    // rows taken from m_yardOffsets[1..39].
    if (doc.m_bCenterHorizontal) {
        if (doc.m_bHorizontal8) centred(eights);
        if (!threeD) {
            dc.SelectPen(pen1);
            if (doc.m_bHorizontal1) centred(ones);
            dc.SelectPen(pen2);
            if (doc.m_bHorizontal2) centred(twos);
            dc.SelectPen(pen4);
            if (doc.m_bHorizontal4)
                for (int sign : {1, -1})
                    for (int off : fours) {
                        const int y = cy + sign * off;
                        if (!inside(y) || fourPastClip(y, sign)) break;
                        if (!fourBeforeClip(y, sign)) lines.Horizontal(y);
                    }
        }
    } else {
        if (doc.m_bHorizontal8)
            for (int i = 1; i < 40; ++i) {
                const int y = f.top + state.m_yardOffsets[i];
                // Unlike the other rows, a line lying on the bottom edge is still drawn here.
                if (y > f.bottom) break;
                lines.Horizontal(y);
            }
        if (!threeD) {
            auto fromTop = [&](const std::vector<int>& offsets, bool four) {
                for (int off : offsets) {
                    const int y = f.top + off;
                    if (y >= f.bottom) break;
                    if (four && fourPastClip(y, 1)) break;
                    if (four && fourBeforeClip(y, 1)) continue;
                    lines.Horizontal(y);
                }
            };
            dc.SelectPen(pen1);
            if (doc.m_bHorizontal1) fromTop(ones, false);
            dc.SelectPen(pen2);
            if (doc.m_bHorizontal2) fromTop(twos, false);
            dc.SelectPen(pen4);
            if (doc.m_bHorizontal4) fromTop(fours, true);
        }
    }

    // 4. The 8-step verticals from the centre out, with yard numbers and hash marks.
    dc.SelectPen(pen8);
    if (doc.m_bVertical8) {
        // Numbers need a field at least 7200 wide, which is 100 yards.
        const bool numbers = f.right - f.left >= 7200;
        // Above the field only flat and only when the clip reaches above it; below it always in
        // 3-D.
        const bool numbersAbove = !threeD && clip.top < f.top;
        const bool numbersBelow = threeD || clip.bottom > f.bottom;
        auto strictlyInside = [&](int x) { return f.left < x && x < f.right; };
        for (int sign : {1, -1}) {
            for (int i = 0; i < 40; ++i) {
                if (sign < 0 && i == 0) continue;  // the centre line once
                const int x = cx + sign * kYard5 * i;
                const CPoint top = lines.P({x, f.top}), bottom = lines.P({x, f.bottom});
                // The test uses projected ends, so in 3-D the perspective decides how many lines
                // fit.
                if (!strictlyInside(top.x) || !strictlyInside(bottom.x)) break;
                dc.MoveTo(top);
                dc.LineTo(bottom);
                // The centre line reads 50 and each line out is 5 less: i = 10 gives 0, and lines
                // past that get no number.
                const int n = 50 - 5 * i;
                if (numbers && n >= 0) {
                    const std::string text = IntToStr(n);
                    const int half = dc.GetTextExtent(text).cx / 2;
                    // Numbers are centred on the line, 144 units (two yards) above the field or 72
                    // below it.
                    if (numbersAbove) dc.TextOut(x - half, f.top - 144, text);
                    if (numbersBelow) dc.TextOut(bottom.x - half, f.bottom + 72, text);
                }
                for (int row = 0; row < 2; ++row) {
                    if (!(row == 0 ? doc.m_bShowHash1 : doc.m_bShowHash2)) continue;
                    const double hash = row == 0 ? doc.m_dHash1 : doc.m_dHash2;
                    // Each row's mark is 72 wide, centred on the yard line, at the hash distance
                    // from the field's top, truncated.
                    const int y = TruncToInt(f.top + hash);
                    const CPoint p1 = lines.P({x - 36, y}), p2 = lines.P({x + 36, y});
                    dc.SelectPen(penField);  // breaks the yard line around the mark
                    dc.MoveTo(p1.x - 20, p1.y);
                    dc.LineTo(p2.x + 20, p2.y);
                    dc.SelectPen(penHash);
                    dc.MoveTo(p1);
                    dc.LineTo(p2);
                    dc.SelectPen(pen8);
                }
            }
        }
    }

    // 5. The 1-, 2- and 4-step verticals, flat only.
    if (!threeD) {
        // A pass stops at the first x outside [left, right). The offsets start above 0, so the
        // centre gets no duplicate line.
        auto passes = [&](const std::vector<int>& offsets, bool leftFirst) {
            const int first = leftFirst ? -1 : 1;
            for (int sign : {first, -first})
                for (int off : offsets) {
                    const int x = cx + sign * off;
                    if (x >= f.right || x < f.left) break;
                    lines.Vertical(x);
                }
        };
        const std::vector<int> vOnes = withinBlocks(40, {45, 90, 135, 180, 225, 270, 315});
        const std::vector<int> vTwos = withinBlocks(40, {90, 180, 270});
        std::vector<int> vFours;
        for (int i = 0; i < 40; ++i) vFours.push_back(180 + kYard5 * i);
        dc.SelectPen(pen1);
        if (doc.m_bVertical1) passes(vOnes, false);
        dc.SelectPen(pen2);
        if (doc.m_bVertical2) passes(vTwos, false);
        dc.SelectPen(pen4);
        if (doc.m_bVertical4) passes(vFours, true);
    }
    dc.SelectPen(oldPen);
}

// Distinct non-negative formation steps in ascending order, with n counted from 1. Steps {0, 4, 9}
// and n = 2 give 4; n out of range gives 0.
int GetPictureStep(const CKoDoc& doc, int n) {
    std::set<int> steps;
    for (const auto& f : doc.m_formations)
        if (f->m_nStep >= 0) steps.insert(f->m_nStep);
    if (n < 1 || n > static_cast<int>(steps.size())) return 0;
    return *std::next(steps.begin(), n - 1);
}

// Steps mode prints m_nLastStep pages and pictures mode one page per distinct step; other modes
// print one.
int PrintPageCount(const CKoDoc& doc) {
    int pages = 1;
    if (doc.m_nPrintMode == printSteps) {
        pages = doc.m_nLastStep;
    } else if (doc.m_nPrintMode == printPictures) {
        std::set<int> steps;
        for (const auto& f : doc.m_formations)
            if (f->m_nStep >= 0) steps.insert(f->m_nStep);
        pages = static_cast<int>(steps.size());
    }
    return std::max(pages, 1);  // a printout never prints nothing
}

int PrintStepForPage(const CKoDoc& doc, int page) {
    // Page 1 is step 0, page n is step n - 1.
    if (doc.m_nPrintMode == printSteps) return std::max(page - 1, 0);
    if (doc.m_nPrintMode == printPictures) return GetPictureStep(doc, page);
    return doc.m_nCurrentStep;
}

void OnDraw(DrawContext& dc, CKoDoc& doc, FieldPaintState& state) {
    // 1-2. The rectangles, and the step of the page being printed.
    RecalcFieldRect(doc, state.m_rcField, state.m_rcTitle);
    const bool printing = dc.IsPrinting();
    state.m_bPrinting = printing;
    // Printing by steps or pictures moves the document itself to the page's step and parks its
    // people there.
    if (printing && (doc.m_nPrintMode == printSteps || doc.m_nPrintMode == printPictures)) {
        doc.SetCurrentStep(PrintStepForPage(doc, state.m_nPrintPage));
        doc.ParkPeople(state.m_pView);
    }

    // 3-4. The clip box; the screen mapping, which printing scales to the page.
    const CRect clip = dc.GetClipBox();
    SavedScreenMapping& saved = state.m_savedMapping;
    // A screen paint saves its mapping; a print pass reuses it only when the saved extents are
    // non-zero.
    if (!printing) {
        saved.viewportExt = dc.GetViewportExt();
        saved.viewportOrg = dc.GetViewportOrg();
        saved.windowExt = dc.GetWindowExt();
        saved.windowOrg = dc.GetWindowOrg();
    } else if (saved.viewportExt.cx != 0 && saved.viewportExt.cy != 0) {
        // 6. The page shows the part of the field that was scrolled into view, at its zoom.
        const CSize ext = dc.GetViewportExt();
        // The saved origin is scaled by the printer's extent over the screen's. A saved origin x
        // of -1000 with saved extent 100 and printer extent 600 gives -6000.
        const int x = TruncToInt(double(saved.viewportOrg.x) * ext.cx / saved.viewportExt.cx);
        const float fy = float(saved.viewportOrg.y) * float(ext.cy) / float(saved.viewportExt.cy);
        dc.SetViewportOrg(x, TruncToInt(double(fy)));
    }

    // 7. The surround and the field.
    const bool bw = BlackAndWhite(dc, doc);
    // The grey surround is painted only on the screen.
    if (!printing) dc.FillSolidRect(clip, RGB(192, 192, 192));
    dc.FillSolidRect(state.m_rcField, bw ? RGB(255, 255, 255) : doc.m_crField);

    // 8-10. Text settings, the field, the snap dots.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(bw ? RGB(0, 0, 0) : doc.m_crIdNumbers);
    DrawField(dc, doc, state, clip);
    // Snap dots show only on the flat screen while not animating.
    if (doc.m_bShowSnapPoints && !doc.m_bAnimating && !printing && !state.m_b3DMode)
        DrawGrid(dc, doc, state.m_rcField, clip);

    // 11-12. The step's title block and the show's information below it.
    if (clip.bottom > state.m_rcField.bottom) {
        FontScope font(dc, state.m_pTitleFont);
        dc.Rectangle(state.m_rcTitle);
        std::string text = "Step " + IntToStr(doc.m_nCurrentStep) + ": ";
        int begin = 0, steps = 0;
        const std::string song = doc.GetSongAtStep(doc.m_nCurrentStep, begin, steps);
        if (!song.empty()) text += "Song: " + song + "\r\n";
        text += doc.GetStepComment(doc.m_nCurrentStep);
        dc.DrawText(text, state.m_rcTitle, DT_WORDBREAK);
        if (!doc.m_bAnimating) {
            CRect info = state.m_rcTitle;
            // The show's information goes one title-block height lower and is left out while
            // animating.
            info.OffsetRect(0, info.Height());
            const std::string infoText = "Title: " + doc.m_strInfo[7] + "\r\nClient: " +
                                         doc.m_strInfo[0] + "\r\nDesigner: " + doc.m_strInfo[4] +
                                         "\r\n" + doc.m_strInfo[5];
            dc.DrawText(infoText, info, DT_WORDBREAK);
        }
    }

    // 13. The borders, on the screen only.
    if (!printing) {
        DrawCellFrame(&dc, state.m_rcField);
        DrawCellFrame(&dc, state.m_rcTitle);
    }

    // 14. The show.
    doc.Draw(&dc, state.m_pView);
    // The flag is true only for the length of this paint, including doc.Draw.
    state.m_bPrinting = false;
}

}  // namespace ko

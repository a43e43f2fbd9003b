// The drawn objects of a show: the formation base `CFormation` and its two shape classes,
// `CDrawRect` (rectangle, ellipse, line, arc; also the base of the members' markers) and
// `CDrawPoly` (polygon, curve, closed polygon).
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "model/archive.h"
#include "model/object.h"
#include "model/wintypes.h"
#include "platform/base/cursors.h"

namespace ko {

class CFormation;
class CKoDoc;
class CPerson;
class CPlace;
class DrawContext;
class IFieldView;

// The cursor of every formation handle.
constexpr CursorId kHandleCursorId = kCursorHandle;

// The Follow Leader lines of one group marching into a formation from another (see
// CPerson::BuildFollowLine), kept for the position generation they were made in.
struct FollowGroupLines {
    const CFormation* from = nullptr;
    bool reverse = false;
    unsigned long long generation = 0;
    std::vector<CPlace*> fromLine, toLine;
    // The positions of fromLine then toLine, and the length of each step from one to the next
    // (made when first asked for): every member's path runs along a stretch of them.
    bool measured = false;
    std::vector<CPoint> points;
    std::vector<double> segments;
    // Whether the group's members were handed their marches along these lines.
    bool shared = false;
};

// What a pass over a formation's slots reads of the place in each, side by side (see
// SummarizeMarch in model/position_engine.h).
struct SlotSummary {
    const CPerson* person = nullptr;  // null for an empty slot or a place of no member
    int mode = 0;
    bool onFormation = false;  // the place names the formation whose slot it stands in
    bool reverse = false;
};

// Engine scratch kept with a formation: never stored, and a copy of the formation starts empty.
class FollowLinesCache {
public:
    FollowLinesCache() = default;
    FollowLinesCache(const FollowLinesCache&) {}
    FollowLinesCache& operator=(const FollowLinesCache&) {
        entries.clear();
        summaryGeneration = 0;
        summaries.clear();
        return *this;
    }
    std::vector<FollowGroupLines> entries;
    // The slots' summaries read in this position generation.
    unsigned long long summaryGeneration = 0;
    std::vector<SlotSummary> summaries;
};

class CFormation : public CObject {
    KO_DECLARE_SERIAL(CFormation)

public:
    CFormation();
    explicit CFormation(const CRect& rect);
    ~CFormation() override;
    CFormation(const CFormation&) = delete;
    CFormation& operator=(const CFormation&) = delete;

    // Virtual operations, in slot order after the run-time class, the destructor and Serialize.
    void Serialize(CArchive& ar) override;
    virtual int GetHandleCount() const;
    virtual CPoint GetHandle(int handle) const;
    virtual CursorId GetHandleCursor(int handle) const;
    virtual void SetLineColor(COLORREF color);
    virtual void SetFillColor(COLORREF color);
    virtual void Draw(DrawContext* dc, int state, IFieldView* view);
    virtual void DrawTracker(DrawContext* dc, int state);
    virtual void MoveTo(BOOL clamp, const CRect& newRect, BOOL movePivot, IFieldView* view,
                        BOOL force);
    virtual void Mirror(IFieldView* view, int mode, int x, int y);
    virtual int HitTest(CPoint point, IFieldView* view, BOOL selected);
    virtual BOOL Intersects(int* segment, const CRect* rect, BOOL transformed);
    virtual double GetArea() const;
    virtual void MoveHandleTo(BOOL keepSquare, int handle, int x, int y, IFieldView* view);
    // TRUE when the formation was replaced by one of another kind (the caller removes this one).
    virtual BOOL OnEditProperties(IFieldView* view);
    // A copy of the shape (see CopyShapeTo); with a document it is added to the document,
    // which then owns it, else the caller owns it. Null when memory runs out.
    virtual CFormation* Clone(CKoDoc* doc) const;

    // The formation of another kind: this object when nothing changes, else a new object that
    // the caller puts in place of this one (with a document it is already in the document).
    // People move over slot by slot when movePeople is set. Null when memory runs out.
    CFormation* ConvertToKind(int newKind, CKoDoc* doc, BOOL movePeople, int sides,
                              double starFactor);

    // Outline and bounds (computed members).
    // The box of the vertices becomes the position rectangle; the old and the new area are
    // repainted (through the view, else through the document). FALSE when nothing changed or
    // there are no vertices.
    BOOL RecalcBounds(IFieldView* view);
    // The samples of the kind, the segment and running lengths and the path length (returned).
    double RecalcOutline();
    // Runs the kind's sample generator, then measures the n points of pts (closed: with the
    // segment from the last point back to the first). No array: length 0.
    double ComputeOutline(int n, const CPoint* pts, BOOL closed);
    void ComputeCurve();
    int ComputeEllipse();     // 140 samples; returns the 127 ellipse points used
    int ComputeArc();         // returns the sample count
    int ComputeRectCorners();  // returns 4
    // Both length arrays hold n entries afterwards, keeping their old values.
    void EnsureLengthArrays(int n);

    // Shape coordinates to field coordinates (skew, then rotation about the pivot), and back.
    CPoint TransformPoint(CPoint p) const;
    CPoint UntransformPoint(CPoint p) const;
    // Extents of the transformed outline (the samples, else the vertices); with neither the
    // minima are 9999 and the maxima -999.
    int GetMinX() const;
    int GetMinY() const;
    int GetMaxX() const;
    int GetMaxY() const;
    // Every transformed sample (else vertex, else corner of the given rectangle) on the field.
    BOOL IsInsideField(int left, int top, int right, int bottom) const;
    // Stretches the vertices from m_rcPosition to newRect (whose left/top they share); the caller
    // sets m_rcPosition.
    void ScaleVerticesToRect(const CRect& newRect);
    // Appends a vertex (not a repeat of the last one), growing the array by 10 when full.
    void AddPoint(CPoint p, IFieldView* view);
    // Repaints the object in every view of its document.
    void Invalidate();

    // Drawing. The pivot marker: a circle in the future colour (outline mode), else an X, or two
    // circles while the Rotate tool is current, in the selection colour when selected.
    void DrawPivotMarker(BOOL selected, DrawContext* dc, BOOL outlineMode);
    // The arrowhead at the last vertex (else sample), filled with the fill colour.
    void DrawArrowHead(DrawContext* dc, BOOL useVertices, int size);
    // The samples (vertices), transformed and in 3-D projected, as one filled polygon.
    void DrawSamplesPolygon(DrawContext* dc, IFieldView* view);
    void DrawVerticesPolygon(DrawContext* dc, IFieldView* view);
    // The index i of the first vertex segment (v[i - 1], v[i]) near the field point, or -1.
    int FindSegmentNear(CPoint point) const;
    // The formation stands on `step`: its own step, or a span from its step to its end step.
    bool IsCurrentAt(int step) const;
    // The formation lasts several steps (0 <= step < end step).
    bool LastsSeveralSteps() const { return 0 <= m_nStep && m_nStep < m_nEndStep; }

    // Editing (model/formation_edit.cpp). Handles are numbered from 1: the corners and edge
    // middles clockwise from left/top, then (polygons) the vertices from 9. An Arc's handles 4 and
    // 8 are its start and end. Operations that take a view repaint through it, else through the
    // document.
    // MoveTo with the position shifted by one yard right and down.
    void OffsetPaste(BOOL clamp, BOOL movePivot, IFieldView* view, BOOL force);
    // The position grown (or, with negative deltas, shrunk no further than the shape) by dx and
    // dy at the edges with the larger coordinates (with bothSides, at both edges). A side under
    // 10 does not change. The formation itself is not changed.
    CRect ResizeByDelta(int dx, int dy, BOOL bothSides) const;
    // Fits the shape to its people (FitToPeople with ever finer steps), then back onto the field.
    void ScaleToFitPeople(IFieldView* view, BOOL toInterval);
    // One fitting pass with growth steps of `step`: TRUE when the outline came within 10 of the
    // length its people need.
    BOOL FitToPeople(IFieldView* view, int step, BOOL toInterval);
    // Mirrors the shape in place: left and right swapped (or top and bottom).
    void FlipHorizontal(IFieldView* view);
    void FlipVertical(IFieldView* view);
    // Vertex editing (polygons and curves).
    void ReverseVertices();
    void DeleteVertex(int handle, IFieldView* view);
    void ThinPoints();
    void DoublePoints();
    void RemoveNearDuplicateVertices();
    // Inserts a vertex at index max(handle - 9, 1) (so handle 9 puts it after the first vertex);
    // (0, 0) means the midpoint of its neighbours (the left one at the end).
    void InsertVertex(int handle, IFieldView* view, int x, int y);
    // The pivot of rotation and skew. SetPivot keeps the drawn shape where it is.
    void SetPivot(IFieldView* view, int x, int y);
    void CenterPivot(IFieldView* view);
    void CornerPivot(IFieldView* view);
    // CenterPivot, then no rotation (the skew stays).
    void Unrotate(IFieldView* view);
    // Moves only the drawn pivot marker (while the user drags it).
    void SetPivotMarker(int x, int y);
    // The centre of the position rectangle, halves truncated toward zero.
    CPoint GetCenter() const;

    // Slot array upkeep.
    // Reallocates the slot array to count + 1 entries, copying the count entries in use (with
    // keepExtra, count + 1 of them); when a place is given it is stored at index and the count
    // grows by one.
    void InsertPlace(int index, CPlace* place, BOOL keepExtra);
    // Moves every place on this formation whose slot is index or later one slot along.
    void OpenSlot(int index);
    // After the count was lowered: the places above index move down one slot.
    void CloseSlot(int index);
    // The slots in use, in order.
    std::vector<CPlace*> CopyPlaces() const;
    int CopyPlaces(CPlace** out) const;

    // Positioning the people on the formation (model/position_engine.cpp).
    // Every person on the formation forgets all cached positions.
    void ResetPeople();
    // Computes each slot person's position at the formation's step (after ResetPeople with
    // reset).
    void PlacePeople(BOOL reset);
    // Every slot's place forgets its cached position.
    void ClearPlaceCaches();
    // Same kind, rectangle, reverse flag, arc angles, rotation, skew, path length and point and
    // sample counts (doubles compared exactly).
    BOOL IsSameShape(const CFormation* other) const;

    // People order (model/people_order.cpp). The people stay on the formation; only their
    // slots change, and every member keeps the march settings of its place here.
    // In place, keeping the place objects: the order backwards; everyone one slot down (slot
    // 0 to the end).
    void ReversePeople();
    void ShiftPeople();
    // ShiftPeople `shifts` times (none for 0 or less).
    void ShiftPeople(int shifts);
    // ShiftPeople(shifts) would change the order: not with fewer than two people, nor by whole
    // turns of them.
    bool ShiftChangesOrder(int shifts) const;
    // Ascending, stable reorders by a key of each person. The four that key on the previous
    // or next place stop at the first compared pair where either person has none.
    void SortPeopleByHeight();
    void SortPeopleById();
    void SortPeopleByPreviousIndex();
    void SortPeopleByNextIndex();
    void SortPeopleByPreviousHorizontal();
    void SortPeopleByPreviousVertical();
    // A random order from the program's generator, seeded with the time.
    void ShufflePeople();
    // Deals the people into `groups` groups of count / groups in slot order and takes them
    // back in turns, the rest first; 2 to 100 groups and at least one person a group.
    void InterleavePeople(int groups);
    // Travel: the shift, direction or order that shortens the average march from the
    // previous formation (kept only for a gain; a reversal also on a tie).
    void ShiftToShortestDistance();
    void ReverseToShortestDistance();
    void AssignToShortestDistance();
    // Mirrors the formation left-right, top-bottom or both when that shortens the average
    // march (a tie with the unmirrored shape mirrors); otherwise its geometry stays exactly
    // as it was.
    void FlipToMinimumPath(IFieldView* view);
    // Whether each rule would change the formation, asked before it runs: the keys and marches
    // they measure are computed (and cached) as the rule would, and the formation is left as it
    // stands, its geometry and the show's modified flag included.
    enum class SortKey { height, id, previousIndex, nextIndex, previousHorizontal, previousVertical };
    bool SortMovesPeople(SortKey key) const;
    bool InterleaveChangesOrder(int groups) const;
    // The shifts ShiftToShortestDistance makes (0 when none shortens the march); none when
    // nobody marches.
    std::optional<int> ShortestDistanceShift();
    // A travel rule worked out on the formation as it stands, which it leaves as the question
    // above would: whether the rule changes the formation, and `make`, which then does what the
    // rule does from there with what was worked out (the march is measured once).
    struct RuleTrial {
        bool changes = false;
        std::function<void()> make;
    };
    RuleTrial TryShiftToShortestDistance();
    RuleTrial TryAssignToShortestDistance();
    RuleTrial TryReverseToShortestDistance();
    RuleTrial TryFlipToMinimumPath(IFieldView* view);
    // The slot whose position lies nearest the person's previous position (-1 without a
    // previous place, 0 with more than 300 people or none).
    int FindNearestSlot(CPerson* person);
    // The march from the person's previous place to its place here (0 for either missing),
    // and its mean over the slots (0 without people).
    double GetTravelDistance(CPerson* person);
    double GetAverageTravel();
    // The centre of the box around the people's previous positions; (-999, -999) for none.
    CPoint GetPreviousCenter();

    // Arrays as the record and the geometry see them: n entries, none for 0.
    static std::vector<CPoint> NewPointArray(int n) { return std::vector<CPoint>(n > 0 ? n : 0); }
    static std::vector<CPlace*> NewPointerArray(int n) {
        return std::vector<CPlace*>(n > 0 ? n : 0, nullptr);
    }

    // The record version written.
    static constexpr WORD kRecordVersion = 5;

    int m_nKind = kindPolygon;
    int m_bSelected = 0;
    CRect m_rcListCell{kNoPosition, kNoPosition, kNoPosition, kNoPosition};
    int m_nIdNumber = -1;
    int m_nPeople = 0;
    std::vector<CPlace*> m_places;  // the slot array; m_nPeople entries in use; points only
    FollowLinesCache m_followLines;  // the groups marching into this formation (engine scratch)
    LOGPEN m_logpen{PS_INSIDEFRAME, CPoint(1, 1), 0};
    LOGBRUSH m_logbrush{BS_HOLLOW, 0xC0C0C0, 0};
    double m_dArcStart = 0.0;
    double m_dArcEnd = 3.141592653589793;
    CPoint m_ptArcStart = kNoPoint;
    CPoint m_ptArcEnd = kNoPoint;
    CPoint m_ptPivot;
    CPoint m_ptPivotMarker;
    double m_dRotation = 0.0;
    double m_dSkew = 0.0;
    int m_bSpreadPeople = 1;
    int m_bScaleToFit = 0;
    int m_bScaleToInterval = 0;
    double m_dInterval = 90.0;
    double m_dPathLength = 0.0;
    bool m_bFillPeople = false;
    int m_nCurveWeight = 6;
    int m_nAllocLengths = 0;
    std::vector<double> m_segLengths;  // m_nAllocLengths entries
    std::vector<double> m_cumLengths;  // m_nAllocLengths entries
    int m_nStep = -1;
    int m_nEndStep = 0;
    int m_bMirrorCopy = 0;
    int m_nSamples = 0;
    std::vector<CPoint> m_samples;  // at least m_nSamples entries
    bool m_bPoint = false;
    bool m_bArrow = false;
    int m_nPoints = 0;
    int m_nAllocPoints = 0;
    std::vector<CPoint> m_points;  // m_nAllocPoints entries, m_nPoints in use
    int m_bReversed = 0;
    std::string m_strName = "No name";
    std::string m_strLabel;
    int m_bBlock = 0;
    int m_bAbsent = 0;
    int m_nRows = 4;
    WORD m_wVersion = 0;
    // Last, so that in a member they share a cache line with its position and per-step cache
    // (model/person.h): what a query answered from the cache reads.
    CRect m_rcPosition;
    CKoDoc* m_pDocument = nullptr;

protected:
    // Repaints the object through the view, or with none through the document.
    void InvalidateThrough(IFieldView* view);
    // Editing helpers (model/formation_edit.cpp).
    void MarkModified();
    // MoveTo for both shape classes; withVertices: the vertices move and stretch along.
    void MoveShape(BOOL clamp, CRect newRect, BOOL movePivot, IFieldView* view, BOOL force,
                   bool withVertices);
    // newRect kept within the coordinates' limit: a move (the same size) shortened so that the
    // rectangle and what moves with it (the pivot, the vertices or the arc's handles) stop at
    // the limit; a new size cut there.
    CRect MoveWithinLimit(CRect newRect, BOOL movePivot, bool withVertices) const;
    // Whether the outline, carried to newRect as MoveShape would carry it, lies on the field.
    bool CarriedOutlineOnField(const CRect& newRect, BOOL movePivot, bool withVertices) const;
    // Sticky people move with the shape: markers and set slot positions.
    void CarryPeople(int dx, int dy);
    // The rectangle, pivot, rotation and skew (and arc handles) mirrored; the marker follows.
    void MirrorFrame(int mode, int x, int y, bool arcHandles);
    // The position becomes newRect; the vertices shift to its left/top corner and stretch to it.
    void SetPositionKeepingVertices(const CRect& newRect);
    // Where shrinking to its people would collapse the shape (a side taken below the size that
    // can still grow): the smallest shape of the same proportions as `from` (the position and
    // vertices before that step) whose path is not below `target`. The outline is recomputed;
    // the path length is returned.
    double ShrinkToSmallestFit(const CRect& from, const std::vector<CPoint>& vertices, int count,
                               double target);
    // The members that Clone copies, onto a fresh object.
    void CopyShapeTo(CFormation& copy) const;
    // Hands a copy to the document (which then owns it), or gives it to the caller.
    static CFormation* AdoptCopy(CFormation* copy, CKoDoc* doc);
    // Clone as class T: a fresh T with the copied members, or null when memory runs out.
    template <class T>
    CFormation* CloneAs(CKoDoc* doc) const {
        std::unique_ptr<CFormation> copy;
        try {
            copy.reset(new T);
            CopyShapeTo(*copy);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return AdoptCopy(copy.release(), doc);
    }
};

class CDrawRect : public CFormation {
    KO_DECLARE_SERIAL(CDrawRect)

public:
    CDrawRect() = default;  // kind stays Polygon until the record is read
    explicit CDrawRect(const CRect& rect);

    int GetHandleCount() const override;
    CPoint GetHandle(int handle) const override;
    void Draw(DrawContext* dc, int state, IFieldView* view) override;
    BOOL Intersects(int* segment, const CRect* rect, BOOL transformed) override;
    void MoveHandleTo(BOOL keepSquare, int handle, int x, int y, IFieldView* view) override;
    CFormation* Clone(CKoDoc* doc) const override;
};

class CDrawPoly : public CFormation {
    KO_DECLARE_SERIAL(CDrawPoly)

public:
    CDrawPoly() = default;
    explicit CDrawPoly(const CRect& rect);

    int GetHandleCount() const override;
    CPoint GetHandle(int handle) const override;
    void Draw(DrawContext* dc, int state, IFieldView* view) override;
    void MoveTo(BOOL clamp, const CRect& newRect, BOOL movePivot, IFieldView* view,
                BOOL force) override;
    void Mirror(IFieldView* view, int mode, int x, int y) override;
    BOOL Intersects(int* segment, const CRect* rect, BOOL transformed) override;
    double GetArea() const override;
    void MoveHandleTo(BOOL keepSquare, int handle, int x, int y, IFieldView* view) override;
    CFormation* Clone(CKoDoc* doc) const override;
};

}  // namespace ko

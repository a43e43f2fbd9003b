/*
 * Implements the run-time class table of the stored classes, the formation's record, its copies,
 * its conversion to another shape kind and the upkeep of the slot array that holds the places of
 * its people. Serialize always writes the current record version but reads every older one,
 * version 0 with word-sized rectangles and points, and each later field only from the version that
 * carries it; after reading it clamps the coordinates and recomputes the outline. ConvertToKind
 * builds a fresh CDrawRect or CDrawPoly that carries the look and settings, derives its vertices
 * from the old shape, adds it to the document at the old step and can move the people over. The
 * slot helpers keep each place's m_nSlot equal to its index in m_places.
 */
#include "model/formation.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "model/document.h"
#include "model/geometry.h"
#include "model/person.h"
#include "model/position_engine.h"

namespace ko {

// ---------------------------------------------------------------------------------------------
// Run-time classes

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    // Walks the chain of base classes starting at this class, so a class counts as derived from
    // itself; a null base is never matched.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

// Null for a class that has no factory, such as CObject's entry.
CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

KO_IMPLEMENT_SERIAL(CFormation, CObject, 0)
KO_IMPLEMENT_SERIAL(CDrawRect, CFormation, 0)
KO_IMPLEMENT_SERIAL(CDrawPoly, CFormation, 0)
KO_IMPLEMENT_SERIAL(CPerson, CDrawRect, 0)
KO_IMPLEMENT_SERIAL(CPlace, CObject, 0)
KO_IMPLEMENT_SERIAL(CStepInst, CObject, 0)

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
    // Only these six classes can be named by a record; any other name, CObject's included, gives
    // null.
    static const CRuntimeClass* const kClasses[] = {
        RUNTIME_CLASS(CFormation), RUNTIME_CLASS(CDrawRect), RUNTIME_CLASS(CDrawPoly),
        RUNTIME_CLASS(CPerson),    RUNTIME_CLASS(CPlace),    RUNTIME_CLASS(CStepInst),
    };
    for (const CRuntimeClass* c : kClasses)
        if (name == c->m_lpszClassName) return c;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Construction

CFormation::CFormation() = default;

CFormation::CFormation(const CRect& rect)
    : m_ptPivot(rect.TopLeft()), m_ptPivotMarker(rect.TopLeft()), m_rcPosition(rect) {}

CFormation::~CFormation() { ForgetSharedPositions(); }

CDrawRect::CDrawRect(const CRect& rect) : CFormation(rect) { m_nKind = kindRectangle; }

CDrawPoly::CDrawPoly(const CRect& rect) : CFormation(rect) { m_nKind = kindPolygon; }

// ---------------------------------------------------------------------------------------------
// The record

namespace {

// Version 0 rectangle: four word-sized values in left, top, right, bottom order.
CRect ReadWordRect(CArchive& ar) {
    const int l = ar.ReadWordInt();
    const int t = ar.ReadWordInt();
    const int r = ar.ReadWordInt();
    const int b = ar.ReadWordInt();
    return {l, t, r, b};
}

// Version 0 stores points word-sized; every later version uses the archive's CPoint operator.
CPoint ReadPointForVersion(CArchive& ar, WORD version) {
    if (version == 0) return ar.ReadWordPoint();
    CPoint p;
    ar >> p;
    return p;
}

}  // namespace

void CFormation::Serialize(CArchive& ar) {
    // Storing writes kRecordVersion whatever version was read, and first folds every non-solid
    // brush style into hollow, as loading does.
    if (ar.IsStoring()) {
        m_wVersion = kRecordVersion;
        if (m_logbrush.lbStyle != BS_SOLID) m_logbrush.lbStyle = BS_HOLLOW;
        ar << m_wVersion << m_strName << m_strLabel;
        ar.WriteWordInt(m_nKind);
        ar.WriteWordInt(m_bSpreadPeople);
        ar.WriteWordInt(m_bScaleToFit);
        ar.WriteWordInt(m_bScaleToInterval);
        ar.WriteWordInt(m_nStep);
        ar.WriteWordInt(m_nEndStep);
        ar.WriteWordInt(m_nIdNumber);
        ar.WriteWordInt(m_bAbsent);
        ar.WriteWordInt(m_nPeople);
        ar.WriteWordInt(m_bMirrorCopy);
        ar << m_rcPosition << m_ptPivot;
        ar << m_dInterval << m_dRotation << m_dArcStart << m_dArcEnd;
        ar << m_ptArcStart << m_ptArcEnd;
        ar << m_dSkew;
        ar.WriteWordInt(m_bReversed);
        ar.WriteWordInt(m_bBlock);
        ar.WriteWordInt(m_nRows);
        ar << m_logpen.lopnStyle << LONG{m_logpen.lopnWidth.x} << LONG{m_logpen.lopnWidth.y}
           << m_logpen.lopnColor;
        ar << m_logbrush.lbStyle << m_logbrush.lbColor << m_logbrush.lbHatch;
        // The count written is kept within 0 and the array's length, so the loop never reads past
        // the vector; m_nAllocPoints is written as it stands.
        const int n = std::clamp(m_nPoints, 0, static_cast<int>(m_points.size()));
        ar.WriteWordInt(n);
        ar.WriteWordInt(m_nAllocPoints);
        for (int i = 0; i < n; ++i) ar << m_points[i];
        ar.WriteWordBool(m_bPoint);
        ar.WriteWordBool(m_bFillPeople);
        ar.WriteWordBool(m_bArrow);
        ar.WriteWordInt(m_nCurveWeight);
        return;
    }

    // Loading reads the fields in the order storing writes them, with the version choosing the
    // encodings.
    ar >> m_wVersion;
    const WORD v = m_wVersion;
    ar >> m_strName >> m_strLabel;
    m_nKind = ar.ReadWordInt();
    m_bSpreadPeople = ar.ReadWordInt();
    m_bScaleToFit = ar.ReadWordInt();
    m_bScaleToInterval = ar.ReadWordInt();
    m_nStep = ar.ReadWordInt();
    m_nEndStep = ar.ReadWordInt();
    m_nIdNumber = ar.ReadWordInt();
    m_bAbsent = ar.ReadWordInt();
    // The people count is held until after the point data, when the slot array is made.
    const int people = ar.ReadWordInt();
    m_bMirrorCopy = ar.ReadWordInt();
    if (v == 0) {
        m_rcPosition = ReadWordRect(ar);
    } else {
        ar >> m_rcPosition;
    }
    m_ptPivot = ReadPointForVersion(ar, v);
    m_ptPivotMarker = m_ptPivot;
    ar >> m_dInterval >> m_dRotation >> m_dArcStart >> m_dArcEnd;
    m_ptArcStart = ReadPointForVersion(ar, v);
    m_ptArcEnd = ReadPointForVersion(ar, v);
    ar >> m_dSkew;
    m_bReversed = ar.ReadWordInt();
    m_bBlock = ar.ReadWordInt();
    m_nRows = ar.ReadWordInt();
    // Version 0 has a word for the pen style, a word point for the pen width and no brush hatch,
    // so the hatch keeps the value it had.
    if (v == 0) {
        m_logpen.lopnStyle = static_cast<DWORD>(ar.ReadWordInt());
        m_logpen.lopnWidth = ar.ReadWordPoint();
        ar >> m_logpen.lopnColor;
        ar >> m_logbrush.lbStyle >> m_logbrush.lbColor;
    } else {
        LONG wx, wy;
        ar >> m_logpen.lopnStyle >> wx >> wy >> m_logpen.lopnColor;
        m_logpen.lopnWidth = {wx, wy};
        ar >> m_logbrush.lbStyle >> m_logbrush.lbColor >> m_logbrush.lbHatch;
    }
    if (m_logbrush.lbStyle != BS_SOLID) m_logbrush.lbStyle = BS_HOLLOW;

    const int n = ar.ReadWordInt();
    // The allocation is never below the point count, so every point read has an entry; for example
    // 10 points and a stored allocation of 4 give 10 entries, and 10 times sizeof(CPoint) bytes
    // are charged to the archive before the vector is made.
    const int alloc = std::max(ar.ReadWordInt(), n);
    ar.ChargeAllocation(uint64_t{sizeof(CPoint)} * static_cast<uint64_t>(alloc));
    m_points = NewPointArray(alloc);  // at most 65535 entries
    m_nAllocPoints = alloc;
    m_nPoints = n;
    for (int i = 0; i < n; ++i) m_points[i] = ReadPointForVersion(ar, v);

    // Fields of later versions: the point flag from 2, fill people from 3, the arrow from 4, the
    // curve weight from 5; an older record keeps the flags' current values and gets curve weight
    // 1, not the default 6.
    if (v >= 2) m_bPoint = ar.ReadWordBool();
    if (v >= 3) m_bFillPeople = ar.ReadWordBool();
    if (v >= 4) m_bArrow = ar.ReadWordBool();
    if (v >= 5) {
        m_nCurveWeight = ar.ReadWordInt();
    } else {
        m_nCurveWeight = 1;
    }

    // Every entry of the new slot array is null; the count read is charged as pointer bytes first.
    ar.ChargeAllocation(uint64_t{sizeof(CPlace*)} * static_cast<uint64_t>(people));
    m_nPeople = people;
    m_places = NewPointerArray(people);
    // A damaged file's coordinates are brought within what the program works with.
    m_rcPosition = ClampCoordinates(m_rcPosition);
    m_ptPivot = m_ptPivotMarker = ClampCoordinates(m_ptPivot);
    m_ptArcStart = ClampCoordinates(m_ptArcStart);
    m_ptArcEnd = ClampCoordinates(m_ptArcEnd);
    for (int i = 0; i < n; ++i) m_points[i] = ClampCoordinates(m_points[i]);
    // A pen's width is a length on the field, bounded as coordinates are.
    m_logpen.lopnWidth = ClampCoordinates(m_logpen.lopnWidth);
    // Samples and lengths are never read from the file: they are rebuilt here from the clamped
    // data.
    RecalcOutline();
}

// ---------------------------------------------------------------------------------------------
// Copies

void CFormation::CopyShapeTo(CFormation& c) const {
    // Only the shape is copied: the name, label, id, step, people and slots of the copy are left
    // alone, and its pivot marker is put on the pivot.
    c.m_nKind = m_nKind;
    c.m_rcPosition = m_rcPosition;
    c.m_logpen = m_logpen;
    c.m_logbrush = m_logbrush;
    c.m_ptPivot = m_ptPivot;
    c.m_ptPivotMarker = m_ptPivot;
    c.m_dRotation = m_dRotation;
    c.m_dSkew = m_dSkew;
    c.m_dArcStart = m_dArcStart;
    c.m_dArcEnd = m_dArcEnd;
    c.m_dInterval = m_dInterval;
    c.m_bSpreadPeople = m_bSpreadPeople;
    c.m_bScaleToFit = m_bScaleToFit;
    c.m_bScaleToInterval = m_bScaleToInterval;
    c.m_bReversed = m_bReversed;
    c.m_bBlock = m_bBlock;
    c.m_nRows = m_nRows;
    c.m_nCurveWeight = m_nCurveWeight;
    c.m_bMirrorCopy = m_bMirrorCopy;
    c.m_bFillPeople = m_bFillPeople;
    c.m_bArrow = m_bArrow;
    c.m_bPoint = m_bPoint;
    // The copy's point array has the full allocation, but only the points in use (at most the
    // array's length) are copied; the rest stay zero.
    c.m_points = NewPointArray(m_nAllocPoints);
    std::copy_n(m_points.begin(), std::min<size_t>(m_nPoints, m_points.size()), c.m_points.begin());
    c.m_nAllocPoints = m_nAllocPoints;
    c.m_nPoints = m_nPoints;
    c.m_samples = m_samples;
    c.m_nSamples = m_nSamples;
    c.m_segLengths = m_segLengths;
    c.m_cumLengths = m_cumLengths;
    c.m_nAllocLengths = m_nAllocLengths;
    c.m_dPathLength = m_dPathLength;
}

// With a document the copy is handed to it, which then owns it; without one the caller does.
CFormation* CFormation::AdoptCopy(CFormation* copy, CKoDoc* doc) {
    if (doc) doc->AddFormation(copy);
    return copy;
}

CFormation* CFormation::Clone(CKoDoc* doc) const { return CloneAs<CFormation>(doc); }
CFormation* CDrawRect::Clone(CKoDoc* doc) const { return CloneAs<CDrawRect>(doc); }
CFormation* CDrawPoly::Clone(CKoDoc* doc) const { return CloneAs<CDrawPoly>(doc); }

// ---------------------------------------------------------------------------------------------
// Change of kind

namespace {

// Rectangle kinds become a CDrawRect and polygon kinds a CDrawPoly; every other kind is refused by
// ConvertToKind.
bool IsRectKind(int kind) {
    return kind == kindRectangle || kind == kindEllipse || kind == kindLine || kind == kindArc;
}
bool IsPolyKind(int kind) {
    return kind == kindPolygon || kind == kindCurve || kind == kindClosedPolygon;
}
bool IsSampledKind(int kind) { return kind == kindEllipse || kind == kindArc || kind == kindCurve; }

// Keeps indices 0, 2, 4, ...: the first and, for an odd count, the last remain.
std::vector<CPoint> EveryOtherPoint(const std::vector<CPoint>& pts) {
    std::vector<CPoint> out;
    out.reserve(pts.size() / 2 + 1);
    for (size_t i = 0; i < pts.size(); i += 2) out.push_back(pts[i]);
    return out;
}

}  // namespace

CFormation* CFormation::ConvertToKind(int newKind, CKoDoc* doc, BOOL movePeople, int sides,
                                      double starFactor) {
    // A side count forces a rebuild even for the same kind, so a polygon can be remade as a
    // regular polygon.
    if (newKind == m_nKind && sides <= 0) return this;
    if (!IsRectKind(newKind) && !IsPolyKind(newKind)) {
        // A kind outside both families is not converted: bounds and outline are recomputed in
        // place and this object is returned.
        RecalcBounds(nullptr);
        RecalcOutline();
        RecalcBounds(nullptr);
        return this;
    }

    // The new object stays owned here until it is released below, so a bad_alloc midway frees it
    // and the call returns null.
    std::unique_ptr<CFormation> made;
    bool thinned = false;
    try {
        if (IsRectKind(newKind)) {
            made.reset(new CDrawRect(m_rcPosition));
        } else {
            made.reset(new CDrawPoly(m_rcPosition));
        }
        CFormation& n = *made;
        n.m_nKind = newKind;
        // The new formation starts without people; movePeople brings them over once it is in the
        // document.
        n.m_nPeople = 0;
        n.m_logpen = m_logpen;
        n.m_logbrush = m_logbrush;
        n.m_ptPivot = m_ptPivot;
        n.m_ptPivotMarker = m_ptPivot;
        n.m_dRotation = m_dRotation;
        n.m_dSkew = m_dSkew;
        n.m_dArcStart = m_dArcStart;
        n.m_dArcEnd = m_dArcEnd;
        n.m_dInterval = m_dInterval;
        n.m_bSpreadPeople = m_bSpreadPeople;
        n.m_bScaleToFit = m_bScaleToFit;
        n.m_bScaleToInterval = m_bScaleToInterval;
        n.m_bReversed = m_bReversed;
        n.m_nRows = m_nRows;
        n.m_bFillPeople = m_bFillPeople;
        n.m_bArrow = m_bArrow;
        n.m_bPoint = false;
        // Only a rectangle keeps the block setting.
        n.m_bBlock = newKind == kindRectangle ? m_bBlock : 0;

        n.m_rcPosition = m_rcPosition;
        // Every kind but a line is given room when a side is under 72: a 40 by 100 rectangle
        // becomes 184 by 244, grown by 72 on each side.
        if (newKind != kindLine &&
            (std::abs(n.m_rcPosition.Width()) < 72 || std::abs(n.m_rcPosition.Height()) < 72))
            n.m_rcPosition.InflateRect(72, 72);
        // Polygon kinds take a normalized rectangle, so the centre and radius below come from left
        // < right and top < bottom.
        if (IsPolyKind(newKind)) n.m_rcPosition.NormalizeRect();

        if (IsPolyKind(newKind)) {
            std::vector<CPoint> pts;
            bool lineEnds = false;
            const CRect& r = n.m_rcPosition;
            // A regular polygon centred on the rectangle with radius the larger half side: for (0,
            // 0, 200, 100), centre (100, 50) and radius 100.
            if ((newKind == kindPolygon || newKind == kindClosedPolygon) && sides > 0) {
                const int cx = r.left + (r.right - r.left) / 2;
                const int cy = r.top + (r.bottom - r.top) / 2;
                const int radius = std::max(std::abs(r.Width() / 2), std::abs(r.Height() / 2));
                pts = RegularPolygonPoints(cx, cy, radius, radius, sides, starFactor);
            } else if (m_nKind == newKind) {
                // A curve made into a curve again (a new side count): it keeps its vertices.
                const size_t k = std::min<size_t>(std::max(m_nPoints, 0), m_points.size());
                pts.assign(m_points.begin(), m_points.begin() + k);
            } else if (m_nKind == kindRectangle) {
                // The corners of the shape as it stands, so converting keeps its size.
                const CRect& o = m_rcPosition;
                pts = {{o.left, o.top}, {o.right, o.top}, {o.right, o.bottom}, {o.left, o.bottom}};
            } else if (IsSampledKind(m_nKind)) {
                const size_t k = std::min<size_t>(std::max(m_nSamples, 0), m_samples.size());
                pts.assign(m_samples.begin(), m_samples.begin() + k);
            } else if (m_nKind == kindPolygon || m_nKind == kindClosedPolygon ||
                       m_nKind == kindCurve) {
                const size_t k = std::min<size_t>(std::max(m_nPoints, 0), m_points.size());
                pts.assign(m_points.begin(), m_points.begin() + k);
            } else if (m_nKind == kindLine) {
                pts = {m_rcPosition.TopLeft(), m_rcPosition.BottomRight()};
                lineEnds = true;
            }
            // A vertex list taken from samples loses every other point unless a side count was
            // given: 7 samples become the 4 at indices 0, 2, 4 and 6, and the show is then marked
            // modified.
            if (IsSampledKind(m_nKind) && sides == 0 && pts.size() > 2) {
                pts = EveryOtherPoint(pts);
                thinned = true;
            }
            n.m_nPoints = static_cast<int>(pts.size());
            n.m_nAllocPoints = n.m_nPoints;
            n.m_points = std::move(pts);
            // A line gives only its two ends; the vertex inserted at handle 9 is their midpoint,
            // between them, so the new shape has three vertices.
            if (lineEnds) n.InsertVertex(9, nullptr, 0, 0);
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }

    CFormation* result = made.release();
    if (doc) {
        // The new formation stands where the old one stood, whatever the current step.
        doc->AddFormationAtStep(result, m_nStep);
        if (thinned) doc->SetModifiedFlag();
    }
    result->RecalcBounds(nullptr);
    result->RecalcOutline();

    if (movePeople) {
        // Walk a copy: removing a place closes the slots up under us.
        for (CPlace* place : CopyPlaces()) {
            // Each member takes its transition from its old place, drops that place, gets a new
            // place on the new formation and gets the transition back at the new formation's step;
            // empty slots and places of no member are skipped.
            if (!place || !place->m_pPerson) continue;
            CPerson* person = place->m_pPerson;
            person->CopyTransitionFrom(place);
            person->RemovePlaceObject(place);
            person->AddPlace(nullptr, result, FALSE);
            person->PasteTransition(result->m_nStep);
        }
    }

    result->RecalcBounds(nullptr);
    result->RecalcOutline();
    result->RecalcBounds(nullptr);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Slot array

void CFormation::InsertPlace(int index, CPlace* place, BOOL keepExtra) {
    // A negative count counts as 0. With 3 people and no keepExtra the array is cut to at most 3
    // entries and grown to 4 with null; a place is written over the entry at index (an index
    // outside 0 to 3 means 3), and nothing shifts here.
    const size_t count = static_cast<size_t>(std::max(m_nPeople, 0));
    // Entries beyond those kept are cleared; with keepExtra the array already has count + 1.
    m_places.resize(std::min(m_places.size(), keepExtra ? count + 1 : count));
    m_places.resize(count + 1, nullptr);
    if (!place) return;
    if (index < 0 || static_cast<size_t>(index) > count) index = static_cast<int>(count);
    m_places[index] = place;
    ++m_nPeople;
}

// The last index moved is kept at the array's length minus 2, so i + 1 stays inside it. With 3
// people, 4 entries and index 1, slot 2 moves to 3 and slot 1 to 2, leaving slot 1 null.
void CFormation::OpenSlot(int index) {
    if (index < 0) index = 0;
    const int count = std::min<int>(m_nPeople, static_cast<int>(m_places.size()) - 1);
    for (int i = count - 1; i >= index; --i) {
        CPlace* p = m_places[i];
        m_places[i + 1] = p;
        m_places[i] = nullptr;
        if (p) p->m_nSlot = i + 1;
    }
}

// With the count lowered from 3 to 2, 4 entries and index 0, slots 1 and 2 move down to 0 and 1
// and slot 2 is cleared; an empty array moves and clears nothing, but the show is still marked
// modified.
void CFormation::CloseSlot(int index) {
    const int last = std::min<int>(m_nPeople, static_cast<int>(m_places.size()) - 1);
    for (int i = std::max(index + 1, 1); i <= last; ++i) {
        CPlace* p = m_places[i];
        m_places[i - 1] = p;
        if (p && p->m_nSlot > index) p->m_nSlot = i - 1;
    }
    if (last >= 0 && last >= index) m_places[last] = nullptr;
    if (m_pDocument) m_pDocument->SetModifiedFlag();
}

std::vector<CPlace*> CFormation::CopyPlaces() const {
    // Capped by both the count and the array's length; a negative count gives an empty list.
    const size_t n = std::min<size_t>(std::max(m_nPeople, 0), m_places.size());
    return std::vector<CPlace*>(m_places.begin(), m_places.begin() + n);
}

// out must have room for at least the count returned.
int CFormation::CopyPlaces(CPlace** out) const {
    const std::vector<CPlace*> v = CopyPlaces();
    std::copy(v.begin(), v.end(), out);
    return static_cast<int>(v.size());
}

}  // namespace ko

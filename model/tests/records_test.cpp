// Formation, person, place and step-instruction records: the bytes written, older versions with
// their defaults, round trips of generated shows, and damaged streams.
#include <clocale>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "model/archive.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"
#include "model/tests/bytes.h"
#include "model/tests/record_bytes.h"

namespace ko {
namespace {

using test::Bytes;
using test::FormationFields;
using test::PlaceFields;

// The classes passed when a formation list is stored or loaded; people lists pass CPerson alone.
const auto kFormationClasses = {RUNTIME_CLASS(CFormation), RUNTIME_CLASS(CDrawRect),
                                RUNTIME_CLASS(CDrawPoly)};

// One stream carries both lists, formations first.
struct Show {
    OwnedList<CFormation> formations;
    OwnedList<CPerson> people;
};

// Both lists go through one archive, so class and object indices run on from the formations into
// the people. Flush comes before TakeBytes so that bytes still held by the archive reach the sink.
std::vector<uint8_t> StoreShow(Show& show) {
    MemorySink sink;
    CArchive ar(sink);
    SerializeObjectList(ar, show.formations, kFormationClasses);
    SerializeObjectList(ar, show.people, {RUNTIME_CLASS(CPerson)});
    ar.Flush();
    return sink.TakeBytes();
}

// Reads in the same order as StoreShow; reading the people list first would misread every byte
// that follows.
void LoadShow(const std::vector<uint8_t>& bytes, Show& show) {
    MemorySource source(bytes);
    CArchive ar(source);
    SerializeObjectList(ar, show.formations, kFormationClasses);
    SerializeObjectList(ar, show.people, {RUNTIME_CLASS(CPerson)});
}

// Loads one formation record of the given class from `record`.
template <class T>
std::unique_ptr<T> LoadOne(const Bytes& record, const char* className) {
    // Builds a list of one: a count of 1, the new-class header, then the record. This lets the
    // record tests hand a bare record body to the real list loader.
    const Bytes stream = Bytes().w(1).newClass(className).append(record);
    MemorySource source(stream.v);
    CArchive ar(source);
    OwnedList<T> list;
    // The allowed classes are chosen at compile time, so each type loads with the class list its
    // own stream would use.
    if constexpr (std::is_same_v<T, CPerson>) {
        SerializeObjectList(ar, list, {RUNTIME_CLASS(CPerson)});
    } else if constexpr (std::is_same_v<T, CPlace>) {
        SerializeObjectList(ar, list, {RUNTIME_CLASS(CPlace)});
    } else if constexpr (std::is_same_v<T, CStepInst>) {
        SerializeObjectList(ar, list, {RUNTIME_CLASS(CStepInst)});
    } else {
        SerializeObjectList(ar, list, kFormationClasses);
    }
    // Every byte of the record must be consumed, so a loader that reads one field too many or too
    // few fails here instead of passing.
    EXPECT_EQ(source.Remaining(), 0u);
    // at(0) throws if the list came back empty.
    return std::move(list.at(0));
}

TEST(FormationDefaults, NewObjects) {
    const CFormation f;
    EXPECT_EQ(f.m_nKind, kindPolygon);
    EXPECT_EQ(f.m_rcListCell, CRect(-999, -999, -999, -999));
    EXPECT_EQ(f.m_nIdNumber, -1);
    EXPECT_EQ(f.m_logpen, (LOGPEN{6, CPoint(1, 1), 0}));
    EXPECT_EQ(f.m_logbrush, (LOGBRUSH{1, 0xC0C0C0, 0}));
    EXPECT_EQ(f.m_dArcEnd, 3.141592653589793);
    EXPECT_EQ(f.m_ptArcStart, CPoint(-999, -999));
    EXPECT_EQ(f.m_ptArcEnd, CPoint(-999, -999));
    EXPECT_EQ(f.m_bSpreadPeople, 1);
    EXPECT_EQ(f.m_dInterval, 90.0);
    EXPECT_EQ(f.m_nCurveWeight, 6);
    EXPECT_EQ(f.m_nStep, -1);
    EXPECT_EQ(f.m_strName, "No name");
    EXPECT_EQ(f.m_nRows, 4);
    EXPECT_EQ(f.m_pDocument, nullptr);

    const CRect r(10, 20, 300, 400);
    const CDrawRect rect(r);
    EXPECT_EQ(rect.m_nKind, kindRectangle);
    EXPECT_EQ(rect.m_rcPosition, r);
    EXPECT_EQ(rect.m_ptPivot, CPoint(10, 20));
    EXPECT_EQ(rect.m_ptPivotMarker, CPoint(10, 20));
    EXPECT_EQ(CDrawRect().m_nKind, kindPolygon);  // until its record is read
    EXPECT_EQ(CDrawPoly(r).m_nKind, kindPolygon);
    // A CDrawPoly made through the runtime-class factory also starts as a polygon.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CDrawPoly)->CreateObject());
    EXPECT_EQ(static_cast<CDrawPoly*>(made.get())->m_nKind, kindPolygon);
}

TEST(ClassRecords, NamesBasesAndFactories) {
    struct Case {
        const char* name;
        const CRuntimeClass* base;
    };
    const Case cases[] = {{"CFormation", RUNTIME_CLASS(CObject)},
                          {"CDrawRect", RUNTIME_CLASS(CFormation)},
                          {"CDrawPoly", RUNTIME_CLASS(CFormation)},
                          {"CPerson", RUNTIME_CLASS(CDrawRect)},
                          {"CPlace", RUNTIME_CLASS(CObject)},
                          {"CStepInst", RUNTIME_CLASS(CObject)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lookup by name is exact: "cperson" finds nothing, and CObject has no name entry even
        // though three of these classes use it as their base.
        const CRuntimeClass* cls = CRuntimeClass::FromName(c.name);
        ASSERT_NE(cls, nullptr);
        // Every class is registered with schema 0, whatever record version its objects write
        // inside the record.
        EXPECT_EQ(cls->m_wSchema, 0);
        EXPECT_EQ(cls->m_pBaseClass, c.base);
        std::unique_ptr<CObject> obj(cls->CreateObject());
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->GetRuntimeClass(), cls);
    }
    EXPECT_EQ(CRuntimeClass::FromName("cperson"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), nullptr);
    const CPerson person;
    // CPerson reaches CFormation through CDrawRect, while CDrawPoly and CDrawRect are siblings
    // under CFormation.
    EXPECT_TRUE(person.IsKindOf(RUNTIME_CLASS(CFormation)));
    EXPECT_FALSE(CDrawPoly().IsKindOf(RUNTIME_CLASS(CDrawRect)));
}

// One rectangle formation and one member with two places: the index order of classes and
// objects, and every record byte.
TEST(ShowStream, WorkedExampleByteForByte) {
    CKoDoc doc;
    auto* rect = new CDrawRect(CRect(100, 200, 500, 400));
    doc.AddFormation(rect);  // step 0, number 1
    auto person = std::make_unique<CPerson>();
    person->m_nIdNumber = 1;
    person->m_ptPos = {300, 250};
    person->m_rcPosition = CRect(276, 226, 324, 274);
    // AddPlace ties the first place to formation number 1 and raises the rectangle's people count
    // to 1. Both changes show in the expected bytes below.
    CPlace* first = person->AddPlace(nullptr, rect, FALSE);
    ASSERT_NE(first, nullptr);
    first->m_ptPos = {300, 200};
    auto second = std::make_unique<CPlace>();
    second->m_nStep = 16;
    second->m_nFormation = 2;
    second->m_nSlot = 3;
    second->m_nMode = modeFollowLeader;
    second->m_nWaitBefore = -1;  // WORD-coded
    second->m_bFlex = true;
    second->m_pPerson = person.get();
    // The second place is pushed directly instead of through AddPlace, so its formation number and
    // slot are written exactly as set.
    person->m_places.push_back(std::move(second));

    doc.m_people.push_back(std::move(person));

    MemorySink sink;
    CArchive ar(sink);
    SerializeObjectList(ar, doc.m_formations, kFormationClasses);
    SerializeObjectList(ar, doc.m_people, {RUNTIME_CLASS(CPerson)});
    ar.Flush();

    // The rectangle's record: kind 0, step 0 and number 1 from AddFormation, one place on it, and
    // the pivot at the top-left corner set by the constructor.
    FormationFields rf;
    rf.kind = 0;
    rf.step = 0;
    rf.id = 1;
    rf.people = 1;
    rf.rect[0] = 100, rf.rect[1] = 200, rf.rect[2] = 500, rf.rect[3] = 400;
    rf.pivot = {100, 200};
    // The person's own formation record: kind 7 for a new member's default kind, number 1, its
    // rectangle, and the step left at -1.
    FormationFields marker;
    marker.kind = 7;
    marker.id = 1;
    marker.rect[0] = 276, marker.rect[1] = 226, marker.rect[2] = 324, marker.rect[3] = 274;
    PlaceFields p1;
    p1.formation = 1;
    p1.pos = {300, 200};
    PlaceFields p2;
    p2.step = 16;
    // modeFollowLeader is stored as 1.
    p2.mode = 1;
    p2.formation = 2;
    p2.slot = 3;
    p2.waitBefore = 0xFFFF;
    p2.flex = 1;

    // Classes and objects share one index counter: CDrawRect is 1, the rectangle 2, CPerson 3, the
    // person 4, CPlace 5, and the places 6 and 7. After the marker record come person version 1,
    // the position as LONGs and the place count 2. 0x8005 refers back to class 5 instead of naming
    // CPlace again. The person ends with no step instructions, the new member's default group as
    // 5, the height "60" and a last zero word.
    const Bytes expected = Bytes()
                               .w(1)
                               .newClass("CDrawRect")  // class index 1
                               .append(test::FormationRecord(rf))  // object 2
                               .w(1)
                               .newClass("CPerson")  // class 3
                               .append(test::FormationRecord(marker))  // object 4
                               .w(1)
                               .l(300)
                               .l(250)
                               .w(2)
                               .newClass("CPlace")  // class 5
                               .append(test::PlaceRecord(p1))  // object 6
                               .w(0x8005)
                               .append(test::PlaceRecord(p2))  // object 7
                               .w(0)                           // no step instructions
                               .w(5)
                               .str("60")
                               .w(0);
    EXPECT_EQ(sink.Bytes(), expected.v);
}

TEST(FormationRecord, StoringNormalisesTheBrushInTheObject) {
    CDrawRect f(CRect(0, 0, 10, 10));
    f.m_logbrush.lbStyle = 2;
    f.m_nIdNumber = -1;
    MemorySink sink;
    CArchive ar(sink);
    // WriteObject alone writes the class header and the record, with no list count.
    ar.WriteObject(&f);
    ar.Flush();
    // Storing changes the object itself: brush style 2 becomes 1, and the record version is set to
    // 5.
    EXPECT_EQ(f.m_logbrush.lbStyle, 1u);
    EXPECT_EQ(f.m_wVersion, 5);

    Bytes record;
    // Skips the 2 + 2 + 2 + 9 bytes of the new-class header for the nine-letter name, leaving only
    // the record body for LoadOne to wrap again.
    record.v.assign(sink.Bytes().begin() + 2 + 2 + 2 + 9, sink.Bytes().end());
    auto loaded = LoadOne<CFormation>(record, "CDrawRect");
    EXPECT_EQ(loaded->m_logbrush.lbStyle, 1u);
    EXPECT_EQ(loaded->m_nIdNumber, 65535);  // WORD-coded
    EXPECT_EQ(loaded->GetRuntimeClass(), RUNTIME_CLASS(CDrawRect));
}

TEST(FormationRecord, LoadingSetsMarkerSlotsAndVertices) {
    FormationFields f;
    f.kind = 4;
    f.people = 3;
    f.pivot = {7, 9};
    f.brushStyle = 5;
    f.vertices = {{1, 2}, {3, 4}, {5, 6}};
    f.allocPoints = 1;  // below the count: every vertex still loads
    auto loaded = LoadOne<CFormation>(test::FormationRecord(f), "CDrawPoly");
    // The pivot marker is set from the stored pivot.
    EXPECT_EQ(loaded->m_ptPivotMarker, CPoint(7, 9));
    // A stored brush style of 5 loads as 1.
    EXPECT_EQ(loaded->m_logbrush.lbStyle, 1u);
    EXPECT_EQ(loaded->m_nPeople, 3);
    // Three people give three slot entries, one per person; the first is checked to be empty.
    ASSERT_EQ(loaded->m_places.size(), 3u);
    EXPECT_EQ(loaded->m_places[0], nullptr);
    EXPECT_EQ(loaded->m_nPoints, 3);
    // An allocation of 1, below the count of 3, is raised to 3.
    EXPECT_EQ(loaded->m_nAllocPoints, 3);
    ASSERT_EQ(loaded->m_points.size(), 3u);
    EXPECT_EQ(loaded->m_points[2], CPoint(5, 6));

    // Above the count, the array follows allocPoints: 20 entries for 3 vertices.
    f.allocPoints = 20;
    loaded = LoadOne<CFormation>(test::FormationRecord(f), "CDrawPoly");
    EXPECT_EQ(loaded->m_nAllocPoints, 20);
    EXPECT_EQ(loaded->m_points.size(), 20u);
}

// The oldest record: WORD pairs for the rectangle, pivot, arc handles and vertices, a 10-byte
// pen and an 8-byte brush; no point, fill or arrow flags; curve weight 1.
TEST(FormationRecord, Version0Forms) {
    const Bytes v0 = Bytes()
                         .w(0)
                         .str("Old")
                         .str("L")
                         .w(3)
                         .w(0)
                         .w(1)
                         .w(1)
                         .w(12)
                         .w(0)
                         .w(2)
                         .w(0)
                         .w(0)
                         .w(0)
                         .w(10)
                         .w(20)
                         .w(0xFFFF)  // right -1, zero-extended
                         .w(40)
                         .w(5)
                         .w(6)
                         .d(45.0)
                         .d(0.5)
                         .d(0.25)
                         .d(1.0)
                         .w(0xFC19)  // -999 as a WORD
                         .w(0xFC19)
                         .w(100)
                         .w(200)
                         .d(0.125)
                         .w(1)
                         .w(1)
                         .w(3)
                         .w(0)       // pen style
                         .w(2)       // width x
                         .w(3)       // width y
                         .dw(0x00FF00)
                         .dw(0)      // brush style
                         .dw(0x0000FF)
                         .w(2)
                         .w(10)
                         .w(11)
                         .w(12)
                         .w(13)
                         .w(14);
    auto f = LoadOne<CFormation>(v0, "CDrawPoly");
    EXPECT_EQ(f->m_wVersion, 0);
    EXPECT_EQ(f->m_strName, "Old");
    EXPECT_EQ(f->m_strLabel, "L");
    EXPECT_EQ(f->m_nStep, 12);
    EXPECT_EQ(f->m_nIdNumber, 2);
    // The right edge stored as 0xFFFF comes back as 65535, not -1, because WORD pairs are
    // zero-extended.
    EXPECT_EQ(f->m_rcPosition, CRect(10, 20, 65535, 40));
    EXPECT_EQ(f->m_ptPivot, CPoint(5, 6));
    EXPECT_EQ(f->m_dInterval, 45.0);
    EXPECT_EQ(f->m_dRotation, 0.5);
    // 0xFC19 likewise loads as 64537 rather than -999.
    EXPECT_EQ(f->m_ptArcStart, CPoint(64537, 64537));
    EXPECT_EQ(f->m_ptArcEnd, CPoint(100, 200));
    EXPECT_EQ(f->m_dSkew, 0.125);
    EXPECT_EQ(f->m_nRows, 3);
    EXPECT_EQ(f->m_logpen, (LOGPEN{0, CPoint(2, 3), 0x00FF00}));
    EXPECT_EQ(f->m_logbrush, (LOGBRUSH{0, 0x0000FF, 0}));
    EXPECT_EQ(f->m_nPoints, 2);
    EXPECT_EQ(f->m_nAllocPoints, 10);
    EXPECT_EQ(f->m_points[0], CPoint(11, 12));
    EXPECT_EQ(f->m_points[1], CPoint(13, 14));
    EXPECT_FALSE(f->m_bPoint);
    EXPECT_FALSE(f->m_bFillPeople);
    EXPECT_FALSE(f->m_bArrow);
    // Version 0 has no curve-weight field and gets 1, not the 6 of a new object.
    EXPECT_EQ(f->m_nCurveWeight, 1);
}

TEST(FormationRecord, VersionGatesOfTheLastFields) {
    // Fields 31 to 34 are read from versions 2, 3, 4 and 5; a later version reads as 5.
    struct Case {
        int version;
        int fieldsStored;
        bool point, fill, arrow;
        int curveWeight;
    };
    const Case cases[] = {{1, 0, false, false, false, 1}, {2, 1, true, false, false, 1},
                          {3, 2, true, true, false, 1},   {4, 3, true, true, true, 1},
                          {5, 4, true, true, true, 9},    {9, 4, true, true, true, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        FormationFields f;
        // A stored 2 must load as true, so the flags are read as non-zero tests rather than
        // equality with 1.
        f.point = f.fill = f.arrow = 2;  // any non-zero WORD is on
        f.curveWeight = 9;
        Bytes full = test::FormationRecord(f);
        // The version's low byte is the record's first byte, and every case is below 256, so
        // setting one byte is enough.
        full.v[0] = static_cast<uint8_t>(c.version);
        // Each missing trailing field takes 2 bytes off the end: version 1 loses all four (8
        // bytes), while versions 5 and 9 keep them.
        full.v.resize(full.v.size() - 2 * (4 - c.fieldsStored));
        auto loaded = LoadOne<CFormation>(full, "CDrawPoly");
        EXPECT_EQ(loaded->m_wVersion, c.version);
        EXPECT_EQ(loaded->m_bPoint, c.point);
        EXPECT_EQ(loaded->m_bFillPeople, c.fill);
        EXPECT_EQ(loaded->m_bArrow, c.arrow);
        // When the field is absent, the curve weight falls back to 1 rather than the new-object
        // value of 6.
        EXPECT_EQ(loaded->m_nCurveWeight, c.curveWeight);
    }
}

TEST(PlaceRecord, OlderVersionsAndWordCoding) {
    PlaceFields p;
    p.step = 0xFFFF;  // stored -1
    p.waitAfter = 0xFFFF;
    // A stored flex of 7 loads as true.
    p.flex = 7;
    p.simple = 0;
    Bytes v3 = test::PlaceRecord(p);
    auto place = LoadOne<CPlace>(v3, "CPlace");
    EXPECT_EQ(place->m_nStep, 65535);
    EXPECT_EQ(place->m_nWaitAfter, 65535);
    EXPECT_TRUE(place->m_bFlex);
    EXPECT_FALSE(place->m_bSimple);

    Bytes v2 = v3;
    // Version 2 has no simple field, and the loader then turns simple on, unlike the false of a
    // new place.
    v2.v[0] = 2;
    v2.v.resize(v2.v.size() - 2);  // no simple
    place = LoadOne<CPlace>(v2, "CPlace");
    EXPECT_TRUE(place->m_bFlex);
    EXPECT_TRUE(place->m_bSimple);

    Bytes v1 = v2;
    v1.v[0] = 1;
    // Version 1 also loses flex, which then loads as false.
    v1.v.resize(v1.v.size() - 2);  // no flex
    place = LoadOne<CPlace>(v1, "CPlace");
    EXPECT_FALSE(place->m_bFlex);
    EXPECT_TRUE(place->m_bSimple);
    EXPECT_EQ(place->m_wVersion, 1);

    // Version 0: WORD x, WORD y.
    Bytes v0 = Bytes().w(0);
    // Eleven WORDs, 0 to 10, fill step through waitAfter in order, so formation is 7, slot 8 and
    // waitBefore 9.
    for (int i = 0; i < 11; ++i) v0.w(i);
    // In version 0 the position is a WORD pair: 0xFC19 zero-extends to 64537.
    v0.w(0xFC19).w(30);
    place = LoadOne<CPlace>(v0, "CPlace");
    EXPECT_EQ(place->m_ptPos, CPoint(64537, 30));
    EXPECT_EQ(place->m_nFormation, 7);
    EXPECT_EQ(place->m_nSlot, 8);
    EXPECT_EQ(place->m_nWaitBefore, 9);
    EXPECT_FALSE(place->m_bFlex);
    EXPECT_TRUE(place->m_bSimple);
}

TEST(StepInstRecord, FieldOrderRightBeforeLeft) {
    CStepInst s;
    s.m_nCount = 12;
    s.m_bRight = true;
    s.m_nSteps = 8;
    s.m_dStepSize = 45.0;
    MemorySink sink;
    CArchive ar(sink);
    ar.WriteObject(&s);
    ar.Flush();
    test::StepInstFields f;
    f.count = 12;
    f.right = 1;
    f.steps = 8;
    f.stepSize = 45.0;
    // The written bytes are exactly the class header followed by a version 1 record, with right
    // before left.
    EXPECT_EQ(sink.Bytes(), Bytes().newClass("CStepInst").append(test::StepInstRecord(f)).v);

    Bytes anyVersion = test::StepInstRecord(f);
    // Version 7 reads the same fields as version 1.
    anyVersion.v[0] = 7;
    auto loaded = LoadOne<CStepInst>(anyVersion, "CStepInst");
    EXPECT_TRUE(loaded->m_bRight);
    EXPECT_FALSE(loaded->m_bLeft);
    EXPECT_EQ(loaded->m_nSteps, 8);
    EXPECT_EQ(loaded->m_dStepSize, 45.0);
}

// Builds the person bytes that follow its formation record: the person version, the position (a
// WORD pair in version 0, a LONG pair after that), no places, no step instructions, group 3, the
// height text and a final zero word.
Bytes PersonTail(int version, const std::string& height) {
    Bytes b = Bytes().w(version);
    if (version == 0) {
        b.w(30).w(40);
    } else {
        b.l(30).l(40);
    }
    return b.w(0).w(0).w(3).str(height).w(0);
}

TEST(PersonRecord, HeightTextAndOldPosition) {
    FormationFields marker;
    marker.kind = 8;
    const Bytes v0 = test::FormationRecord(marker).append(PersonTail(0, "60"));
    auto p = LoadOne<CPerson>(v0, "CPerson");
    EXPECT_EQ(p->m_wPersonVersion, 0);
    EXPECT_EQ(p->m_ptPos, CPoint(30, 40));
    // Kind 8 in the marker record loads as kindCircle.
    EXPECT_EQ(p->m_nKind, kindCircle);
    EXPECT_EQ(p->m_nGroup, 3);

    // The number is read in the C locale whatever the environment says.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    // The German locale writes decimals with a comma, so parsing "62.75" under it shows the loader
    // does not follow LC_NUMERIC. Without that locale, the cases still run in C.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    struct Case {
        const char* text;
        int height;
    };
    // The height is twice the leading number, cut toward zero. 62.75 gives 125.5 and so 125; -3.9
    // gives -7.8 and so -7; "7 ft" reads 7 and gives 14. Text with no number, or a number out of
    // range, gives 0.
    const Case cases[] = {{"60", 120}, {"62.75", 125}, {"", 0}, {"7 ft", 14}, {"-3.9", -7},
                          {"abc", 0},  {"1e400", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        p = LoadOne<CPerson>(test::FormationRecord(marker).append(PersonTail(1, c.text)),
                             "CPerson");
        EXPECT_EQ(p->m_strHeight, c.text);
        EXPECT_EQ(p->m_nHeight, c.height);
    }
    // Restores the locale, so later tests in the same process see the locale they started with.
    std::setlocale(LC_NUMERIC, old.c_str());
    if (!german) GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; checked in the C locale only";
}

TEST(PersonDefaults, NewMember) {
    const CPerson p;
    EXPECT_EQ(p.m_nKind, kindSquare);
    EXPECT_EQ(p.m_nGroup, groupHorns);
    EXPECT_EQ(p.m_strHeight, "60");
    // The default height "60" gives 120, the same doubling that a loaded height gets.
    EXPECT_EQ(p.m_nHeight, 120);
    EXPECT_EQ(p.m_strName, "No name");
    EXPECT_EQ(p.m_rcListCell, CRect(-999, -999, -999, -999));
    EXPECT_EQ(p.m_nPathStep, -1);
    EXPECT_EQ(p.m_wPersonVersion, 1);
    EXPECT_EQ(p.m_pClipboardPlace, nullptr);
    EXPECT_EQ(p.m_nCachedSteps, 0);
    const CPlace place;
    EXPECT_EQ(place.m_ptPos, CPoint(-999, -999));
    EXPECT_EQ(place.m_nMode, modeFloat);
    EXPECT_EQ(place.m_wVersion, 3);
    EXPECT_FALSE(place.m_bSimple);
    const CStepInst s;
    EXPECT_EQ(s.m_nCount, 0);
    EXPECT_EQ(s.m_dStepSize, 0.0);
}

// A seeded generator of shows with every kind, people, places and instructions.
class ShowGenerator {
public:
    // Every value comes from m_rng in call order, so a seed always rebuilds the same show.
    // Reordering or adding calls changes every later value.
    explicit ShowGenerator(unsigned seed) : m_rng(seed) {}

    // Both bounds are included.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    double Double() { return std::uniform_real_distribution<double>(-1e4, 1e4)(m_rng); }
    std::string Text() {
        const int kind = Int(0, 9);
        // One draw in ten gives 255 to 700 characters, otherwise 0 to 12. Each character is any
        // byte from 0 to 255, zero included.
        const int n = kind == 0 ? Int(255, 700) : Int(0, 12);
        std::string s(n, 'a');
        for (char& c : s) c = static_cast<char>(Int(0, 255));
        return s;
    }
    // Coordinates reach ±70000, past the 16-bit range, so LONG fields carry values that a WORD
    // could not hold.
    CPoint Point() { return {Int(-70000, 70000), Int(-70000, 70000)}; }

    void FillShape(CFormation& f) {
        f.m_strName = Text();
        f.m_strLabel = Text();
        f.m_bSpreadPeople = Int(0, 1);
        f.m_bScaleToFit = Int(0, 1);
        f.m_bScaleToInterval = Int(0, 1);
        f.m_nStep = Int(-1, 70000);  // WORD-coded: the low 16 bits go round
        f.m_nEndStep = Int(0, 500);
        f.m_nIdNumber = Int(-1, 300);
        f.m_bAbsent = Int(0, 1);
        f.m_bMirrorCopy = Int(0, 1);
        f.m_rcPosition = CRect(Point(), Point());
        f.m_ptPivot = Point();
        f.m_dInterval = Double();
        f.m_dRotation = Double();
        f.m_dArcStart = Double();
        f.m_dArcEnd = Double();
        f.m_ptArcStart = Point();
        f.m_ptArcEnd = Point();
        f.m_dSkew = Double();
        f.m_bReversed = Int(0, 1);
        f.m_bBlock = Int(0, 1);
        f.m_nRows = Int(0, 40);
        // The pen width is a point, and colours go up to 2^30.
        f.m_logpen = {static_cast<DWORD>(Int(0, 6)), Point(), static_cast<COLORREF>(Int(0, 1 << 30))};
        f.m_logbrush = {static_cast<DWORD>(Int(0, 3)), static_cast<COLORREF>(Int(0, 1 << 30)),
                        Int(-5, 5)};
        f.m_nPoints = Int(0, 30);
        // The allocation is at least the vertex count, with up to 12 spare entries past m_nPoints
        // left unset.
        f.m_nAllocPoints = f.m_nPoints + Int(0, 12);
        f.m_points = CFormation::NewPointArray(f.m_nAllocPoints);
        for (int i = 0; i < f.m_nPoints; ++i) f.m_points[i] = Point();
        f.m_bPoint = Int(0, 1);
        f.m_bFillPeople = Int(0, 1);
        f.m_bArrow = Int(0, 1);
        f.m_nCurveWeight = Int(0, 12);
    }

    void Generate(Show& show) {
        // Kinds run from 0 to 6. Polygon, curve and closed-polygon kinds get a CDrawPoly; the
        // others get a plain CFormation one time in six and a CDrawRect otherwise.
        const int formations = Int(1, 8);
        for (int i = 0; i < formations; ++i) {
            const int kind = Int(0, 6);
            std::unique_ptr<CFormation> f;
            if (kind == kindPolygon || kind == kindCurve || kind == kindClosedPolygon) {
                f = std::make_unique<CDrawPoly>();
            } else if (Int(0, 5) == 0) {
                f = std::make_unique<CFormation>();
            } else {
                f = std::make_unique<CDrawRect>();
            }
            FillShape(*f);
            // The kind is set after FillShape and before RecalcOutline, so the outline is computed
            // for the final kind.
            f->m_nKind = kind;
            f->RecalcOutline();
            show.formations.push_back(std::move(f));
        }
        const int people = Int(0, 6);
        for (int i = 0; i < people; ++i) {
            auto p = std::make_unique<CPerson>();
            FillShape(*p);
            // People use kinds 7 to 10.
            p->m_nKind = Int(7, 10);
            p->m_ptPos = Point();
            p->m_nGroup = Int(0, 9);
            // Half the heights are a fixed decimal number; the rest are random bytes.
            p->m_strHeight = Int(0, 1) ? "66.5" : Text();
            for (int k = Int(0, 5); k > 0; --k) {
                auto place = std::make_unique<CPlace>();
                place->m_nStep = Int(0, 400);
                place->m_nMode = Int(0, 6);
                place->m_bAnchor = Int(0, 1);
                place->m_bReverse = Int(0, 1);
                place->m_bClockwise = Int(0, 1);
                place->m_bEndClockwise = Int(0, 1);
                place->m_bBeginClockwise = Int(0, 1);
                // Places refer to formation numbers from 1 up to the formations made in this call.
                // Slots go up to 5 whatever the formation holds.
                place->m_nFormation = Int(1, formations);
                place->m_nSlot = Int(0, 5);
                // Waits of -1 exercise the WORD coding.
                place->m_nWaitBefore = Int(-1, 20);
                place->m_nWaitAfter = Int(-1, 20);
                place->m_ptPos = Point();
                place->m_bFlex = Int(0, 1);
                place->m_bSimple = Int(0, 1);
                place->m_pPerson = p.get();
                p->m_places.push_back(std::move(place));
            }
            for (int k = Int(0, 4); k > 0; --k) {
                auto s = std::make_unique<CStepInst>();
                s->m_nCount = Int(0, 400);
                s->m_bTowardStands = Int(0, 1);
                s->m_bAwayFromStands = Int(0, 1);
                s->m_bLeft = Int(0, 1);
                s->m_bRight = Int(0, 1);
                s->m_nSteps = Int(0, 32);
                s->m_dStepSize = Double();
                p->m_stepInsts.push_back(std::move(s));
            }
            show.people.push_back(std::move(p));
        }
    }

private:
    std::mt19937 m_rng;
};

TEST(ShowStream, WriteReadWriteGivesIdenticalBytes) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        Show show;
        ShowGenerator(seed).Generate(show);
        // The second store is compared with the first, not field by field, so any field lost or
        // changed on load shows as a byte difference. WORD-coded values still match because the
        // first store already cut them: a step of 70000 is stored and reloaded as 4464.
        const std::vector<uint8_t> first = StoreShow(show);
        Show loaded;
        LoadShow(first, loaded);
        // ASSERT ends this seed before the loop below could index past a short list.
        ASSERT_EQ(loaded.formations.size(), show.formations.size());
        ASSERT_EQ(loaded.people.size(), show.people.size());
        for (size_t i = 0; i < show.formations.size(); ++i)
            EXPECT_EQ(loaded.formations[i]->GetRuntimeClass(),
                      show.formations[i]->GetRuntimeClass());
        EXPECT_EQ(StoreShow(loaded), first);
    }
}

// Every cut of a valid stream fails with a cause and frees what it made; flipped bytes either
// load or fail with a cause, never worse.
TEST(ShowStream, DamagedStreamsFailCleanly) {
    Show show;
    ShowGenerator(7).Generate(show);
    // Two generated shows go into one, giving more records and a longer stream.
    ShowGenerator(8).Generate(show);
    const std::vector<uint8_t> good = StoreShow(show);
    // Every prefix, from 0 bytes up to one byte short of the whole stream, must throw; a load that
    // returns counts as a failure.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        Show loaded;
        try {
            LoadShow(cut, loaded);
            ADD_FAILURE() << "a stream cut at " << n << " loaded";
        } catch (const CArchiveException& e) {
            // Only these causes are accepted for a cut stream.
            EXPECT_TRUE(e.m_cause == 3 || e.m_cause == 5 || e.m_cause == 6 || e.m_cause == 7);
        }
    }
    // The seed is fixed, so the same 3000 damaged streams are tried on every run.
    std::mt19937 rng(99);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bad = good;
        // One to four positions are overwritten with random bytes; a position may be hit twice or
        // keep its old value.
        for (int k = std::uniform_int_distribution<int>(1, 4)(rng); k > 0; --k)
            bad[std::uniform_int_distribution<size_t>(0, bad.size() - 1)(rng)] =
                static_cast<uint8_t>(rng());
        Show loaded;
        try {
            // Both a completed load and an archive exception pass. bad_alloc is reported, and any
            // other exception escapes and fails the test.
            LoadShow(bad, loaded);
        } catch (const CArchiveException&) {
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "a damaged stream asked for too much memory";
        }
    }
}

// Slot and vertex arrays are sized from stored numbers before their data: a small damaged file
// that claims 65535 of both in every record fails instead of asking for gigabytes.
TEST(ShowStream, ArraysSizedFromTheFileAreBounded) {
    FormationFields greedy;
    greedy.people = 65535;
    greedy.allocPoints = 65535;
    const int records = 400;
    // Builds 400 records, each claiming 65535 slots and 65535 allocated vertices, though none of
    // them carries vertex data.
    Bytes stream = Bytes().w(records).newClass("CDrawPoly").append(test::FormationRecord(greedy));
    // 0x8001 refers back to class 1, CDrawPoly, for every record after the first.
    for (int i = 1; i < records; ++i) stream.w(0x8001).append(test::FormationRecord(greedy));
    Show show;
    try {
        LoadShow(stream.v, show);
        // No people-list count follows the formations, so even reading all of them ends in
        // endOfFile.
        ADD_FAILURE() << "loaded";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }

    // A few such records are still read as they stand.
    Bytes few = Bytes().w(2).newClass("CDrawPoly").append(test::FormationRecord(greedy)).w(0x8001).append(
        test::FormationRecord(greedy));
    // An empty people list lets this short stream load completely.
    few.w(0);
    Show loaded;
    LoadShow(few.v, loaded);
    ASSERT_EQ(loaded.formations.size(), 2u);
    // The second record keeps its 65535 slots and its allocation as stored.
    EXPECT_EQ(loaded.formations[1]->m_places.size(), 65535u);
    EXPECT_EQ(loaded.formations[1]->m_nAllocPoints, 65535);
}

TEST(Clone, CopiesTheShapeAndNotTheIdentity) {
    CDrawPoly f(CRect(10, 20, 300, 400));
    f.m_nKind = kindCurve;
    f.m_strName = "Wedge";
    f.m_strLabel = "W";
    f.m_nIdNumber = 4;
    f.m_nStep = 32;
    f.m_nEndStep = 40;
    f.m_bAbsent = 1;
    f.m_ptPivot = {50, 60};
    f.m_ptPivotMarker = {55, 66};
    f.m_ptArcStart = {1, 2};
    f.m_dRotation = 0.5;
    f.m_dSkew = 0.25;
    f.m_dInterval = 45.0;
    f.m_bScaleToFit = 1;
    f.m_bReversed = 1;
    f.m_bBlock = 1;
    f.m_nRows = 2;
    f.m_nCurveWeight = 3;
    f.m_bMirrorCopy = 1;
    f.m_bFillPeople = true;
    f.m_bArrow = true;
    f.m_bPoint = true;
    f.m_nAllocPoints = 10;
    f.m_points = CFormation::NewPointArray(10);
    f.m_nPoints = 2;
    f.m_points[1] = {7, 8};
    f.m_samples = {{1, 1}, {2, 2}};
    f.m_nSamples = 2;
    f.m_nAllocLengths = 3;
    f.m_segLengths = {1, 2, 3};
    f.m_cumLengths = {1, 3, 6};
    f.m_dPathLength = 6.0;
    f.m_nPeople = 1;
    f.m_places = CFormation::NewPointerArray(1);

    // With no document, Clone returns an object the caller owns, of the same runtime class as the
    // source.
    std::unique_ptr<CFormation> c(f.Clone(nullptr));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetRuntimeClass(), RUNTIME_CLASS(CDrawPoly));
    EXPECT_EQ(c->m_nKind, kindCurve);
    EXPECT_EQ(c->m_rcPosition, f.m_rcPosition);
    EXPECT_EQ(c->m_ptPivot, CPoint(50, 60));
    // The clone's pivot marker is reset to the pivot, not copied from (55, 66).
    EXPECT_EQ(c->m_ptPivotMarker, CPoint(50, 60));
    EXPECT_EQ(c->m_dSkew, 0.25);
    EXPECT_EQ(c->m_nCurveWeight, 3);
    EXPECT_EQ(c->m_bMirrorCopy, 1);
    EXPECT_TRUE(c->m_bPoint);
    EXPECT_EQ(c->m_nAllocPoints, 10);
    EXPECT_EQ(c->m_points.size(), 10u);
    EXPECT_EQ(c->m_points[1], CPoint(7, 8));
    EXPECT_EQ(c->m_samples, f.m_samples);
    EXPECT_EQ(c->m_cumLengths, f.m_cumLengths);
    EXPECT_EQ(c->m_dPathLength, 6.0);
    // Constructor values stay.
    EXPECT_EQ(c->m_strName, "No name");
    EXPECT_EQ(c->m_strLabel, "");
    EXPECT_EQ(c->m_nIdNumber, -1);
    EXPECT_EQ(c->m_nStep, -1);
    EXPECT_EQ(c->m_nEndStep, 0);
    EXPECT_EQ(c->m_bAbsent, 0);
    EXPECT_EQ(c->m_nPeople, 0);
    EXPECT_TRUE(c->m_places.empty());
    // The arc-start handle is not copied either.
    EXPECT_EQ(c->m_ptArcStart, CPoint(-999, -999));

    CKoDoc doc;
    doc.m_nCurrentStep = 16;
    doc.m_dDefaultInterval = 72.0;
    doc.m_crFormationLine = 0x123456;
    // Given a document, the clone is added to it. It takes the document's current step, number 1
    // as its first formation, the default interval and the formation line colour, and the document
    // is marked modified. The temporary source is destroyed at the end of the statement, while the
    // document holds the clone.
    CFormation* added = CDrawRect(CRect(0, 0, 5, 5)).Clone(&doc);
    ASSERT_EQ(doc.m_formations.size(), 1u);
    EXPECT_EQ(doc.m_formations[0].get(), added);
    EXPECT_EQ(added->GetRuntimeClass(), RUNTIME_CLASS(CDrawRect));
    EXPECT_EQ(added->m_nStep, 16);
    EXPECT_EQ(added->m_nIdNumber, 1);
    EXPECT_EQ(added->m_dInterval, 72.0);
    EXPECT_EQ(added->m_logpen.lopnColor, 0x123456u);
    EXPECT_EQ(added->m_pDocument, &doc);
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace ko

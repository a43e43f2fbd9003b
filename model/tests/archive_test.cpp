// The byte stream: primitives, strings and counts at their prefix boundaries, object tags with
// long forms, and how malformed streams fail.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <system_error>

#include <gtest/gtest.h>

#include "model/archive.h"
#include "model/formation.h"
#include "model/person.h"
#include "model/tests/bytes.h"

namespace ko {
namespace {

using test::Bytes;

// Runs `write` against an archive over memory, flushing before the bytes are taken so nothing
// still held by the archive is left out.
std::vector<uint8_t> Store(const std::function<void(CArchive&)>& write) {
    MemorySink sink;
    CArchive ar(sink);
    write(ar);
    ar.Flush();
    return sink.TakeBytes();
}

// The cause of the failure that reading `bytes` with `read` raises, or -1 when it succeeds.
int LoadCause(const std::vector<uint8_t>& bytes, const std::function<void(CArchive&)>& read) {
    // Only CArchiveException is turned into a cause; any other exception passes through and fails
    // the test.
    MemorySource source(bytes);
    CArchive ar(source);
    try {
        read(ar);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

// The bytes of one step instruction record as these tests build it: the word 1, the count, four
// zero words, the steps and a double.
Bytes StepInstRecord(int count, int steps) {
    return Bytes().w(1).w(count).w(0).w(0).w(0).w(0).w(steps).d(0.0);
}

TEST(ArchivePrimitives, LittleEndianValues) {
    const auto bytes = Store([](CArchive& ar) {
        ar << BYTE{0xAB} << WORD{0x1234} << LONG{-2} << DWORD{0x00C0FFEE} << 1.5;
        // WriteWordInt keeps the low 16 bits, so -999 is stored as 65536 - 999 = 64537 and -1 as
        // 0xFFFF.
        ar.WriteWordInt(-999);
        ar.WriteWordInt(-1);
        ar << CPoint(-999, 7) << CRect(1, 2, 3, 4);
    });
    const Bytes expected = Bytes()
                               .b(0xAB)
                               .w(0x1234)
                               .l(-2)
                               .dw(0x00C0FFEE)
                               .d(1.5)
                               .w(64537)
                               .w(0xFFFF)
                               .l(-999)
                               .l(7)
                               .l(1)
                               .l(2)
                               .l(3)
                               .l(4);
    EXPECT_EQ(bytes, expected.v);

    MemorySource source(bytes);
    CArchive ar(source);
    BYTE b;
    WORD w;
    LONG l;
    DWORD d;
    double x;
    ar >> b >> w >> l >> d >> x;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(d, 0x00C0FFEEu);
    EXPECT_EQ(x, 1.5);
    // Reading back zero-extends, so -999 does not survive a WORD-coded round trip. The CPoint's
    // LONG coordinates do keep -999.
    EXPECT_EQ(ar.ReadWordInt(), 64537);  // WORD-coded: zero-extended
    EXPECT_EQ(ar.ReadWordInt(), 65535);
    CPoint p;
    CRect r;
    ar >> p >> r;
    EXPECT_EQ(p, CPoint(-999, 7));
    EXPECT_EQ(r, CRect(1, 2, 3, 4));
}

// A length below 255 is one byte. Otherwise 0xFF is followed by a word, and a length of 65534 or
// more escapes through the word 0xFFFF to a dword. For example, 70000 = 0x11170 gives FF FF FF 70
// 11 01 00. The word 0xFFFE is never used as a length here.
TEST(ArchiveStrings, PrefixAtEachBoundary) {
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string s(c.length, 'x');
        // Reading goes by the stored length, so a NUL inside the text comes back intact.
        if (c.length > 2) s[1] = '\0';  // embedded NUL survives
        const auto bytes = Store([&](CArchive& ar) { ar << s; });
        // After the prefix there is exactly one byte per character.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin()));
        std::string back;
        EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { ar >> back; }), -1);
        EXPECT_EQ(back, s);
    }
}

TEST(ArchiveStrings, WideTextIsConvertedTo1252) {
    // Marker, then a one-byte length of 4 characters: 'A', EURO SIGN, 'e' acute, CJK (unmappable).
    const Bytes wide = Bytes().b(0xFF).w(0xFFFE).b(4).w('A').w(0x20AC).w(0x00E9).w(0x4E2D);
    std::string s;
    EXPECT_EQ(LoadCause(wide.v, [&](CArchive& ar) { ar >> s; }), -1);
    EXPECT_EQ(s, std::string("A\x80\xE9?"));

    // The second prefix can be long too.
    Bytes longWide = Bytes().b(0xFF).w(0xFFFE).b(0xFF).w(300);
    for (int i = 0; i < 300; ++i) longWide.w('z');
    EXPECT_EQ(LoadCause(longWide.v, [&](CArchive& ar) { ar >> s; }), -1);
    EXPECT_EQ(s, std::string(300, 'z'));
}

TEST(ArchiveCounts, ShortAndLongForms) {
    struct Case {
        uint32_t n;
        Bytes bytes;
    };
    // Counts below 0xFFFF are one word; 0xFFFF and above take 0xFFFF and then a dword, so 0xFFFE
    // stays short.
    const Case cases[] = {
        {0, Bytes().w(0)},
        {0xFFFE, Bytes().w(0xFFFE)},
        {0xFFFF, Bytes().w(0xFFFF).dw(0xFFFF)},
        {0x12345, Bytes().w(0xFFFF).dw(0x12345)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.n); }), c.bytes.v);
        uint32_t back = 0;
        EXPECT_EQ(LoadCause(c.bytes.v, [&](CArchive& ar) { back = ar.ReadCount(); }), -1);
        EXPECT_EQ(back, c.n);
    }
}

TEST(ArchiveStringLists, CountThenStringsAndLoadingAppends) {
    std::vector<std::string> list = {"a", "", "bc"};
    const auto bytes = Store([&](CArchive& ar) { SerializeStringList(ar, list); });
    EXPECT_EQ(bytes, Bytes().w(3).str("a").str("").str("bc").v);
    // Loading appends to the list rather than replacing it, so "kept" remains first.
    std::vector<std::string> loaded = {"kept"};
    EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { SerializeStringList(ar, loaded); }), -1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"kept", "a", "", "bc"}));
}

// The stream readers the malformed-input table uses.
enum class Reader { formationList, peopleList, stepInstList, anyObjects, string, doubles, count };

void Read(CArchive& ar, Reader reader) {
    switch (reader) {
        case Reader::formationList: {
            OwnedList<CFormation> list;
            SerializeObjectList(ar, list,
                                {RUNTIME_CLASS(CFormation), RUNTIME_CLASS(CDrawRect),
                                 RUNTIME_CLASS(CDrawPoly)});
            break;
        }
        case Reader::peopleList: {
            OwnedList<CPerson> list;
            SerializeObjectList(ar, list, {RUNTIME_CLASS(CPerson)});
            break;
        }
        case Reader::stepInstList: {
            OwnedList<CStepInst> list;
            SerializeObjectList(ar, list, {RUNTIME_CLASS(CStepInst)});
            break;
        }
        // Eight references are read, alternately of any class and of CStepInst. Each distinct
        // object is owned once in `made`, so back-references are not freed twice and everything is
        // freed when a read throws.
        case Reader::anyObjects: {  // object references until the stream ends
            std::vector<std::unique_ptr<CObject>> made;
            std::vector<CObject*> seen;
            for (int i = 0; i < 8; ++i) {
                CObject* o = ar.ReadObject(i % 2 ? RUNTIME_CLASS(CStepInst) : nullptr);
                if (o && std::find(seen.begin(), seen.end(), o) == seen.end()) {
                    made.emplace_back(o);
                    seen.push_back(o);
                }
            }
            break;
        }
        case Reader::string: {
            std::string s;
            ar >> s;
            break;
        }
        case Reader::doubles: {
            double d;
            ar >> d;
            break;
        }
        case Reader::count:
            ar.ReadCount();
            break;
    }
}

TEST(ArchiveMalformed, EachStreamFailsWithItsCause) {
    constexpr int eof = CArchiveException::endOfFile, badIndex = CArchiveException::badIndex,
                  badClass = CArchiveException::badClass,
                  badSchema = CArchiveException::badSchema;
    // A new CStepInst object: its class takes index 1 and the object index 2, which the class and
    // object indices in the cases below refer to.
    const Bytes inst = Bytes().newClass("CStepInst").append(StepInstRecord(4, 2));
    struct Case {
        const char* name;
        Bytes bytes;
        Reader reader;
        int cause;
    };
    // Tag 0x8000 is a class tag naming index 0. The long form is 0x7FFF followed by a dword whose
    // high bit marks a class. A new class is 0xFFFF, a schema word, a name-length word and the
    // name. Owned lists refuse null and back-references with badIndex. A name shorter than its
    // stated length is badClass, while a description that ends before its name length is eof.
    const Case cases[] = {
        {"empty stream", Bytes(), Reader::count, eof},
        {"count cut short", Bytes().b(0x01), Reader::count, eof},
        {"end inside a double", Bytes().dw(0).w(0).b(0), Reader::doubles, eof},
        {"string longer than the stream", Bytes().b(5).raw("abc"), Reader::string, eof},
        {"string length 0xFFFFFFFF", Bytes().b(0xFF).w(0xFFFF).dw(0xFFFFFFFF), Reader::string,
         eof},
        {"wide string of 0xFFFFFFFF characters",
         Bytes().b(0xFF).w(0xFFFE).b(0xFF).w(0xFFFF).dw(0xFFFFFFFF), Reader::string, eof},
        {"wide string cut short", Bytes().b(0xFF).w(0xFFFE).b(2).w('a').b('b'), Reader::string,
         eof},
        {"tag 0x8000 names class 0", Bytes().w(1).w(0x8000), Reader::stepInstList, badIndex},
        {"long class tag of class 0", Bytes().w(1).w(0x7FFF).dw(0x80000000),
         Reader::stepInstList, badIndex},
        {"class index above the highest", Bytes().w(2).append(inst).w(0x8005),
         Reader::stepInstList, badIndex},
        {"class index names an object", Bytes().w(2).append(inst).w(0x8002),
         Reader::stepInstList, badIndex},
        {"null in an owned list", Bytes().w(1).w(0), Reader::stepInstList, badIndex},
        {"long null in an owned list", Bytes().w(1).w(0x7FFF).dw(0), Reader::stepInstList,
         badIndex},
        {"back-reference in an owned list", Bytes().w(2).append(inst).w(2),
         Reader::stepInstList, badIndex},
        {"object index above the highest", Bytes().w(9), Reader::anyObjects, badIndex},
        {"object index names a class", Bytes().append(inst).w(1), Reader::anyObjects,
         badIndex},
        {"schema 1", Bytes().w(1).w(0xFFFF).w(1).w(7).raw("CPerson"), Reader::peopleList,
         badSchema},
        {"name in lower case", Bytes().w(1).w(0xFFFF).w(0).w(7).raw("cperson"),
         Reader::peopleList, badClass},
        {"name of 64 bytes", Bytes().w(1).w(0xFFFF).w(0).w(64).raw(std::string(64, 'C')),
         Reader::peopleList, badClass},
        {"name cut short", Bytes().w(1).w(0xFFFF).w(0).w(9).raw("CDraw"), Reader::formationList,
         badClass},
        {"class description cut short", Bytes().w(1).w(0xFFFF).w(0), Reader::formationList,
         eof},
        {"unknown class", Bytes().w(1).newClass("CObject"), Reader::formationList, badClass},
        {"a member in the formation list", Bytes().w(1).newClass("CPerson"),
         Reader::formationList, badClass},
        {"a place in the formation list", Bytes().w(1).newClass("CPlace"),
         Reader::formationList, badClass},
        {"a formation in the people list", Bytes().w(1).newClass("CDrawRect"),
         Reader::peopleList, badClass},
        {"more elements counted than stored", Bytes().w(3).append(inst), Reader::stepInstList,
         eof},
        {"record cut short", Bytes().w(1).newClass("CStepInst").w(1).w(4), Reader::stepInstList,
         eof},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadCause(c.bytes.v, [&](CArchive& ar) { Read(ar, c.reader); }), c.cause);
    }
}

TEST(ArchiveObjects, LongNullReadsAsNullAndBackReferencesResolve) {
    // The long null reads as null and takes no index, so the class still gets 1 and the first
    // instruction 2. Then come a short back-reference 2, the long back-reference 2 and the short
    // new-object tag 0x8001 of class 1.
    const Bytes bytes = Bytes()
                            .w(0x7FFF)
                            .dw(0)
                            .newClass("CStepInst")
                            .append(StepInstRecord(3, 1))
                            .w(0x0002)
                            .w(0x7FFF)
                            .dw(2)
                            .w(0x8001)
                            .append(StepInstRecord(5, 1));
    MemorySource source(bytes.v);
    CArchive ar(source);
    EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CStepInst)), nullptr);
    std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CStepInst)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<CStepInst*>(first.get())->m_nCount, 3);
    EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CStepInst)), first.get());
    // A back-reference read with no expected class returns the same object.
    EXPECT_EQ(ar.ReadObject(nullptr), first.get());
    std::unique_ptr<CObject> second(ar.ReadObject(nullptr));
    EXPECT_EQ(static_cast<CStepInst*>(second.get())->m_nCount, 5);
}

TEST(ArchiveObjects, BackReferenceOfAnotherClassIsBadClass) {
    // A new CPlace is class 1 and object 2, and the final word 2 refers back to it.
    const Bytes bytes = Bytes().newClass("CPlace").append(Bytes()
                                                              .w(3)
                                                              .w(0)
                                                              .w(0)
                                                              .w(0)
                                                              .w(0)
                                                              .w(0)
                                                              .w(0)
                                                              .w(0)
                                                              .w(1)
                                                              .w(0)
                                                              .w(0)
                                                              .w(0)
                                                              .l(0)
                                                              .l(0)
                                                              .w(0)
                                                              .w(0))
                            .w(2);
    std::unique_ptr<CObject> place;
    EXPECT_EQ(LoadCause(bytes.v,
                        [&](CArchive& ar) {
                            place.reset(ar.ReadObject(RUNTIME_CLASS(CPlace)));
                            // Reading object 2 while expecting a formation is badClass; the place
                            // made before the failure stays owned by `place`.
                            ar.ReadObject(RUNTIME_CLASS(CFormation));
                        }),
              CArchiveException::badClass);
    EXPECT_NE(place, nullptr);
}

TEST(ArchiveObjects, LongTagsPastIndex0x7FFF) {
    // 33,000 instructions take indices 2..33001; the place class then gets 33002 and its
    // first place 33003. Later tags need the long forms.
    constexpr int kCount = 33000;
    OwnedList<CStepInst> insts;
    for (int i = 0; i < kCount; ++i) {
        insts.push_back(std::make_unique<CStepInst>());
        insts.back()->m_nCount = i & 0xFFFF;
    }
    CPlace a, b;
    a.m_nStep = 1;
    b.m_nStep = 2;
    const auto bytes = Store([&](CArchive& ar) {
        for (const auto& s : insts) ar.WriteObject(s.get());
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(insts[0].get());
        ar.WriteObject(insts[kCount - 1].get());
        ar.WriteObject(&b);
    });

    Bytes expected = Bytes().newClass("CStepInst").append(StepInstRecord(0, 0));
    // Every instruction after the first is a new object of class 1, tag 0x8001.
    for (int i = 1; i < kCount; ++i) expected.w(0x8001).append(StepInstRecord(i & 0xFFFF, 0));
    Bytes placeRec;
    auto place = [](int step) {
        return Bytes().w(3).w(step).w(0).w(0).w(0).w(0).w(0).w(0).w(0).w(0).w(0).w(0).l(-999).l(
            -999).w(0).w(0);
    };
    expected.newClass("CPlace").append(place(1));
    // The place class index 33002 is past 0x7FFF, so the new-object tag goes long: 0x7FFF, then a
    // dword with the class bit set.
    expected.w(0x7FFF).dw(0x80000000u | 33002).append(place(2));
    expected.w(0x0002);              // first instruction, short back-reference
    // Index 33001 is past 0x7FFF, so this back-reference is long; the first instruction, at index
    // 2, stays short.
    expected.w(0x7FFF).dw(33001);    // last instruction, long back-reference
    // Class 33002 and the first place 33003 put the second place at 33004.
    expected.w(0x7FFF).dw(33004);    // the second place
    ASSERT_EQ(bytes.size(), expected.v.size());
    EXPECT_EQ(bytes, expected.v);

    MemorySource source(bytes);
    CArchive ar(source);
    std::vector<std::unique_ptr<CObject>> made;
    // `made` owns every object read; the back-references after it return these same pointers.
    for (int i = 0; i < kCount + 2; ++i) made.emplace_back(ar.ReadObject(nullptr));
    EXPECT_EQ(static_cast<CPlace*>(made[kCount + 1].get())->m_nStep, 2);
    EXPECT_EQ(ar.ReadObject(nullptr), made[0].get());
    EXPECT_EQ(ar.ReadObject(nullptr), made[kCount - 1].get());
    // A back-reference passes when its object is of the expected class.
    EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CPlace)), made[kCount + 1].get());
}

TEST(ArchiveObjects, IndexTableLimit) {
    CStepInst a, b;
    MemorySink sink;
    CArchive ar(sink);
    // A limit of 3 leaves only indices 1 and 2, both of which the first object takes, so the
    // second write has no index.
    ar.SetMaxIndexCountForTesting(3);  // indices 1 and 2 only
    ar.WriteObject(&a);                // class 1, object 2
    try {
        ar.WriteObject(&b);
        FAIL() << "no failure";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }

    const Bytes two = Bytes().w(2).newClass("CStepInst").append(StepInstRecord(0, 0)).w(0x8001).append(
        StepInstRecord(1, 0));
    MemorySource source(two.v);
    CArchive in(source);
    in.SetMaxIndexCountForTesting(3);
    OwnedList<CStepInst> list;
    try {
        SerializeObjectList(in, list, {RUNTIME_CLASS(CStepInst)});
        FAIL() << "no failure";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    // The first element was read and added to the list before the second failed, so the list keeps
    // it.
    EXPECT_EQ(list.size(), 1u);
}

// A sink that fails once it has taken `limit` bytes, as a full disk does.
class FailingSink : public ByteSink {
public:
    explicit FailingSink(size_t limit) : m_limit(limit) {}
    // The write that would pass the limit throws ENOSPC and counts nothing. 10000 words are 20000
    // bytes, so this store fails either while writing or at Flush.
    void Write(const uint8_t*, size_t n) override {
        if (m_taken + n > m_limit) throw std::system_error(ENOSPC, std::generic_category());
        m_taken += n;
    }
    size_t m_limit, m_taken = 0;
};

TEST(ArchiveSinks, AFailingSinkEndsTheStore) {
    FailingSink sink(5000);
    CArchive ar(sink);
    try {
        for (int i = 0; i < 10000; ++i) ar << WORD{1};
        ar.Flush();
        FAIL() << "no failure";
    } catch (const std::system_error& e) {
        // The sink's system_error reaches the caller unchanged, not as a CArchiveException.
        EXPECT_EQ(e.code().value(), ENOSPC);
    }
}

TEST(ArchiveFiles, WriteThenReadAFile) {
    char dir[] = "/tmp/ko_archive_XXXXXX";
    // mkdtemp replaces the X's in place, giving this run its own directory.
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/show.sho";
    {
        FileSink sink(path);
        CArchive ar(sink);
        for (int i = 0; i < 3000; ++i) ar << std::string("abc") << DWORD(i);
        ar.Flush();
        sink.Close();
    }
    {
        FileSource source(path);
        // Each record is a one-byte length, three characters and a four-byte DWORD, so 8 bytes,
        // and 3000 of them make 24000.
        EXPECT_EQ(source.Remaining(), 3000u * 8);
        CArchive ar(source);
        for (int i = 0; i < 3000; ++i) {
            std::string s;
            DWORD d;
            ar >> s >> d;
            ASSERT_EQ(s, "abc");
            ASSERT_EQ(d, DWORD(i));
        }
        WORD w;
        // Reading past the end of a file raises the archive's own exception.
        EXPECT_THROW(ar >> w, CArchiveException);
    }
    try {
        FileSource missing(std::string(dir) + "/missing.sho");
        FAIL() << "opened a missing file";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code().value(), ENOENT);
    }
    // A directory and a FIFO are refused when the source is opened, each with a system_error.
    EXPECT_THROW(FileSource folder(dir), std::system_error);  // not a regular file
    const std::string fifo = std::string(dir) + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(FileSource pipe(fifo), std::system_error);  // never blocks on a FIFO
    unlink(fifo.c_str());
    unlink(path.c_str());
    rmdir(dir);
}

}  // namespace
}  // namespace ko

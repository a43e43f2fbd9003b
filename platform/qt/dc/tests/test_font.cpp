/*
 * Builds a minimal TrueType font in memory, byte by byte, and registers it with Qt. Bytes appends
 * big-endian integers, tags and padding. Glyphs, CharacterMap and Names build the glyf, cmap and
 * name tables, and MakeTestFont builds the others and writes a table directory giving each table's
 * checksum, offset and length. It then appends the padded tables in directory order and patches
 * the head table's checksum adjustment over the finished file. AddTestFont passes the bytes to
 * QFontDatabase and returns the first family name it reports.
 */
#include "platform/qt/dc/tests/test_font.h"

#include <QFontDatabase>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

namespace ko::testing {

namespace {

// Big-endian writing, as every table of a TrueType file is.
struct Bytes {
    std::vector<uint8_t> data;
    void U8(unsigned v) { data.push_back(static_cast<uint8_t>(v)); }
    void U16(unsigned v) {
        U8(v >> 8);
        U8(v);
    }
    // Casting through int16_t keeps the two's-complement pattern, so -200 is written as 0xFF38.
    void I16(int v) { U16(static_cast<uint16_t>(static_cast<int16_t>(v))); }
    void U32(uint32_t v) {
        U16(v >> 16);
        U16(v & 0xFFFF);
    }
    void Zeros(size_t n) { data.insert(data.end(), n, 0); }
    void Tag(const char* tag) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(tag[i]));
    }
    void Append(const Bytes& other) { data.insert(data.end(), other.data.begin(), other.data.end()); }
    // Every table starts on a 4-byte boundary, and checksums are taken over whole 32-bit words.
    void Pad() {
        while (data.size() % 4) U8(0);
    }
};

// Sums big-endian 32-bit words with wraparound, and missing trailing bytes count as zero: bytes 01
// 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
uint32_t Checksum(const std::vector<uint8_t>& d) {
    uint32_t sum = 0;
    for (size_t i = 0; i < d.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < d.size() ? d[i + k] : 0);
        sum += word;
    }
    return sum;
}

constexpr int kUnitsPerEm = 1000;
constexpr int kAdvance = 600;

// Three glyphs: none, a solid block from the baseline to the em's top, a space.
Bytes Glyphs(std::vector<uint32_t>& offsets) {
    Bytes glyf;
    // loca entry i is where glyph i starts and entry i+1 where it ends, so {0, 0} leaves glyph 0
    // with no outline.
    offsets = {0, 0};
    // The block: one contour of four on-curve points.
    glyf.I16(1);  // contours
    // The block's bounds are xMin 50, yMin 0, xMax 550, yMax 1000.
    glyf.I16(50);
    glyf.I16(0);
    glyf.I16(550);
    glyf.I16(kUnitsPerEm);
    glyf.U16(3);  // the last point of the contour
    glyf.U16(0);  // no instructions
    for (int i = 0; i < 4; ++i) glyf.U8(0x01);  // on curve, long coordinates
    const int xs[4] = {50, 50, 550, 550}, ys[4] = {0, kUnitsPerEm, kUnitsPerEm, 0};
    // Coordinates are stored as deltas from the previous point: x is 50, 0, 500, 0 and y is 0,
    // 1000, 0, -1000.
    for (int i = 0, last = 0; i < 4; last = xs[i++]) glyf.I16(xs[i] - last);
    for (int i = 0, last = 0; i < 4; last = ys[i++]) glyf.I16(ys[i] - last);
    glyf.Pad();
    // This marks the end of the block and the start of glyph 2. The same value follows, so glyph 2
    // is empty.
    offsets.push_back(static_cast<uint32_t>(glyf.data.size()));
    offsets.push_back(static_cast<uint32_t>(glyf.data.size()));  // the space: no outline
    return glyf;
}

// A Unicode (3, 1) character map: the space to glyph 2, 'H' to the block.
Bytes CharacterMap() {
    Bytes sub;
    struct Segment {
        unsigned first, last;
        int delta;  // glyph = character + delta
    } segments[] = {{0x20, 0x20, 2 - 0x20}, {0x48, 0x48, 1 - 0x48}, {0xFFFF, 0xFFFF, 1}};
    const unsigned n = 3;
    sub.U16(4);
    // 16 bytes of fixed fields plus four arrays of n 16-bit values: 16 + 24 = 40.
    sub.U16(16 + 8 * n);  // length
    sub.U16(0);
    sub.U16(2 * n);
    sub.U16(4);  // search range: 2 * 2^floor(log2 n)
    sub.U16(1);
    sub.U16(2 * n - 4);
    for (const Segment& s : segments) sub.U16(s.last);
    sub.U16(0);
    for (const Segment& s : segments) sub.U16(s.first);
    for (const Segment& s : segments) sub.I16(s.delta);
    // With idRangeOffset zero, the delta alone maps each character.
    for (unsigned i = 0; i < n; ++i) sub.U16(0);
    Bytes cmap;
    cmap.U16(0);
    cmap.U16(1);
    cmap.U16(3);
    cmap.U16(1);
    // The subtable follows the 4-byte header and the single 8-byte encoding record.
    cmap.U32(12);
    cmap.Append(sub);
    return cmap;
}

Bytes Names(const std::string& family) {
    // The strings for name ids 1, 2, 4 and 6: family, subfamily, full name and PostScript name.
    const std::string texts[] = {family, "Regular", family, family};
    const unsigned ids[] = {1, 2, 4, 6};
    Bytes strings;
    Bytes name;
    name.U16(0);
    name.U16(4);
    // String storage starts after the 6-byte header and four 12-byte records.
    name.U16(6 + 12 * 4);
    for (int i = 0; i < 4; ++i) {
        name.U16(3);
        name.U16(1);
        name.U16(0x409);
        name.U16(ids[i]);
        name.U16(static_cast<unsigned>(texts[i].size() * 2));
        name.U16(static_cast<unsigned>(strings.data.size()));
        // Each byte becomes one big-endian 16-bit unit, which is why the length above is twice the
        // byte count.
        for (char c : texts[i]) strings.U16(static_cast<unsigned char>(c));
    }
    name.Append(strings);
    return name;
}

}  // namespace

std::vector<uint8_t> MakeTestFont(const std::string& family, int ascent, int descent) {
    std::vector<uint32_t> loca;
    const Bytes glyf = Glyphs(loca);

    Bytes head;
    head.U32(0x00010000);
    head.U32(0x00010000);
    // The field stays zero while the table checksums and the whole-file checksum are taken.
    head.U32(0);  // the file's checksum adjustment, set below
    // This is the fixed number the head table format requires.
    head.U32(0x5F0F3CF5);
    head.U16(0x000B);  // baseline and left side bearing at 0, integer scaling
    head.U16(kUnitsPerEm);
    head.Zeros(16);  // created, modified
    head.I16(50);  // the bounds of the glyphs: the block's
    head.I16(0);
    head.I16(550);
    head.I16(kUnitsPerEm);
    head.U16(0);
    head.U16(8);
    head.I16(2);
    // Long offsets here must match loca being written with U32 below.
    head.I16(1);  // long offsets in loca
    head.I16(0);

    Bytes hhea;
    hhea.U32(0x00010000);
    // The descender is stored negative. ascent 800 and descent 200 write 800 and -200.
    hhea.I16(ascent);
    hhea.I16(-descent);
    hhea.I16(0);
    hhea.U16(kAdvance);
    hhea.I16(0);
    hhea.I16(0);
    hhea.I16(550);
    hhea.I16(1);
    hhea.I16(0);
    hhea.I16(0);
    hhea.Zeros(8);
    hhea.I16(0);
    // Three horizontal metrics, one per glyph, as hmtx writes.
    hhea.U16(3);

    Bytes maxp;
    maxp.U32(0x00010000);
    // Three glyphs, at most 4 points in 1 contour, and no composites.
    maxp.U16(3);
    maxp.U16(4);
    maxp.U16(1);
    maxp.U16(0);
    maxp.U16(0);
    maxp.U16(2);
    maxp.Zeros(16);

    Bytes os2;
    os2.U16(4);
    os2.I16(kAdvance);
    os2.U16(400);
    os2.U16(5);
    os2.U16(0);  // installable
    os2.Zeros(20);  // sub- and superscripts, strikeout
    os2.I16(0);
    os2.Zeros(10);  // panose
    os2.U32(1);  // Basic Latin
    os2.Zeros(12);
    os2.Tag("KoTs");
    // This must match the cmap: the space is the first character mapped and 'H' the last.
    os2.U16(0x00C0);  // regular, and the typographic metrics are the ones to use
    os2.U16(0x20);
    os2.U16(0x48);
    os2.I16(ascent);
    os2.I16(-descent);
    os2.I16(0);
    // The Windows ascent and descent are both positive, unlike the typographic pair above.
    os2.U16(static_cast<unsigned>(ascent));
    os2.U16(static_cast<unsigned>(descent));
    os2.U32(1);  // Latin 1
    os2.U32(0);
    os2.I16(500);
    os2.I16(kUnitsPerEm);
    os2.U16(0);
    os2.U16(0x20);
    os2.U16(1);

    Bytes hmtx;
    for (int i = 0; i < 3; ++i) {
        hmtx.U16(kAdvance);
        // Only the block has a left side bearing, 50, which matches its xMin.
        hmtx.I16(i == 1 ? 50 : 0);
    }

    Bytes locaTable;
    for (uint32_t o : loca) locaTable.U32(o);

    Bytes post;
    // A version-3 post table names no glyphs. The rest of its header is zero.
    post.U32(0x00030000);
    post.Zeros(28);

    struct Table {
        const char* tag;
        const Bytes* bytes;
    } tables[] = {{"OS/2", &os2}, {"cmap", nullptr}, {"glyf", &glyf}, {"head", &head},
                  {"hhea", &hhea}, {"hmtx", &hmtx}, {"loca", &locaTable}, {"maxp", &maxp},
                  {"name", nullptr}, {"post", &post}};
    const Bytes cmap = CharacterMap();
    const Bytes name = Names(family);
    tables[1].bytes = &cmap;
    tables[8].bytes = &name;
    const unsigned count = sizeof tables / sizeof tables[0];

    Bytes file;
    file.U32(0x00010000);
    file.U16(count);
    // With 10 tables: searchRange 16 * 8 = 128, entrySelector 3, rangeShift 160 - 128 = 32.
    file.U16(128);  // search range: 16 * 2^floor(log2 count)
    file.U16(3);
    file.U16(count * 16 - 128);
    // The first table follows the 12-byte header and ten 16-byte records, at byte 172.
    uint32_t offset = 12 + 16 * count;
    size_t headAt = 0;
    for (const Table& t : tables) {
        file.Tag(t.tag);
        file.U32(Checksum(t.bytes->data));
        file.U32(offset);
        file.U32(static_cast<uint32_t>(t.bytes->data.size()));
        if (std::string(t.tag) == "head") headAt = offset;
        // Rounding up to 4 matches the Pad in the next loop, so the directory offsets agree with
        // where the data lands.
        offset += static_cast<uint32_t>((t.bytes->data.size() + 3) / 4 * 4);
    }
    for (const Table& t : tables) {
        file.Append(*t.bytes);
        file.Pad();
    }
    // The adjustment makes the whole file's checksum come to the constant the format fixes. It is
    // computed while the field is still zero.
    const uint32_t adjust = 0xB1B0AFBA - Checksum(file.data);
    for (int k = 0; k < 4; ++k)
        file.data[headAt + 8 + static_cast<size_t>(k)] = static_cast<uint8_t>(adjust >> (24 - 8 * k));
    return file.data;
}

QString AddTestFont(const std::string& family, int ascent, int descent) {
    const std::vector<uint8_t> bytes = MakeTestFont(family, ascent, descent);
    const int id = QFontDatabase::addApplicationFontFromData(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    // Empty when Qt refuses the data or reports no family for it.
    if (id < 0) return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.front();
}

}  // namespace ko::testing

/*
 * Tests ZBuffer. The main subject is expanding a block, which is a 4-byte little-endian declared
 * size followed by a zlib stream, found at an offset; the bytes before that offset are kept. The
 * tests also cover the guard bytes around the data, and growth through Resize and Reserve. Inputs
 * are built with zlib's own compress2. Every good block must expand exactly. Every bad one must
 * throw ZInternalEx for an assertion or ZRareEx for a stream failure, and must leave the buffer's
 * bytes unchanged.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/pmutil/zbuffer.h"
#include "pm/pmutil/zexcept.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Pattern(size_t n) {
    Bytes bytes(n);
    // Gives a sequence that repeats but is not uniform, so compression yields a real stream. For
    // example, i=13 gives (91 + 1) & 0xFF = 92.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + i / 13) & 0xFF);
    return bytes;
}

Bytes Compress(const Bytes& data) {
    // compressBound is the largest possible output. The vector is then trimmed to the length
    // compress2 actually wrote.
    uLongf length = compressBound(data.size());
    Bytes out(length);
    EXPECT_EQ(compress2(out.data(), &length, data.data(), data.size(), 9), Z_OK);
    out.resize(length);
    return out;
}

// The 4 little-endian size bytes, then the stream.
Bytes Block(uint32_t declared, const Bytes& stream) {
    // For example, a declared size of 1000 (0x3E8) becomes the bytes E8 03 00 00.
    Bytes block = {static_cast<unsigned char>(declared), static_cast<unsigned char>(declared >> 8),
                   static_cast<unsigned char>(declared >> 16),
                   static_cast<unsigned char>(declared >> 24)};
    block.insert(block.end(), stream.begin(), stream.end());
    return block;
}

Bytes Contents(const ZBuffer& buffer) {
    return Bytes(buffer.Data(), buffer.Data() + buffer.Size());
}

enum class Outcome { Expanded, Assertion, Failure };

TEST(ZBuffer, ExpandTable) {
    const Bytes data = Pattern(1000);
    const Bytes stream = Compress(data);
    Bytes badChecksum = stream;
    badChecksum.back() ^= 0x5A;  // the last Adler-32 byte
    Bytes cutShort(stream.begin(), stream.end() - 10);
    const Bytes prefix = {'H', 'E', 'A', 'D', '!'};
    Bytes withPrefix = prefix;
    const Bytes good = Block(1000, stream);
    withPrefix.insert(withPrefix.end(), good.begin(), good.end());
    const Bytes empty = Compress(Bytes());

    struct Case {
        const char* name;
        Bytes buffer;
        size_t offset;
        Outcome outcome;
        Bytes expected;
    } cases[] = {
        {"good", good, 0, Outcome::Expanded, data},
        {"prefix kept", withPrefix, prefix.size(), Outcome::Expanded,
         [&] {
             // Expanding at offset 5 keeps "HEAD!" and replaces the block after it with the 1000
             // expanded bytes. The "offset at the end" case expands nothing and leaves the buffer
             // as it was.
             Bytes e = prefix;
             e.insert(e.end(), data.begin(), data.end());
             return e;
         }()},
        {"empty expansion", Block(0, empty), 0, Outcome::Expanded, Bytes()},
        {"offset at the end", good, good.size(), Outcome::Expanded, good},
        {"stream cut short", Block(1000, cutShort), 0, Outcome::Assertion, {}},
        {"declared size too small", Block(999, stream), 0, Outcome::Assertion, {}},
        {"declared size too large", Block(1001, stream), 0, Outcome::Assertion, {}},
        {"declared size impossible", Block(0xFFFFFFFFu, stream), 0, Outcome::Assertion, {}},
        {"bad checksum", Block(1000, badChecksum), 0, Outcome::Failure, {}},
        {"not a stream", Block(1000, Bytes(40, 0xAB)), 0, Outcome::Failure, {}},
        {"size bytes only", Block(1000, Bytes()), 0, Outcome::Assertion, {}},
        {"3-byte block", Bytes{0xE8, 0x03, 0x00}, 0, Outcome::Assertion, {}},
        {"1 byte after a prefix", Bytes{'a', 'b', 0xE8}, 2, Outcome::Assertion, {}},
        {"offset past the end", good, good.size() + 1, Outcome::Assertion, {}},
    };
    // Whatever the outcome, every case must leave both guard areas intact.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZBuffer buffer(c.buffer.data(), c.buffer.size());
        switch (c.outcome) {
            case Outcome::Expanded:
                ASSERT_NO_THROW(buffer.Expand(c.offset));
                EXPECT_EQ(Contents(buffer), c.expected);
                break;
            case Outcome::Assertion:
                EXPECT_THROW(buffer.Expand(c.offset), ZInternalEx);
                EXPECT_EQ(Contents(buffer), c.buffer);  // nothing lost
                break;
            // Data that zlib itself rejects, such as a bad checksum or bytes that are not a
            // stream, throws ZRareEx rather than failing an assertion.
            case Outcome::Failure:
                EXPECT_THROW(buffer.Expand(c.offset), ZRareEx);
                EXPECT_EQ(Contents(buffer), c.buffer);
                break;
        }
        EXPECT_NO_THROW(buffer.CheckGuards());
    }
}

TEST(ZBuffer, ExpandAssertionNamesTheSizeCheck) {
    const Bytes stream = Compress(Pattern(100));
    // The block declares 99 bytes but the stream holds 100, so the comparison of expanded and
    // declared sizes fails. The first entry of the exception's trail must quote it.
    const Bytes block = Block(99, stream);
    ZBuffer buffer(block.data(), block.size());
    try {
        buffer.Expand(0);
        FAIL() << "no exception";
    } catch (const ZInternalEx& ex) {
        const ZString& text = ex.Where().at(0).text;
        EXPECT_NE(text.find("] ZASSERT( exp == origExpandedSize );"), ZString::npos) << text;
    }
}

TEST(ZBuffer, GuardsCatchAnOverrun) {
    // Eight bytes, all zero. Data()[8] lies in the trailing guard, so flipping it must make both
    // CheckGuards and Resize throw until the byte is flipped back.
    ZBuffer buffer(8);
    EXPECT_EQ(Contents(buffer), Bytes(8, 0));
    EXPECT_NO_THROW(buffer.CheckGuards());
    buffer.Data()[8] ^= 0xFF;  // one past the end: the guard
    EXPECT_THROW(buffer.CheckGuards(), ZInternalEx);
    EXPECT_THROW(buffer.Resize(4, true), ZInternalEx);
    buffer.Data()[8] ^= 0xFF;
    EXPECT_NO_THROW(buffer.CheckGuards());
    {
        ZBuffer damaged(3);
        // Data()[-1] is in the leading guard.
        damaged.Data()[-1] ^= 0x01;
    }  // the destructor logs the failure and does not throw
}

TEST(ZBuffer, ResizeAndReserve) {
    const char text[] = "abcdef";
    ZBuffer buffer(text, 6);
    // Shrinking from 6 to 4 keeps the capacity at 6. Growing back within that capacity zero-fills
    // the two bytes instead of restoring "ef".
    buffer.Resize(4, true);
    EXPECT_EQ(buffer.Size(), 4u);
    EXPECT_EQ(buffer.Capacity(), 6u);
    buffer.Resize(6, true);  // within the capacity: the bytes that come back are zero
    EXPECT_EQ(Contents(buffer), (Bytes{'a', 'b', 'c', 'd', 0, 0}));
    // Growing past capacity 6 to size 10 gives capacity 20.
    buffer.Resize(10, true);
    EXPECT_EQ(buffer.Capacity(), 20u);
    EXPECT_EQ(Contents(buffer), (Bytes{'a', 'b', 'c', 'd', 0, 0, 0, 0, 0, 0}));
    // Reserve appends 3 bytes and returns where they start, which is the old size, 10.
    const size_t at = buffer.Reserve(3);
    EXPECT_EQ(at, 10u);
    EXPECT_EQ(buffer.Size(), 13u);
    std::memcpy(buffer.Data() + at, "xyz", 3);
    EXPECT_EQ(buffer.Data()[0], 'a');
    // Passing false drops the old contents: the result is 50 zero bytes.
    buffer.Resize(50, false);
    EXPECT_EQ(Contents(buffer), Bytes(50, 0));
    // Even an empty buffer keeps intact guards.
    buffer.Resize(0, true);
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_NO_THROW(buffer.CheckGuards());
}

}  // namespace

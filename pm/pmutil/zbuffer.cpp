/*
 * Implements a byte buffer with a random guard byte just before and just after its bytes, and the
 * in-place expansion of a compressed block. A block is 4 little-endian size bytes followed by a
 * zlib stream. Storage holds capacity plus 2 bytes, with data_ one byte in, so data_[-1] and
 * data_[size_] both lie inside it. Each change of size sets the guards again, and CheckGuards
 * asserts that they still match, which catches a write just past either end. Expand sizes new
 * storage from the stated size, bounded by the deflate ratio, and fills it through ZInflate.
 * ZCheckBlock runs a stream through a scratch buffer to validate it without keeping the output.
 */
#include "pm/pmutil/zbuffer.h"

#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/base/numbers.h"
#include "pm/pmutil/zexcept.h"
#include "pm/pmutil/zlog.h"
#include "pm/pmutil/zos.h"

namespace {

// Deflate cannot expand a stream by more than 1032 times (plus its header); a larger stated size
// cannot be right and is refused before any storage is taken for it.
constexpr unsigned long long kMaxInflateRatio = 1032;

// The check keeps capacity + 2 from wrapping; the trailing () zeroes every byte, guards included.
std::unique_ptr<unsigned char[]> NewStorage(size_t capacity) {
    if (capacity > SIZE_MAX - 2) {
        ZTHROW(ZRareEx, CantDynAlloc, "ZBuffer", -1, "", "Storage for too many bytes");
    }
    return std::unique_ptr<unsigned char[]>(new unsigned char[capacity + 2]());
}

}  // namespace

// data_ starts one byte into the storage, so the front guard sits at storage_[0].
ZBuffer::ZBuffer(size_t size) : storage_(NewStorage(size)), data_(storage_.get() + 1), size_(size),
                                capacity_(size) {
    SetGuards();
}

ZBuffer::ZBuffer(const void* bytes, size_t length) : ZBuffer(length) {
    if (length) std::memcpy(data_, bytes, length);
}

ZBuffer::~ZBuffer() {
    try {
        CheckGuards();
    } catch (const ZFatalEx& ex) {
        ZLogFailure("~ZBuffer", ex);
    }
}

void ZBuffer::SetGuards() {
    // An empty buffer gets no guards, and CheckGuards checks none, so the two functions stay in
    // step.
    if (size_ < 1) return;
    // One random byte serves both sides; a stray write goes unnoticed only if it writes that same
    // value.
    const unsigned char guard = static_cast<unsigned char>(ZRandom(0, 255));
    data_[-1] = guard;
    data_[size_] = guard;
}

void ZBuffer::CheckGuards() const {
    const unsigned char* buff = data_;
    const size_t buffSize = size_;
    if (buffSize >= 1) {
        ZASSERT( buff[-1] == buff[buffSize] );
    }
}

void ZBuffer::Resize(size_t size, bool keep) {
    // Checked first, so damage is reported before the bytes are copied into new storage.
    CheckGuards();
    if (capacity_ < size) {
        // Doubling must still leave room for the 2 guard bytes, or NewStorage's own check would be
        // reached with a wrapped value.
        if (size > (SIZE_MAX - 2) / 2) {
            ZTHROW(ZRareEx, CantDynAlloc, "ZBuffer::Resize", -1, "", "Resize to a huge size");
        }
        // Taking twice the size spreads the cost of repeated growth: growing to 10 bytes gives a
        // capacity of 20, so later growth up to 20 reuses the storage.
        const size_t capacity = size * 2;
        std::unique_ptr<unsigned char[]> fresh = NewStorage(capacity);
        if (keep && size_) std::memcpy(fresh.get() + 1, data_, size_);
        storage_ = std::move(fresh);
        data_ = storage_.get() + 1;
        capacity_ = capacity;
    } else if (size > size_) {
        // Within the capacity, the bytes coming into use may hold old data or the old trailing
        // guard, so they are zeroed; new storage arrives zeroed from NewStorage.
        std::memset(data_ + size_, 0, size - size_);  // the old guard byte among them
    }
    // Without keep, the surviving bytes are cleared too: shrinking from 8 to 5 clears 5 bytes, and
    // growing from 5 to 8 clears the first 5.
    if (!keep) std::memset(data_, 0, size_ < size ? size_ : size);
    size_ = size;
    SetGuards();
}

size_t ZBuffer::Reserve(size_t n) {
    const size_t first = size_;
    // Guards size_ + n against wrapping before it reaches Resize.
    if (n > SIZE_MAX - size_) {
        ZTHROW(ZRareEx, CantDynAlloc, "ZBuffer::Reserve", -1, "", "Reserve past the largest size");
    }
    Resize(size_ + n, true);
    return first;
}

// The block runs from offset to the end; its expansion replaces it, and the bytes before it stay.
void ZBuffer::Expand(size_t offset) {
    CheckGuards();
    const size_t buffSize = size_;
    ZASSERT( offset <= buffSize );
    if (offset == buffSize) return;

    const size_t blockLength = buffSize - offset;
    const unsigned char* block = data_ + offset;
    long long exp = -1;  // stays -1 for a block without its 4 size bytes
    long long origExpandedSize = 0;
    std::unique_ptr<unsigned char[]> fresh;
    // The size bytes are little-endian: 10 00 01 00 gives 16 + 65536 = 65552.
    if (blockLength >= 4) {
        origExpandedSize = static_cast<long long>(static_cast<uint32_t>(block[0]) |
                                                  static_cast<uint32_t>(block[1]) << 8 |
                                                  static_cast<uint32_t>(block[2]) << 16 |
                                                  static_cast<uint32_t>(block[3]) << 24);
        const unsigned long long expected = static_cast<unsigned long long>(origExpandedSize);
        const unsigned long long streamLength = blockLength - 4;
        // The stated size must be within 1032 times the stream length plus one and must leave room
        // for offset and both guards; a 10-byte stream allows at most 11 × 1032 = 11352 bytes. A
        // larger claim takes no storage and leaves exp at -1.
        if (expected <= (streamLength + 1) * kMaxInflateRatio && expected <= SIZE_MAX - 2 - offset) {
            fresh = NewStorage(offset + static_cast<size_t>(expected));
            if (offset) std::memcpy(fresh.get() + 1, data_, offset);
            exp = ZInflate(block, blockLength, fresh.get() + 1 + offset, static_cast<size_t>(expected));
        }
    }
    // A short block, a refused size or a stream that ends at another size all fail here, before
    // storage_ is replaced.
    ZASSERT( exp == origExpandedSize );

    storage_ = std::move(fresh);
    data_ = storage_.get() + 1;
    size_ = offset + static_cast<size_t>(exp);
    // The new capacity equals the new size exactly.
    capacity_ = offset + static_cast<size_t>(origExpandedSize);
    SetGuards();
}

long long ZInflate(const unsigned char* block, size_t blockLength, unsigned char* output,
                   size_t outputLength) {
    ZASSERT( blockLength >= 4 );
    ZASSERT( output );  // zlib refuses a null output even for an empty one
    // zlib's counters are uInt, so these bounds keep the casts below from truncating.
    ZASSERT( blockLength - 4 <= UINT_MAX && outputLength <= UINT_MAX );
    z_stream stream{};
    int rc = inflateInit(&stream);
    if (rc != Z_OK) {
        ZTHROW(ZRareEx, Unexpected, "inflateInit", rc, ZString(zError(rc)), "Inflate a block");
    }
    stream.next_in = const_cast<Bytef*>(block + 4);
    stream.avail_in = static_cast<uInt>(blockLength - 4);
    stream.next_out = output;
    stream.avail_out = static_cast<uInt>(outputLength);
    // All the input and all the output are given at once, so with Z_FINISH a single call must end
    // the stream.
    rc = inflate(&stream, Z_FINISH);
    // Both are read before inflateEnd, so the stream is released on every path, the throw below
    // included.
    const unsigned long produced = stream.total_out;
    const ZString message(stream.msg ? stream.msg : zError(rc));
    inflateEnd(&stream);
    if (rc == Z_STREAM_END) return static_cast<long long>(produced);
    // Z_BUF_ERROR or Z_OK here means the input ran out or the output filled before the stream
    // ended.
    if (rc == Z_BUF_ERROR || rc == Z_OK) return -1;  // input cut short, or output full
    ZTHROW(ZRareEx, Unexpected, "inflate", rc, message, "Inflate a block");
}

void ZCheckBlock(const unsigned char* block, size_t blockLength) {
    if (blockLength < 4) {
        ZTHROW(ZRareEx, Unexpected, "ZCheckBlock", -1, "The block does not hold its size",
               "Check a block");
    }
    const uint32_t stated = static_cast<uint32_t>(block[0]) | static_cast<uint32_t>(block[1]) << 8 |
                            static_cast<uint32_t>(block[2]) << 16 |
                            static_cast<uint32_t>(block[3]) << 24;
    const unsigned long long streamLength = blockLength - 4;
    // The same ratio bound as Expand applies; the stream must also fit zlib's uInt input count.
    if (stated > (streamLength + 1) * kMaxInflateRatio || streamLength > UINT_MAX) {
        ZTHROW(ZRareEx, Unexpected, "ZCheckBlock", -1,
               "The stated size " + ZString(ko::IntToStr(stated)) + " cannot come from the stream",
               "Check a block");
    }
    z_stream stream{};
    int rc = inflateInit(&stream);
    if (rc != Z_OK) {
        ZTHROW(ZRareEx, Unexpected, "inflateInit", rc, ZString(zError(rc)), "Check a block");
    }
    stream.next_in = const_cast<Bytef*>(block + 4);
    stream.avail_in = static_cast<uInt>(streamLength);
    // The 64 KiB scratch is overwritten each round; only total_out is kept.
    unsigned char scratch[65536];
    do {
        stream.next_out = scratch;
        stream.avail_out = sizeof scratch;
        rc = inflate(&stream, Z_NO_FLUSH);
    } while (rc == Z_OK && stream.total_out <= stated);
    const unsigned long produced = stream.total_out;
    const ZString message(stream.msg ? stream.msg : zError(rc));
    inflateEnd(&stream);
    // Passes only when the stream ended and gave exactly the stated size.
    if (rc == Z_STREAM_END && produced == stated) return;
    const ZString producedText(ko::IntToStr(static_cast<long long>(produced)));
    const ZString statedText(ko::IntToStr(stated));
    if (rc == Z_STREAM_END) {
        ZTHROW(ZRareEx, Unexpected, "ZCheckBlock", -1,
               "The stream expands to " + producedText + " bytes, not the stated " + statedText,
               "Check a block");
    }
    if (rc == Z_OK) {
        ZTHROW(ZRareEx, Unexpected, "ZCheckBlock", -1,
               "The stream expands to more than the stated " + statedText + " bytes",
               "Check a block");
    }
    // Z_BUF_ERROR with all the input consumed means the stream is cut short.
    if (rc == Z_BUF_ERROR) {
        ZTHROW(ZRareEx, Unexpected, "ZCheckBlock", -1,
               "The stream is cut short after " + producedText + " of the stated " + statedText +
                   " bytes",
               "Check a block");
    }
    ZTHROW(ZRareEx, Unexpected, "inflate", rc, message, "Check a block");
}

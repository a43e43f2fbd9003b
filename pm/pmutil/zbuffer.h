// ZBuffer: a byte buffer with a guard byte on each side, which can expand a compressed block in
// place. A block is the expanded size as 4 bytes little-endian, then a zlib stream (RFC 1950).
#pragma once

#include <cstddef>
#include <memory>

class ZBuffer {
public:
    // size zero bytes.
    explicit ZBuffer(size_t size = 0);
    // A copy of the bytes.
    ZBuffer(const void* bytes, size_t length);
    ZBuffer(const ZBuffer&) = delete;
    ZBuffer& operator=(const ZBuffer&) = delete;
    // Checks the guards; a failure is logged.
    ~ZBuffer();

    unsigned char* Data() { return data_; }
    const unsigned char* Data() const { return data_; }
    size_t Size() const { return size_; }
    size_t Capacity() const { return capacity_; }

    // Sets the size. Growing past the capacity takes storage for twice the new size, copying the
    // bytes with keep; bytes that come into use are zero.
    void Resize(size_t size, bool keep);
    // Grows the size by n (keeping the bytes) and returns the position of the first new byte.
    size_t Reserve(size_t n);
    // Fails an assertion when the guards before and after the bytes differ.
    void CheckGuards() const;
    // Replaces the block at offset (to the end) by its expansion, keeping the bytes before it.
    // Nothing happens when offset equals the size. A block that does not hold its 4 size bytes,
    // or whose stream does not end with exactly the stated size, fails an assertion; a damaged
    // stream throws ZRareEx. On failure the buffer is unchanged.
    void Expand(size_t offset);

private:
    void SetGuards();

    std::unique_ptr<unsigned char[]> storage_;  // capacity + 2 bytes
    unsigned char* data_;                       // storage + 1
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Inflates the zlib stream that follows the 4 size bytes of the block into output. Returns the
// bytes produced when the stream ended within the output, -1 when it did not (cut short, or more
// output than outputLength). A damaged stream or a failing zlib throws ZRareEx.
long long ZInflate(const unsigned char* block, size_t blockLength, unsigned char* output,
                   size_t outputLength);

// Checks a block without keeping its expansion, as a whole installer is checked before it writes
// anything: the block holds its 4 size bytes, its stream expands without damage (its checksum
// included), and it ends having given exactly the stated size. A block passes exactly when
// ZBuffer::Expand would expand it. A damaged block throws ZRareEx (api "inflate" with zlib's code
// and text for a damaged stream, "ZCheckBlock" with rc -1 for a block that gives another size or
// is cut short).
void ZCheckBlock(const unsigned char* block, size_t blockLength);

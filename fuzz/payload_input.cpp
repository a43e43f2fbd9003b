/*
 * Expands arbitrary bytes as a compressed block sitting at an offset inside a buffer. It runs the
 * standalone block check on the same bytes, and the two must agree. A failed expansion must leave
 * the buffer untouched. A successful one must keep the leading bytes, grow to the declared size
 * and keep its guards intact.
 */
#include "fuzz/payload_input.h"

#include <algorithm>
#include <cstring>

#include "pm/pmutil/zbuffer.h"
#include "pm/pmutil/zexcept.h"

namespace ko::fuzz {

const char* CheckPayloadInput(const uint8_t* data, size_t size) {
    if (size == 0) return nullptr;
    const uint8_t* bytes = data + 1;
    const size_t length = size - 1;
    // The offset is capped to the bytes present. For example, a first byte of 13 gives 5, but with
    // only 3 bytes following, the offset becomes 3 and the block is empty.
    const size_t offset = std::min<size_t>(data[0] % 8, length);
    ZBuffer buffer(bytes, length);
    // The check made before anything is installed passes exactly the blocks that expand.
    bool checked = true;
    try {
        // An empty block is not checked, so checked stays true and the expansion must then succeed
        // and leave the size as it was.
        if (offset < length) ZCheckBlock(bytes + offset, length - offset);
    } catch (const ZFatalEx&) {
        checked = false;
    }
    try {
        buffer.Expand(offset);
    } catch (const ZFatalEx&) {
        // The buffer must match the input in size and bytes.
        if (buffer.Size() != length || (length && std::memcmp(buffer.Data(), bytes, length) != 0))
            return "a failed expansion changed the buffer";
        if (checked) return "the check passed a block that does not expand";
        return nullptr;
    }
    if (!checked) return "the check refused a block that expands";
    if (offset == length) {
        if (buffer.Size() != length) return "an empty block changed the buffer";
        return nullptr;
    }
    if (length - offset < 4) return "a block without its size bytes expanded";
    const uint8_t* block = bytes + offset;
    // The little-endian size prefix: bytes 0x20 0x01 0x00 0x00 declare 288.
    const size_t declared = static_cast<size_t>(block[0]) | static_cast<size_t>(block[1]) << 8 |
                            static_cast<size_t>(block[2]) << 16 | static_cast<size_t>(block[3]) << 24;
    if (buffer.Size() != offset + declared) return "the expansion is not the declared size";
    if (offset && std::memcmp(buffer.Data(), bytes, offset) != 0)
        return "the bytes before the block changed";
    try {
        // CheckGuards throws when the bytes around the buffer's data were overwritten.
        buffer.CheckGuards();
    } catch (const ZFatalEx&) {
        return "the expansion wrote past its buffer";
    }
    return nullptr;
}

}  // namespace ko::fuzz

// The installer's payload expansion as a fuzzing entry: arbitrary bytes as a compressed block
// (its expanded size as 4 bytes little-endian, then a zlib stream) expanded in a buffer the way
// the installation expands each payload file. Shared by the fuzzer and the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ko::fuzz {

// The first byte says how many bytes (0 to 7) stand before the block in the buffer; the rest is
// the buffer. Null when the expansion failed with its error and left the buffer as it was, or
// gave exactly the declared size after the bytes before the block, and the check of a block
// (ZCheckBlock) agreed with the expansion; otherwise what went wrong.
const char* CheckPayloadInput(const uint8_t* data, size_t size);

}  // namespace ko::fuzz

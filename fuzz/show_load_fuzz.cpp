// Any bytes as a show file: the read either fails with the archive's error or gives a show that
// is consistent enough to be saved and read again. A loaded show may still settle once (a stored
// current step past the last step is pulled back only after the people were placed), so the
// second and third saves must agree byte for byte.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/document.h"

namespace {

std::vector<uint8_t> LoadAndSave(const std::vector<uint8_t>& bytes) {
    ko::CKoDoc doc;
    doc.LoadShow(bytes);
    return doc.SaveShow();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> first;
    try {
        first = LoadAndSave(std::vector<uint8_t>(data, data + size));
    } catch (const ko::CArchiveException&) {
        return 0;
    }
    // What loaded must read back (an exception here ends the run as a failure).
    const std::vector<uint8_t> second = LoadAndSave(first);
    if (LoadAndSave(second) != second) std::abort();
    return 0;
}

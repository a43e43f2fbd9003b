// Any bytes as a show file: the read either fails with the archive's error or gives a show that
// is consistent enough to be saved and read again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    ko::CKoDoc doc;
    try {
        doc.LoadShow(bytes);
    } catch (const ko::CArchiveException&) {
        return 0;
    }
    const std::vector<uint8_t> saved = doc.SaveShow();
    ko::CKoDoc again;
    again.LoadShow(saved);  // a show that loaded must read back
    if (again.SaveShow() != saved) std::abort();
    return 0;
}

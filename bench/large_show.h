// The large show the file and undo benchmarks share: 500 members with 200 places each on 200
// formations, generated once and kept as show-file bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "model/document.h"
#include "model/testing/show_generator.h"

namespace ko::bench {

inline const std::vector<uint8_t>& LargeShowBytes() {
    static const std::vector<uint8_t> bytes = [] {
        CKoDoc doc;
        test::GenerateShow(doc, 2024, 200, 500, 200);
        return doc.SaveShow();
    }();
    return bytes;
}

}  // namespace ko::bench

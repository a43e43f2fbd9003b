// Reads arbitrary bytes as a formation list followed by a people list: every input must load or
// fail with an archive cause, never crash, hang or leak.
#include <cstddef>
#include <cstdint>

#include "model/archive.h"
#include "model/formation.h"
#include "model/person.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ko;
    MemorySource source(data, size);
    CArchive ar(source);
    OwnedList<CFormation> formations;
    OwnedList<CPerson> people;
    try {
        SerializeObjectList(ar, formations,
                            {RUNTIME_CLASS(CFormation), RUNTIME_CLASS(CDrawRect),
                             RUNTIME_CLASS(CDrawPoly)});
        SerializeObjectList(ar, people, {RUNTIME_CLASS(CPerson)});
    } catch (const CArchiveException&) {
    }
    // What loaded must store again.
    MemorySink sink;
    CArchive out(sink);
    SerializeObjectList(out, formations, {});
    SerializeObjectList(out, people, {});
    out.Flush();
    return 0;
}

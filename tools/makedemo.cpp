// makedemo: writes the demo show, built with the model, as a show file.
//
//   makedemo OUT [--people N] [--steps S]
//
// Exit status 0 on success; 1 when the file cannot be written (the reason on standard error);
// 2 for a wrong command line.
#include <cstdio>
#include <string>

#include "model/demo_show.h"
#include "model/document.h"
#include "platform/base/numbers.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: makedemo OUT [--people N] [--steps S]\n");
    return 2;
}

// A whole-number argument from 1 to `max`.
bool ReadCount(const std::string& text, int max, int& out) {
    size_t used = 0;
    const int n = ko::ParseInt(text, &used);
    if (used == 0 || used != text.size() || n < 1 || n > max) return false;
    out = n;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    ko::DemoShowOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--people" || arg == "--steps") && i + 1 < argc) {
            int& target = arg == "--people" ? options.people : options.steps;
            if (!ReadCount(argv[++i], arg == "--people" ? 2000 : 30000, target)) return Usage();
        } else if (out.empty() && arg.compare(0, 2, "--") != 0) {
            out = arg;
        } else {
            return Usage();
        }
    }
    if (out.empty()) return Usage();
    ko::CKoDoc doc;
    ko::BuildDemoShow(doc, options);
    return doc.OnSaveDocument(out) ? 0 : 1;
}

/*
 * Hands out the program-wide generator: the installed port when one is set, else a lazily built
 * ClassicRandom.
 */
#include "platform/base/random.h"

namespace ko {
namespace {

IRandomPort* g_installed = nullptr;

IRandomPort& DefaultRandom() {
    // Built on first use and kept, so its sequence resumes where it left off after an installed
    // port is removed.
    static ClassicRandom generator;
    return generator;
}

}  // namespace

IRandomPort& Random() { return g_installed ? *g_installed : DefaultRandom(); }

void SetRandomPort(IRandomPort* port) { g_installed = port; }

}  // namespace ko

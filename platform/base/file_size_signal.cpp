/*
 * Installs SIG_IGN for SIGXFSZ through a single signal call.
 */
#include "platform/base/file_size_signal.h"

#include <signal.h>

namespace ko {

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace ko

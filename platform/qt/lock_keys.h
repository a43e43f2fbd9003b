// The states of the lock keys for the status bar's indicators.
#pragma once

#include <functional>
#include <optional>

namespace ko {

struct LockKeyState {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

// The keyboard's lock states where the platform tells them (the X11 keyboard indicators);
// nullopt where it cannot (Wayland, the offscreen platform).
std::optional<LockKeyState> QueryLockKeys();

}  // namespace ko

/*
 * Reads the Caps, Num and Scroll Lock indicators through the X11 keyboard extension when built
 * with it and running on an X display; otherwise returns nullopt.
 */
#include "platform/qt/lock_keys.h"

#include <QGuiApplication>

#ifdef KO_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace ko {

std::optional<LockKeyState> QueryLockKeys() {
#ifdef KO_HAVE_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return std::nullopt;
    auto lit = [display](const char* name) {
        Bool on = False;
        // An indicator counts as off when the server does not know its name or when its query
        // fails.
        const Atom atom = XInternAtom(display, name, True);
        if (atom == None) return false;
        if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
        return on == True;
    };
    return LockKeyState{lit("Caps Lock"), lit("Num Lock"), lit("Scroll Lock")};
#else
    return std::nullopt;
#endif
}

}  // namespace ko

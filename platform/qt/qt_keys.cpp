/*
 * Turns Qt key events into the program's accelerator key presses. TranslateKeyEvent gathers the
 * Shift, Ctrl, Alt and keypad flags, maps a shifted digit symbol back to its digit, and asks
 * FromQtKey for the program's key number; a single printable character of the event is kept
 * alongside.
 */
#include "platform/qt/qt_keys.h"

#include <QKeyEvent>

namespace ko {

namespace {

// The digit under a shifted symbol on the standard (US) keyboard: Shift+8 arrives as '*'.
int DigitUnderShiftedSymbol(int key) {
    switch (key) {
    case Qt::Key_Exclam: return Qt::Key_1;
    case Qt::Key_At: return Qt::Key_2;
    case Qt::Key_NumberSign: return Qt::Key_3;
    case Qt::Key_Dollar: return Qt::Key_4;
    case Qt::Key_Percent: return Qt::Key_5;
    case Qt::Key_AsciiCircum: return Qt::Key_6;
    case Qt::Key_Ampersand: return Qt::Key_7;
    case Qt::Key_Asterisk: return Qt::Key_8;
    case Qt::Key_ParenLeft: return Qt::Key_9;
    case Qt::Key_ParenRight: return Qt::Key_0;
    default: return key;
    }
}

}  // namespace

int FromQtKey(int qtKey) {
    // Named keys come first; Return with keypad Enter, and Tab with Backtab, give one key each.
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kKeyTab;
    case Qt::Key_Backspace: return kKeyBackspace;
    case Qt::Key_Insert: return kKeyInsert;
    case Qt::Key_Delete: return kKeyDelete;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Shift: return kKeyShift;
    default: break;
    }
    // Key_F5 gives FunctionKey(5); the range covers F1 to F24.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return FunctionKey(qtKey - Qt::Key_F1 + 1);
    // Qt numbers the printable keys by their (upper-case) character, as the program does.
    if (qtKey >= Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde) return qtKey;
    return kKeyNone;
}

AccelKeyPress TranslateKeyEvent(const QKeyEvent& event) {
    AccelKeyPress press;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::ShiftModifier) press.modifiers |= kAccelShift;
    if (mods & Qt::ControlModifier) press.modifiers |= kAccelCtrl;
    if (mods & Qt::AltModifier) press.modifiers |= kAccelAlt;
    press.keypad = (mods & Qt::KeypadModifier) != 0;
    int key = event.key();
    // Only with Shift held, so an unshifted '*' (from the keypad, say) stays '*'.
    if (press.modifiers & kAccelShift) key = DigitUnderShiftedSymbol(key);
    press.key = FromQtKey(key);
    const QString text = event.text();
    // A press with no text, or with a control character as Ctrl combinations give, leaves ch as
    // AccelKeyPress starts it.
    if (text.size() == 1 && text[0].isPrint()) press.ch = text[0].unicode();
    return press;
}

}  // namespace ko

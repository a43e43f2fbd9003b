/*
 * Matches key presses against a command's accelerator entries. An entry is either a key code with
 * exact modifiers or a character typed without Ctrl or Alt. TranslateKeyEvent makes a QKeyEvent
 * uniform first: Enter becomes Return, Backtab becomes Tab, and shifted US symbols become their
 * digits. MatchKeyPress then tries key entries before character entries. KeysText gives the
 * readable key names of a command.
 */
#include "platform/qt/accelerators.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace ko {

// Modifiers must be equal, not just included, so a Ctrl+S entry does not fire for Ctrl+Shift+S.
// The first entry in table order wins, and 0 means no match.
int AcceleratorTable::MatchKey(int key, int modifiers) const {
    for (const AccelEntry& e : m_entries)
        if (e.virtKey && e.key == key && e.modifiers == modifiers) return e.id;
    return 0;
}

int AcceleratorTable::MatchChar(char32_t ch, int modifiers) const {
    // Character entries ignore Shift, which is already part of the character, but never fire while
    // Ctrl or Alt is held. A press with no printable character (ch 0) matches nothing.
    if (ch == 0 || (modifiers & (kAccelCtrl | kAccelAlt))) return 0;
    for (const AccelEntry& e : m_entries)
        if (!e.virtKey && static_cast<char32_t>(e.key) == ch) return e.id;
    return 0;
}

std::string AccelKeyText(const AccelEntry& e) {
    // A character entry is shown as that character alone, with no modifier prefix.
    if (!e.virtKey) return std::string(QString(QChar(static_cast<char16_t>(e.key))).toStdString());
    std::string text;
    if (e.modifiers & kAccelCtrl) text += "Ctrl+";
    if (e.modifiers & kAccelShift) text += "Shift+";
    if (e.modifiers & kAccelAlt) text += "Alt+";
    // Modifiers come first in the fixed order Ctrl, Shift, Alt. A few keys get short names, and
    // every other key takes Qt's portable key name.
    switch (e.key) {
    case Qt::Key_Return: return text + "Enter";
    case Qt::Key_Escape: return text + "Esc";
    case Qt::Key_Delete: return text + "Del";
    case Qt::Key_Insert: return text + "Ins";
    case Qt::Key_Backspace: return text + "Backspace";
    default: return text + QKeySequence(e.key).toString(QKeySequence::PortableText).toStdString();
    }
}

// Every entry for the command is listed, comma-separated, in table order. It is empty when no
// entry names the command.
std::string AcceleratorTable::KeysText(int id) const {
    std::string text;
    for (const AccelEntry& e : m_entries) {
        if (e.id != id) continue;
        if (!text.empty()) text += ", ";
        text += AccelKeyText(e);
    }
    return text;
}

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

AccelKeyPress TranslateKeyEvent(const QKeyEvent& event) {
    AccelKeyPress press;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::ShiftModifier) press.modifiers |= kAccelShift;
    if (mods & Qt::ControlModifier) press.modifiers |= kAccelCtrl;
    if (mods & Qt::AltModifier) press.modifiers |= kAccelAlt;
    press.keypad = (mods & Qt::KeypadModifier) != 0;
    press.key = event.key();
    // Keypad Enter then matches Return entries. Qt reports Shift+Tab as Backtab, and this makes it
    // match a Shift+Tab entry.
    if (press.key == Qt::Key_Enter) press.key = Qt::Key_Return;
    if (press.key == Qt::Key_Backtab) press.key = Qt::Key_Tab;
    // Shift+8 arrives as Key_Asterisk and becomes Key_8, so an entry for Shift+8 matches.
    if (press.modifiers & kAccelShift) press.key = DigitUnderShiftedSymbol(press.key);
    const QString text = event.text();
    // Only a single printable character is kept. Control characters that Ctrl combinations produce
    // leave ch at 0.
    if (text.size() == 1 && text[0].isPrint()) press.ch = text[0].unicode();
    return press;
}

int MatchKeyPress(const AcceleratorTable& table, const AccelKeyPress& press) {
    // Keypad digits skip the key entries and reach commands only through their typed character.
    const bool keypadDigit = press.keypad && press.key >= Qt::Key_0 && press.key <= Qt::Key_9;
    if (!keypadDigit)
        if (int id = table.MatchKey(press.key, press.modifiers)) return id;
    return table.MatchChar(press.ch, press.modifiers);
}

}  // namespace ko

/*
 * Finds the command a key press sends and builds the key text for commands. MatchKeyPress tries
 * the virtual-key entries through MatchKey, then the typed character through MatchChar. KeysText
 * joins the AccelKeyText of each entry for one command. Character entries are shown through the
 * 1252 code page.
 */
#include "platform/base/accelerators.h"

#include "platform/base/text1252.h"

namespace ko {

int AcceleratorTable::MatchKey(int key, int modifiers) const {
    // The first entry in table order wins. Modifiers must be equal, not just included, so
    // Ctrl+Shift+N does not reach a Ctrl+N entry.
    for (const AccelEntry& e : m_entries)
        if (e.virtKey && e.key == key && e.modifiers == modifiers) return e.id;
    return 0;
}

int AcceleratorTable::MatchChar(char32_t ch, int modifiers) const {
    // Shift is allowed, so a "+" typed with Shift still matches a "+" entry.
    if (ch == 0 || (modifiers & (kAccelCtrl | kAccelAlt))) return 0;
    for (const AccelEntry& e : m_entries)
        if (!e.virtKey && static_cast<char32_t>(e.key) == ch) return e.id;
    return 0;
}

namespace {

std::string KeyName(int key) {
    switch (key) {
    case kKeySpace: return "Space";
    case kKeyReturn: return "Enter";
    case kKeyEscape: return "Esc";
    case kKeyTab: return "Tab";
    case kKeyBackspace: return "Backspace";
    case kKeyInsert: return "Ins";
    case kKeyDelete: return "Del";
    case kKeyHome: return "Home";
    case kKeyEnd: return "End";
    case kKeyPageUp: return "PgUp";
    case kKeyPageDown: return "PgDown";
    case kKeyLeft: return "Left";
    case kKeyUp: return "Up";
    case kKeyRight: return "Right";
    case kKeyDown: return "Down";
    case kKeyShift: return "Shift";
    default: break;
    }
    // F keys are numbered in a row from kKeyF1, so kKeyF1 + 6 gives "F7".
    if (key >= kKeyF1 && key <= kKeyF24) return "F" + std::to_string(key - kKeyF1 + 1);
    // Printable ASCII other than space shows as itself ('A' gives "A"); anything else unnamed
    // gives "?".
    if (key > ' ' && key < 0x7F) return std::string(1, static_cast<char>(key));
    return "?";
}

}  // namespace

std::string AccelKeyText(const AccelEntry& e) {
    // A character entry shows only its character, going to a 1252 byte and back to UTF-8. Its
    // modifiers are not shown.
    if (!e.virtKey)
        return Cp1252ToUtf8(std::string(1, CodePointToCp1252(static_cast<char32_t>(e.key))));
    std::string text;
    // The order is fixed as Ctrl, Shift, Alt, so modifiers 3 give "Ctrl+Shift+".
    if (e.modifiers & kAccelCtrl) text += "Ctrl+";
    if (e.modifiers & kAccelShift) text += "Shift+";
    if (e.modifiers & kAccelAlt) text += "Alt+";
    return text + KeyName(e.key);
}

std::string AcceleratorTable::KeysText(int id) const {
    std::string text;
    for (const AccelEntry& e : m_entries) {
        if (e.id != id) continue;
        if (!text.empty()) text += ", ";
        text += AccelKeyText(e);
    }
    return text;
}

int MatchKeyPress(const AcceleratorTable& table, const AccelKeyPress& press) {
    // A keypad digit skips MatchKey, so keypad 7 reaches only a character entry for '7'.
    const bool keypadDigit = press.keypad && press.key >= '0' && press.key <= '9';
    if (!keypadDigit)
        if (int id = table.MatchKey(press.key, press.modifiers)) return id;
    return table.MatchChar(press.ch, press.modifiers);
}

}  // namespace ko

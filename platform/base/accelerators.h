// Keys and accelerator tables. An entry is either a virtual key, matched when the key goes down
// with exactly the entry's modifiers, or a character, matched on the typed character. A key press
// looks for a virtual-key entry first; only when none matches does the character it types look
// for a character entry. So the virtual key M takes the m key pressed alone, Shift+M is not
// taken by it, and the character + is taken however the keyboard types it.
//
// The keys are the program's own numbers; the window layer maps its toolkit's key events to
// them (platform/qt/qt_keys.h).
#pragma once

#include <string>
#include <vector>

namespace ko {

// Virtual keys. A key that types a character on the standard (US) keyboard without Shift is that
// character's code, letters upper case: 'A'..'Z', '0'..'9', ',', '.', '`', '-', '=', '/', ...
// The others are numbered from 0x100.
enum VirtualKey : int {
    kKeyNone = 0,
    kKeySpace = ' ',
    kKeyReturn = 0x100,  // Enter on the main keyboard and on the keypad
    kKeyEscape,
    kKeyTab,
    kKeyBackspace,
    kKeyInsert,
    kKeyDelete,
    kKeyHome,
    kKeyEnd,
    kKeyPageUp,
    kKeyPageDown,
    kKeyLeft,
    kKeyUp,
    kKeyRight,
    kKeyDown,
    kKeyShift,  // either Shift key on its own (no accelerator uses it)
    kKeyF1 = 0x200,  // F1..F24 follow in order
    kKeyF24 = kKeyF1 + 23,
};

constexpr int FunctionKey(int n) { return kKeyF1 + n - 1; }

enum AccelModifiers { kAccelNone = 0, kAccelShift = 1, kAccelCtrl = 2, kAccelAlt = 4 };

struct AccelEntry {
    bool virtKey;   // false: a character entry
    int key;        // VirtualKey, or the character
    int modifiers;  // AccelModifiers; for virtual keys only
    int id;         // the command
};

class AcceleratorTable {
public:
    AcceleratorTable() = default;
    explicit AcceleratorTable(std::vector<AccelEntry> entries) : m_entries(std::move(entries)) {}

    // The command of the virtual-key entry for `key` with exactly `modifiers`; 0 when none.
    int MatchKey(int key, int modifiers) const;
    // The command of the character entry for `ch`, typed with `modifiers`; 0 when none. A
    // character typed with Ctrl or Alt held is not a typed character.
    int MatchChar(char32_t ch, int modifiers) const;

    // Every key of a command: "Ctrl+N", "Shift+Del", "+", "Ctrl+C, Ctrl+Ins"... (its entries in
    // table order, joined by ", "). Menus do not show it: an item shows the key text its own
    // text names (ui_tables.h).
    std::string KeysText(int id) const;

    const std::vector<AccelEntry>& Entries() const { return m_entries; }

private:
    std::vector<AccelEntry> m_entries;
};

// The text of one key for menus ("Ctrl+Shift+A", "F7", "Enter", "Shift+8"); characters as UTF-8.
std::string AccelKeyText(const AccelEntry& entry);

// A key press as the table sees it: the virtual key (a shifted digit symbol of the standard
// keyboard comes back as its digit), the modifiers and the typed character.
struct AccelKeyPress {
    int key = kKeyNone;
    int modifiers = kAccelNone;
    char32_t ch = 0;  // 0 when the press types nothing
    bool keypad = false;
};

// The command a key press sends through the table, 0 when none: the virtual-key entries first,
// then the character entries. Keypad digits are characters only.
int MatchKeyPress(const AcceleratorTable& table, const AccelKeyPress& press);

}  // namespace ko

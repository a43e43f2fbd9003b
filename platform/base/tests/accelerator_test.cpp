/*
 * Checks accelerator entries in two ways. It checks the menu text AccelKeyText gives for each kind
 * of key. It also checks which command id MatchKeyPress picks from an AcceleratorTable for a press
 * that carries a virtual key, modifiers, a typed character and a keypad flag.
 */
#include "platform/base/accelerators.h"

#include <gtest/gtest.h>

namespace ko {
namespace {

TEST(AcceleratorKeys, MenuTextOfEachKindOfKey) {
    // Each entry holds four values in order: whether it names a virtual key, the key, its modifier
    // flags and a command id. The last two cases are character entries, and their modifiers are
    // zero.
    struct Case {
        AccelEntry entry;
        const char* text;
    } cases[] = {
        {{true, 'N', kAccelCtrl, 1}, "Ctrl+N"},
        {{true, 'A', kAccelCtrl | kAccelShift, 1}, "Ctrl+Shift+A"},
        {{true, '8', kAccelShift, 1}, "Shift+8"},
        {{true, kKeyReturn, kAccelAlt, 1}, "Alt+Enter"},
        {{true, kKeyDelete, kAccelShift, 1}, "Shift+Del"},
        {{true, kKeyInsert, kAccelCtrl, 1}, "Ctrl+Ins"},
        {{true, kKeyEscape, kAccelNone, 1}, "Esc"},
        {{true, kKeyBackspace, kAccelAlt, 1}, "Alt+Backspace"},
        {{true, FunctionKey(7), kAccelNone, 1}, "F7"},
        {{true, FunctionKey(12), kAccelNone, 1}, "F12"},
        {{true, kKeyPageUp, kAccelNone, 1}, "PgUp"},
        {{true, '`', kAccelNone, 1}, "`"},
        {{false, '+', 0, 1}, "+"},
        {{false, '#', 0, 1}, "#"},
    };
    for (const Case& c : cases) EXPECT_EQ(AccelKeyText(c.entry), c.text) << c.text;
}

TEST(AcceleratorKeys, PressesMatchHeadless) {
    // The table pairs virtual-key entries and character entries on the same keys, so each case
    // shows which kind wins. An unmodified M press with character m matches the virtual key (id
    // 1), while a keypad 4 matches only its character entry (id 2). An id of 0 means nothing
    // matched.
    const AcceleratorTable table({{true, 'M', kAccelNone, 1}, {false, '4', 0, 2},
                                  {true, '4', kAccelNone, 3}, {false, 'm', 0, 4}});
    struct Case {
        int key;
        int mods;
        char32_t ch;
        bool keypad;
        int id;
    } cases[] = {
        {'M', kAccelNone, 'm', false, 1},     // the virtual key before the character
        {'M', kAccelShift, 'M', false, 0},    // neither: Shift+M, character M
        {'M', kAccelCtrl, 0, false, 0},
        {'4', kAccelNone, '4', false, 3},
        {'4', kAccelNone, '4', true, 2},      // a keypad digit is a character only
        {'4', kAccelCtrl, '4', true, 0},      // Ctrl: no typed character
        {kKeyNone, kAccelNone, 'm', false, 4},
    };
    for (const Case& c : cases) {
        AccelKeyPress press;
        press.key = c.key;
        press.modifiers = c.mods;
        press.ch = c.ch;
        press.keypad = c.keypad;
        EXPECT_EQ(MatchKeyPress(table, press), c.id) << c.key << " " << c.mods << " " << c.keypad;
    }
    EXPECT_EQ(table.KeysText(1), "M");
    EXPECT_EQ(table.KeysText(2), "4");
}

}  // namespace
}  // namespace ko

/*
 * Checks that key events, turned into presses by TranslateKeyEvent, find their command in a fixed
 * accelerator table through MatchKeyPress. The cases show two kinds of rows. A row whose first
 * field is true matches a key with exactly its modifiers, and a row whose first field is false
 * matches the typed character alone. A miss answers 0. KeysText turns a command's rows back into
 * readable key names.
 */
#include "platform/qt/qt_keys.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace ko {
namespace {

// Ids start at 1 so that 0, the answer for no match, is never a command.
enum { kSave = 1, kStop, kManeuver, kMarch, kPeopleManeuver, kZoomIn, kTimeLine, kProps,
       kPeopleProps, kUndo, kSelectAll, kPeopleSelectAll, k3D, kHeight };

// Built once and shared by every test. Some commands have two rows, for example kProps with Enter
// and Alt+Enter, and both rows are listed by KeysText in table order.
const AcceleratorTable& Table() {
    static const AcceleratorTable table({
        {true, 'S', kAccelCtrl, kSave},
        {false, 'S', 0, kStop},
        {false, 's', 0, kStop},
        {true, 'M', kAccelNone, kManeuver},
        {true, 'O', kAccelNone, kMarch},
        {false, 'o', 0, kMarch},
        {true, 'N', kAccelNone, kPeopleManeuver},
        {true, 'N', kAccelShift, kPeopleManeuver},
        {false, '+', 0, kZoomIn},
        {true, '8', kAccelShift, kTimeLine},
        {true, kKeyReturn, kAccelNone, kProps},
        {true, kKeyReturn, kAccelAlt, kProps},
        {true, kKeyReturn, kAccelShift, kPeopleProps},
        {true, kKeyBackspace, kAccelAlt, kUndo},
        {true, 'A', kAccelCtrl, kSelectAll},
        {true, 'A', kAccelCtrl | kAccelShift, kPeopleSelectAll},
        {true, '3', kAccelNone, k3D},
        {false, '4', 0, kHeight},
    });
    return table;
}

struct PressCase {
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
    int id;
};

// A fresh event on each call, with the given text. The key rows look at the key and modifiers, and
// the character rows look at this text.
int Press(int key, Qt::KeyboardModifiers mods, const QString& text) {
    const QKeyEvent event(QEvent::KeyPress, key, mods, text);
    return MatchKeyPress(Table(), TranslateKeyEvent(event));
}

TEST(Accelerators, VirtualKeysNeedExactlyTheirModifiers) {
    // The keypad Enter matches the Return row, since the keypad modifier is not one of the row's
    // modifiers, while Ctrl+M matches nothing even though its text is a carriage return.
    const PressCase cases[] = {
        {Qt::Key_S, Qt::ControlModifier, "\x13", kSave},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "\x13", 0},
        {Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, "", 0},
        {Qt::Key_M, Qt::NoModifier, "m", kManeuver},
        {Qt::Key_M, Qt::ShiftModifier, "M", 0},  // no "M" character entry
        {Qt::Key_M, Qt::ControlModifier, "\r", 0},
        {Qt::Key_N, Qt::NoModifier, "n", kPeopleManeuver},
        {Qt::Key_N, Qt::ShiftModifier, "N", kPeopleManeuver},
        {Qt::Key_Return, Qt::NoModifier, "\r", kProps},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", kProps},
        {Qt::Key_Return, Qt::AltModifier, "\r", kProps},
        {Qt::Key_Return, Qt::ShiftModifier, "\r", kPeopleProps},
        {Qt::Key_Return, Qt::ControlModifier, "\r", 0},
        {Qt::Key_Backspace, Qt::AltModifier, "", kUndo},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 0},
        {Qt::Key_A, Qt::ControlModifier, "\x01", kSelectAll},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "\x01", kPeopleSelectAll},
        {Qt::Key_A, Qt::NoModifier, "a", 0},
        // Shift+8 arrives as the symbol it types.
        {Qt::Key_Asterisk, Qt::ShiftModifier, "*", kTimeLine},
        {Qt::Key_8, Qt::NoModifier, "8", 0},
        {Qt::Key_3, Qt::NoModifier, "3", k3D},
        // A keypad digit is only a character.
        {Qt::Key_3, Qt::KeypadModifier, "3", 0},
        {Qt::Key_4, Qt::KeypadModifier, "4", kHeight},
    };
    // The message names the failing case, which the loop's line alone would not.
    for (const PressCase& c : cases)
        EXPECT_EQ(Press(c.key, c.mods, QString::fromLatin1(c.text)), c.id)
            << "key " << c.key << " mods " << c.mods.toInt() << " text " << c.text;
}

TEST(Accelerators, CharactersMatchTheTypedCharacterOnly) {
    // Shift is part of typing a character, so Shift+S still finds the S rows. With Ctrl or Alt the
    // '+' is no typed character and matches nothing, and '$' has no row at all.
    const PressCase cases[] = {
        {Qt::Key_S, Qt::NoModifier, "s", kStop},
        {Qt::Key_S, Qt::ShiftModifier, "S", kStop},
        {Qt::Key_O, Qt::NoModifier, "o", kMarch},     // the virtual key takes it first
        {Qt::Key_O, Qt::ShiftModifier, "O", 0},       // neither entry: Shift+O, character O
        {Qt::Key_Plus, Qt::ShiftModifier, "+", kZoomIn},
        {Qt::Key_Plus, Qt::KeypadModifier, "+", kZoomIn},
        {Qt::Key_Plus, Qt::ControlModifier, "+", 0},  // Ctrl: not a typed character
        {Qt::Key_Plus, Qt::AltModifier, "+", 0},
        {Qt::Key_4, Qt::NoModifier, "4", kHeight},
        {Qt::Key_Dollar, Qt::ShiftModifier, "$", 0},
    };
    for (const PressCase& c : cases)
        EXPECT_EQ(Press(c.key, c.mods, QString::fromLatin1(c.text)), c.id)
            << "key " << c.key << " text " << c.text;
}

TEST(Accelerators, KeysTextOfACommand) {
    // Modifiers come before the key, Ctrl before Shift, and Return is written as Enter. Character
    // rows give the character itself, several rows are joined by ", ", and an unknown id gives an
    // empty text.
    EXPECT_EQ(Table().KeysText(kSave), "Ctrl+S");
    EXPECT_EQ(Table().KeysText(kStop), "S, s");
    EXPECT_EQ(Table().KeysText(kProps), "Enter, Alt+Enter");
    EXPECT_EQ(Table().KeysText(kPeopleSelectAll), "Ctrl+Shift+A");
    EXPECT_EQ(Table().KeysText(kTimeLine), "Shift+8");
    EXPECT_EQ(Table().KeysText(kUndo), "Alt+Backspace");
    EXPECT_EQ(Table().KeysText(999), "");
}

}  // namespace
}  // namespace ko

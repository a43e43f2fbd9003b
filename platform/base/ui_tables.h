// The program's command vocabulary as data: menus, command texts and toolbar layouts. The
// application defines the tables; the frame classes build menus and bars from them.
#pragma once

#include <vector>

namespace ko {

// Menu entries in order, nested by level: an entry with id kMenuPopup opens a popup that holds
// the following entries of a deeper level.
constexpr int kMenuPopup = 0;
constexpr int kMenuSeparator = -1;

struct MenuEntry {
    int level;         // 0 for the menu bar's popups
    // With '&' before the mnemonic and, after a tab, the key text the item shows ("Cu&t\tCtrl+X").
    // The text is shown as it stands: an item shows no key the text does not name, whatever
    // keys the accelerator table gives its command.
    const char* text;
    int id;            // a command, kMenuPopup or kMenuSeparator
};

struct MenuSpec {
    int resourceId;
    std::vector<MenuEntry> entries;
    // The menu bar popup (counted from 0) that lists the open child windows after its items;
    // -1 for none.
    int windowMenu = -1;
};

// A command's texts: the status-bar prompt and, after a line break, its tooltip
// ("Create a new show\nNew").
struct CommandText {
    int id;
    const char* text;
};

// Toolbar buttons in order; kToolbarSeparator between groups.
constexpr int kToolbarSeparator = 0;

struct ToolbarSpec {
    int bitmapId;
    const char* title;
    std::vector<int> layout;
};

}  // namespace ko

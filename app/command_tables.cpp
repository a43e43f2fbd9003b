/*
 * Holds the program's menus, accelerator keys, command prompts and toolbar layouts as constant
 * tables. Each table is built on the first call inside a function-local static and returned by
 * reference. Rows name commands by the ids from ids.h, so one id ties a menu item, a key, a prompt
 * and a toolbar button to the same command. MainFrameMenu serves the frame when no show is open
 * and ShowMenu serves show windows. The key names written after the tabs in ShowMenu's labels are
 * the keys that ShowAccelerators binds. The toolbar functions give button orders broken by
 * separators.
 */
#include "app/command_tables.h"

#include "app/ids.h"

namespace ko {

namespace {
// Short aliases that keep each menu row on one line. A row's third field is either a command id or
// one of these markers: kMenuPopup for a row that opens a submenu, and kMenuSeparator for a
// divider.
constexpr int P = kMenuPopup;
// Separator rows pair S with an empty label.
constexpr int S = kMenuSeparator;
}  // namespace

// The frame's menu when no show is open: only File, View and Help, and under File only the items
// that need no show (New, Open, Print Setup, the recent list, Exit). The leading number of each
// row is its nesting level, 0 for a menu-bar title and 1 for an item under the nearest title above
// it.
const MenuSpec& MainFrameMenu() {
    // IDR_MAINFRAME is also the first field of MainToolbarFull, so this menu and the full toolbar
    // share one resource id.
    static const MenuSpec menu{IDR_MAINFRAME, {
        {0, "&File", P},
        {1, "&New\tCtrl+N", ID_FILE_NEW},
        {1, "&Open...\tCtrl+O", ID_FILE_OPEN},
        {1, "", S},
        {1, "Print Set&up...", ID_FILE_PRINT_SETUP},
        {1, "", S},
        {1, "Recent File", ID_FILE_MRU_FILE1},
        {1, "", S},
        {1, "E&xit", ID_APP_EXIT},
        {0, "&View", P},
        {1, "&Toolbar", ID_VIEW_TOOLBAR},
        {1, "&Status Bar", ID_VIEW_STATUS_BAR},
        {0, "&Help", P},
        {1, "&About Korvell...", ID_APP_ABOUT},
        {1, "&Help For Korvell...", ID_HELP_KORVELL},
    }};
    // The static lives until the program exits, so callers may keep the reference. C++ makes its
    // first-call initialisation safe if two threads call at once.
    return menu;
}

// The menu of a show window, with eight menu-bar titles: File, Edit, Formation, People, View,
// Window, Animate and Help. Nesting goes three levels deep under Edit: Edit Show holds the Mirror
// submenu, whose rows are at level 3. A level-2 row belongs to the nearest level-1 popup row above
// it.
const MenuSpec& ShowMenu() {
    // The 5 after the rows counts top-level titles from zero: File 0, Edit 1, Formation 2, People
    // 3, View 4, Window 5. Adding, removing or moving a title ahead of Window means changing this
    // number, or the window list goes under another menu.
    static const MenuSpec menu{IDR_SHOWTYPE, {
        {0, "&File", P},
        {1, "&New\tCtrl+N", ID_FILE_NEW},
        {1, "&Open...\tCtrl+O", ID_FILE_OPEN},
        {1, "&Close", ID_FILE_CLOSE},
        {1, "&Save\tCtrl+S", ID_FILE_SAVE},
        {1, "Save &As...", ID_FILE_SAVE_AS},
        {1, "", S},
        {1, "&Document Info...", ID_FILE_DOCUMENT_INFO},
        {1, "", S},
        {1, "&Print...\tCtrl+P", ID_FILE_PRINT},
        {1, "Print Pre&view", ID_FILE_PRINT_PREVIEW},
        {1, "Print Set&up...", ID_FILE_PRINT_SETUP},
        {1, "", S},
        {1, "Recent File", ID_FILE_MRU_FILE1},
        {1, "", S},
        {1, "E&xit", ID_APP_EXIT},

        {0, "&Edit", P},
        {1, "Edit &Show", P},
        {2, "&Copy Show...", ID_EDIT_COPY_SHOW},
        {2, "&Paste Show", ID_EDIT_PASTE_SHOW},
        {2, "&Mirror", P},
        {3, "&Mirror Show...", ID_EDIT_MIRROR_SHOW},
        {3, "&Unmirror Show", ID_EDIT_UNMIRROR_SHOW},
        {3, "&Clear Mirror Status", ID_EDIT_CLEAR_MIRROR},
        {2, "&Insert or Delete Steps...", ID_EDIT_INSERT_STEPS},
        {1, "", S},
        {1, "Cu&t\tCtrl+X", ID_EDIT_CUT},
        {1, "&Copy\tCtrl+C", ID_EDIT_COPY},
        {1, "&Paste\tCtrl+V", ID_EDIT_PASTE},
        {1, "&Delete\tDel", ID_EDIT_CLEAR},
        {1, "", S},
        {1, "&Undo", ID_EDIT_UNDO},
        {1, "Undo &Options", P},
        {2, "Undo &Enabled", ID_EDIT_UNDO_ENABLED},
        {2, "Undo To &Memory", ID_EDIT_UNDO_TO_MEMORY},
        {1, "", S},
        {1, "Flip &Vertical", ID_EDIT_FLIP_VERTICAL},
        {1, "Flip &Horizontal", ID_EDIT_FLIP_HORIZONTAL},
        {1, "&Mirror Formations...", ID_EDIT_MIRROR_FORMATIONS},
        {1, "&Align Selected Formations...", ID_EDIT_ALIGN},

        {0, "F&ormation", P},
        {1, "&Draw", P},
        {2, "&Line\tF3", ID_DRAW_LINE},
        {2, "&Rectangle", ID_DRAW_RECTANGLE},
        {2, "&Ellipse", ID_DRAW_ELLIPSE},
        {2, "&Polygon\tF4", ID_DRAW_POLYGON},
        {2, "&Closed Polygon", ID_DRAW_CLOSED_POLYGON},
        {2, "C&urve\tF5", ID_DRAW_CURVE},
        {2, "&Arc", ID_DRAW_ARC},
        {2, "P&oint\tF2", ID_DRAW_POINT},
        {1, "Formation &Select Pointer\tF7", ID_FORMATION_SELECT},
        {1, "Select &All\tCtrl+A", ID_EDIT_SELECT_ALL},
        {1, "", S},
        {1, "&Thin Points", ID_FORMATION_THIN_POINTS},
        {1, "D&ouble Points", ID_FORMATION_DOUBLE_POINTS},
        {1, "", S},
        {1, "&Maneuver...\tM", ID_FORMATION_MANEUVER},
        {1, "S&kew Pointer", ID_FORMATION_SKEW},
        {1, "&Rotate Pointer\tF8", ID_FORMATION_ROTATE},
        {1, "&Flip To Minimum Path", ID_FORMATION_FLIP_MINIMUM_PATH},
        {1, "Re&number", ID_FORMATION_RENUMBER},
        {1, "", S},
        {1, "Formation &Properties...", ID_FORMATION_PROPERTIES},

        {0, "&People", P},
        {1, "&Lasso Pointer\tF10", ID_PEOPLE_LASSO},
        {1, "People &Select Pointer\tF9", ID_PEOPLE_SELECT},
        {1, "&Order Pointer", ID_PEOPLE_ORDER},
        {1, "Select &Commands", P},
        {2, "&Select All\tCtrl + Shift + A", ID_PEOPLE_SELECT_ALL},
        {2, "&Advanced Select...", ID_PEOPLE_ADVANCED_SELECT},
        {2, "Select By &March Mode...", ID_PEOPLE_SELECT_BY_MARCH_MODE},
        {1, "", S},
        {1, "&Maneuver...\tN", ID_PEOPLE_MANEUVER},
        {1, "Ma&rch Mode...\tO", ID_PEOPLE_MARCH_MODE},
        {1, "S&tep Mode...", ID_PEOPLE_STEP_MODE},
        {1, "Sho&w Steps...", ID_PEOPLE_SHOW_STEPS},
        {1, "", S},
        {1, "A&dd People...\tP", ID_PEOPLE_ADD},
        {1, "Ass&ign", ID_PEOPLE_ASSIGN},
        {1, "De&assign", ID_PEOPLE_DEASSIGN},
        {1, "S&hift People\t>", ID_PEOPLE_SHIFT},
        {1, "&Unshift People\t<", ID_PEOPLE_UNSHIFT},
        {1, "Reassign On Selected &Formations...\tz", ID_PEOPLE_REASSIGN},
        {1, "R&eset", ID_PEOPLE_RESET},
        {1, "Re&number", ID_PEOPLE_RENUMBER},
        {1, "", S},
        {1, "People &Properties...\tShift + Enter", ID_PEOPLE_PROPERTIES},

        {0, "&View", P},
        {1, "&Zoom", P},
        {2, "Zoom &In\t+", ID_VIEW_ZOOM_IN},
        {2, "Zoom &Out\t-", ID_VIEW_ZOOM_OUT},
        {2, "Zoom &Normal\t=", ID_VIEW_ZOOM_NORMAL},
        {1, "&3D Mode\t3", ID_VIEW_3D},
        {1, "3D O&ptions", P},
        {2, "&Increase 3d Height", ID_VIEW_3D_HEIGHT_UP},
        {2, "&Decrease 3d Height", ID_VIEW_3D_HEIGHT_DOWN},
        {2, "I&ncrease 3d Depth", ID_VIEW_3D_DEPTH_UP},
        {2, "D&ecrease 3d Depth", ID_VIEW_3D_DEPTH_DOWN},
        {1, "", S},
        {1, "&Comments...", ID_VIEW_COMMENTS},
        {1, "&Master List...", ID_VIEW_MASTER_LIST},
        {1, "", S},
        {1, "&Tool Bar", ID_VIEW_TOOLBAR},
        {1, "Toolbar&s", P},
        {2, "&Short Toolbar", ID_VIEW_SHORT_TOOLBAR},
        {2, "&Drawing Toolbar", ID_VIEW_DRAWING_TOOLBAR},
        {2, "&Pointer Toolbar", ID_VIEW_POINTER_TOOLBAR},
        {2, "&Animation Toolbar", ID_VIEW_ANIMATION_TOOLBAR},
        {2, "&Zoom / 3D Toolbar", ID_VIEW_ZOOM_TOOLBAR},
        {1, "Time &Line...\tShift+8", ID_VIEW_TIME_LINE},
        {1, "Status &Bar", ID_VIEW_STATUS_BAR},
        {1, "", S},
        {1, "&View Options...\tv", ID_VIEW_OPTIONS},
        {1, "&Field Options...", ID_VIEW_FIELD_OPTIONS},

        {0, "&Window", P},
        {1, "&Cascade", ID_WINDOW_CASCADE},
        {1, "&Tile", ID_WINDOW_TILE_HORZ},
        {1, "&Arrange Icons", ID_WINDOW_ARRANGE},
        {1, "", S},
        {1, "New &Field View", ID_WINDOW_NEW},
        {1, "New F&ormation View", ID_WINDOW_NEW_FORMATION_VIEW},
        {1, "New &People View", ID_WINDOW_NEW_PEOPLE_VIEW},
        {1, "New &Step View", ID_WINDOW_NEW_STEP_VIEW},

        {0, "&Animate", P},
        {1, "&Start", ID_ANIMATE_START},
        {1, "S&top\tS", ID_ANIMATE_STOP},
        {1, "&Rewind", ID_ANIMATE_REWIND},
        {1, "", S},
        {1, "&Next Step", ID_ANIMATE_NEXT_STEP},
        {1, "&Previous Step", ID_ANIMATE_PREVIOUS_STEP},
        {1, "Go To Step...", ID_ANIMATE_GOTO_STEP},
        {1, "N&ext Picture", ID_ANIMATE_NEXT_PICTURE},
        {1, "Pre&vious Picture", ID_ANIMATE_PREVIOUS_PICTURE},
        {1, "&Go To End", ID_ANIMATE_GOTO_END},
        {1, "Ne&xt Comment", ID_ANIMATE_NEXT_COMMENT},
        {1, "Previo&us Comment", ID_ANIMATE_PREVIOUS_COMMENT},
        {1, "", S},
        {1, "Next S&ong", ID_ANIMATE_NEXT_SONG},
        {1, "Previous Son&g", ID_ANIMATE_PREVIOUS_SONG},
        {1, "Song &List...", ID_ANIMATE_SONG_LIST},
        {1, "MIDI Output &Device...", ID_ANIMATE_MIDI_DEVICE},
        {1, "", S},
        {1, "&Collision Detect", ID_ANIMATE_COLLISION_DETECT},
        {1, "Step Si&ze Check...", ID_ANIMATE_STEP_SIZE_CHECK},
        {1, "", S},
        {1, "&Animation Options...", ID_ANIMATE_OPTIONS},

        {0, "&Help", P},
        {1, "&About Korvell...", ID_APP_ABOUT},
        {1, "&Help For Korvell...\tF1", ID_HELP_KORVELL},
        {1, "&Vendrix Web Site", ID_HELP_WEB_SITE},
    }, 5};  // the Window menu lists the open windows
    // Text after a tab in a label names the key that ShowAccelerators binds to the same id. For
    // example, "F3" on Line matches key(FunctionKey(3), N, ID_DRAW_LINE) and "z" on Reassign
    // matches key('Z', N, ID_PEOPLE_REASSIGN). Changing a key means changing both tables.
    return menu;
}

// Builds the show window's key table from two kinds of row. Key rows bind a key together with an
// exact set of modifiers. Character rows bind a typed character with no modifiers. One command may
// have several rows, and the same key may lead to different commands under different modifiers.
const AcceleratorTable& ShowAccelerators() {
    // Local aliases for the modifier values. C | Sh, used for Select All People, combines two of
    // them, so they act as bit flags.
    constexpr int C = kAccelCtrl;
    constexpr int Sh = kAccelShift;
    constexpr int A = kAccelAlt;
    constexpr int N = kAccelNone;
    auto key = [](int k, int mods, int id) { return AccelEntry{true, k, mods, id}; };
    // Character rows set the first field false with modifiers 0. The cast through unsigned char
    // keeps a character above 127 from turning into a negative int. Upper and lower case are
    // separate characters, so ch('U') and ch('u') are both listed, letting Start answer with or
    // without Shift or Caps Lock.
    auto ch = [](char c, int id) { return AccelEntry{false, static_cast<unsigned char>(c), 0, id}; };
    // Built once on the first call; the two lambdas run only then. Rows share letters only under
    // different modifiers or kinds. Ctrl+N is New while a bare N is People Maneuver. 'A' has four
    // rows: Ctrl selects all formations, Ctrl+Shift selects all people, and none or Shift opens
    // Animation Options. key('X', C) is Cut while ch('X') goes to the end. Previous Step is
    // Shift+R as a key and r as a character. No menu row or toolbar in this file carries
    // ID_CANCEL_EDIT or ID_VIEW_SHOW_IDS, so these two are reached here only by Escape and '#'.
    static const AcceleratorTable table({
        key('N', C, ID_FILE_NEW),
        key('O', C, ID_FILE_OPEN),
        key('S', C, ID_FILE_SAVE),
        key('P', C, ID_FILE_PRINT),
        key('I', N, ID_EDIT_INSERT_STEPS),
        key('I', C, ID_EDIT_INSERT_STEPS),
        key('I', Sh, ID_EDIT_INSERT_STEPS),
        key(kKeyDelete, Sh, ID_EDIT_CUT),
        key('X', C, ID_EDIT_CUT),
        key('C', C, ID_EDIT_COPY),
        key(kKeyInsert, C, ID_EDIT_COPY),
        key('V', C, ID_EDIT_PASTE),
        key(kKeyInsert, Sh, ID_EDIT_PASTE),
        key(kKeyDelete, N, ID_EDIT_CLEAR),
        key(kKeyBackspace, A, ID_EDIT_UNDO),
        key('Z', C, ID_EDIT_UNDO),
        key(FunctionKey(3), N, ID_DRAW_LINE),
        key(FunctionKey(4), N, ID_DRAW_POLYGON),
        key(FunctionKey(5), N, ID_DRAW_CURVE),
        key(FunctionKey(2), N, ID_DRAW_POINT),
        key(FunctionKey(7), N, ID_FORMATION_SELECT),
        key('A', C, ID_EDIT_SELECT_ALL),
        key(FunctionKey(11), N, ID_FORMATION_THIN_POINTS),
        key(FunctionKey(12), N, ID_FORMATION_DOUBLE_POINTS),
        key('M', N, ID_FORMATION_MANEUVER),
        key(FunctionKey(8), N, ID_FORMATION_ROTATE),
        key(kKeyReturn, N, ID_FORMATION_PROPERTIES),
        key(kKeyReturn, A, ID_FORMATION_PROPERTIES),
        key(FunctionKey(10), N, ID_PEOPLE_LASSO),
        key(FunctionKey(9), N, ID_PEOPLE_SELECT),
        key('A', C | Sh, ID_PEOPLE_SELECT_ALL),
        key('N', N, ID_PEOPLE_MANEUVER),
        key('N', Sh, ID_PEOPLE_MANEUVER),
        key('O', N, ID_PEOPLE_MARCH_MODE),
        ch('o', ID_PEOPLE_MARCH_MODE),
        key('P', N, ID_PEOPLE_ADD),
        ch('>', ID_PEOPLE_SHIFT),
        ch('<', ID_PEOPLE_UNSHIFT),
        key('Z', N, ID_PEOPLE_REASSIGN),
        key(kKeyReturn, Sh, ID_PEOPLE_PROPERTIES),
        ch('+', ID_VIEW_ZOOM_IN),
        ch('-', ID_VIEW_ZOOM_OUT),
        ch('=', ID_VIEW_ZOOM_NORMAL),
        key('3', N, ID_VIEW_3D),
        ch('4', ID_VIEW_3D_HEIGHT_UP),
        ch('2', ID_VIEW_3D_HEIGHT_DOWN),
        ch('5', ID_VIEW_3D_DEPTH_UP),
        ch('1', ID_VIEW_3D_DEPTH_DOWN),
        key('8', Sh, ID_VIEW_TIME_LINE),
        key('V', N, ID_VIEW_OPTIONS),
        key('F', N, ID_VIEW_FIELD_OPTIONS),
        key('F', C, ID_VIEW_FIELD_OPTIONS),
        key('F', Sh, ID_VIEW_FIELD_OPTIONS),
        ch('U', ID_ANIMATE_START),
        ch('u', ID_ANIMATE_START),
        ch('S', ID_ANIMATE_STOP),
        ch('s', ID_ANIMATE_STOP),
        ch('W', ID_ANIMATE_REWIND),
        ch('w', ID_ANIMATE_REWIND),
        ch('T', ID_ANIMATE_NEXT_STEP),
        ch('t', ID_ANIMATE_NEXT_STEP),
        key('R', Sh, ID_ANIMATE_PREVIOUS_STEP),
        ch('r', ID_ANIMATE_PREVIOUS_STEP),
        ch('/', ID_ANIMATE_GOTO_STEP),
        ch('.', ID_ANIMATE_NEXT_PICTURE),
        key('Y', N, ID_ANIMATE_NEXT_PICTURE),
        ch(',', ID_ANIMATE_PREVIOUS_PICTURE),
        key('E', N, ID_ANIMATE_PREVIOUS_PICTURE),
        ch('X', ID_ANIMATE_GOTO_END),
        ch('x', ID_ANIMATE_GOTO_END),
        ch('~', ID_ANIMATE_NEXT_COMMENT),
        ch('`', ID_ANIMATE_PREVIOUS_COMMENT),
        ch('(', ID_ANIMATE_NEXT_SONG),
        ch(')', ID_ANIMATE_PREVIOUS_SONG),
        key('A', N, ID_ANIMATE_OPTIONS),
        key('A', Sh, ID_ANIMATE_OPTIONS),
        key(FunctionKey(1), N, ID_HELP_KORVELL),
        key(kKeyEscape, N, ID_CANCEL_EDIT),
        ch('#', ID_VIEW_SHOW_IDS),
    });
    return table;
}

// Each text is "prompt\ntooltip": the longer prompt comes before the newline and the short tooltip
// after it. The recent-file entries have no newline and so no tooltip part; none of them is a
// toolbar button. Prompts go to ID_FILE_MRU_FILE1, the two ids after it and ID_FILE_MRU_FILE4,
// while the menus hold only one Recent File row, for ID_FILE_MRU_FILE1.
const std::vector<CommandText>& CommandTexts() {
    // A flat list of id and text pairs in roughly menu order, built once. An id that appears twice
    // in the menus, such as ID_FILE_NEW, still has one entry.
    static const std::vector<CommandText> texts{
        {ID_FILE_NEW, "Create a new show\nNew"},
        {ID_FILE_OPEN, "Open an existing show\nOpen"},
        {ID_FILE_CLOSE, "Close the active show\nClose"},
        {ID_FILE_SAVE, "Save the active show\nSave"},
        {ID_FILE_SAVE_AS, "Save the active show with a new name\nSave As"},
        {ID_FILE_DOCUMENT_INFO, "Edit the show's client, designer and title information\nDocument Info"},
        {ID_FILE_PRINT, "Print the active view\nPrint"},
        {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
        {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
        {ID_FILE_MRU_FILE1, "Open this show"},
        {ID_FILE_MRU_FILE1 + 1, "Open this show"},
        {ID_FILE_MRU_FILE1 + 2, "Open this show"},
        {ID_FILE_MRU_FILE4, "Open this show"},
        {ID_APP_EXIT, "Quit the program; prompts to save shows\nExit"},
        {ID_EDIT_COPY_SHOW, "Copy a range of steps of the show\nCopy Show"},
        {ID_EDIT_PASTE_SHOW, "Paste the copied steps into the show\nPaste Show"},
        {ID_EDIT_MIRROR_SHOW, "Add a mirrored copy of the show\nMirror Show"},
        {ID_EDIT_UNMIRROR_SHOW, "Remove what Mirror Show added\nUnmirror Show"},
        {ID_EDIT_CLEAR_MIRROR, "Make mirrored formations and people ordinary ones\nClear Mirror Status"},
        {ID_EDIT_INSERT_STEPS, "Insert or delete steps of the show\nInsert or Delete Steps"},
        {ID_EDIT_CUT, "Cut the selection and put it on the clipboard\nCut"},
        {ID_EDIT_COPY, "Copy the selection and put it on the clipboard\nCopy"},
        {ID_EDIT_PASTE, "Insert the clipboard's contents\nPaste"},
        {ID_EDIT_CLEAR, "Delete the selection\nDelete"},
        {ID_EDIT_UNDO, "Undo the last change\nUndo"},
        {ID_EDIT_UNDO_ENABLED, "Keep a copy of the show before each change\nUndo Enabled"},
        {ID_EDIT_UNDO_TO_MEMORY, "Keep the undo copy in memory instead of a file\nUndo To Memory"},
        {ID_EDIT_FLIP_VERTICAL, "Flip the selected formations top to bottom\nFlip Vertical"},
        {ID_EDIT_FLIP_HORIZONTAL, "Flip the selected formations left to right\nFlip Horizontal"},
        {ID_EDIT_MIRROR_FORMATIONS, "Mirror the selected formations\nMirror Formations"},
        {ID_EDIT_ALIGN, "Align the selected formations\nAlign"},
        {ID_DRAW_LINE, "Draw a line formation\nLine"},
        {ID_DRAW_RECTANGLE, "Draw a rectangle formation\nRectangle"},
        {ID_DRAW_ELLIPSE, "Draw an ellipse formation\nEllipse"},
        {ID_DRAW_POLYGON, "Draw a polygon formation\nPolygon"},
        {ID_DRAW_CLOSED_POLYGON, "Draw a closed polygon formation\nClosed Polygon"},
        {ID_DRAW_CURVE, "Draw a curve formation\nCurve"},
        {ID_DRAW_ARC, "Draw an arc formation\nArc"},
        {ID_DRAW_POINT, "Place single points\nPoint"},
        {ID_FORMATION_SELECT, "Select, move and size formations\nSelect Formations"},
        {ID_EDIT_SELECT_ALL, "Select every formation of the step\nSelect All"},
        {ID_FORMATION_THIN_POINTS, "Remove every other point of the selected formations\nThin Points"},
        {ID_FORMATION_DOUBLE_POINTS, "Add a point between the points of the selected formations\nDouble Points"},
        {ID_FORMATION_MANEUVER, "Move the selected formations to a later step\nManeuver"},
        {ID_FORMATION_SKEW, "Skew formations\nSkew"},
        {ID_FORMATION_ROTATE, "Rotate formations about their pivot\nRotate"},
        {ID_FORMATION_FLIP_MINIMUM_PATH, "Order the people for the shortest paths\nFlip To Minimum Path"},
        {ID_FORMATION_RENUMBER, "Number the formations in order\nRenumber Formations"},
        {ID_FORMATION_PROPERTIES, "Change the selected formations' properties\nFormation Properties"},
        {ID_PEOPLE_LASSO, "Select people inside a drawn outline\nLasso"},
        {ID_PEOPLE_SELECT, "Select and move people\nPeople Select Tool"},
        {ID_PEOPLE_ORDER, "Set the order of the people on a formation\nOrder People"},
        {ID_PEOPLE_SELECT_ALL, "Select every person\nSelect All People"},
        {ID_PEOPLE_ADVANCED_SELECT, "Select people by their properties\nAdvanced Select"},
        {ID_PEOPLE_SELECT_BY_MARCH_MODE, "Select people by their march mode\nSelect By March Mode"},
        {ID_PEOPLE_MANEUVER, "Move the selected people into new formations\nPeople Maneuver"},
        {ID_PEOPLE_MARCH_MODE, "Set how the selected people march\nMarch Mode"},
        {ID_PEOPLE_STEP_MODE, "Set the selected people's step instructions\nStep Mode"},
        {ID_PEOPLE_SHOW_STEPS, "Show the selected people's steps\nShow Steps"},
        {ID_PEOPLE_ADD, "Add people to the selected formations\nAdd People"},
        {ID_PEOPLE_ASSIGN, "Assign the selected people to the selected formation\nAssign"},
        {ID_PEOPLE_DEASSIGN, "Take the selected people off their formation\nDeassign"},
        {ID_PEOPLE_SHIFT, "Shift the people one place along their formation\nShift People"},
        {ID_PEOPLE_UNSHIFT, "Shift the people one place back along their formation\nUnshift People"},
        {ID_PEOPLE_REASSIGN, "Reassign the people on the selected formations\nReassign"},
        {ID_PEOPLE_RESET, "Put the people back on their formations' places\nReset People"},
        {ID_PEOPLE_RENUMBER, "Number the people in order\nRenumber People"},
        {ID_PEOPLE_PROPERTIES, "Change the selected people's properties\nPeople Properties"},
        {ID_VIEW_ZOOM_IN, "Show the field larger\nZoom In"},
        {ID_VIEW_ZOOM_OUT, "Show the field smaller\nZoom Out"},
        {ID_VIEW_ZOOM_NORMAL, "Show the whole field\nZoom Normal"},
        {ID_VIEW_3D, "Show the field in 3-D perspective\n3D View"},
        {ID_VIEW_3D_HEIGHT_UP, "Raise the 3-D viewpoint\nIncrease 3D Height"},
        {ID_VIEW_3D_HEIGHT_DOWN, "Lower the 3-D viewpoint\nDecrease 3D Height"},
        {ID_VIEW_3D_DEPTH_UP, "Move the 3-D viewpoint back\nIncrease 3D Depth"},
        {ID_VIEW_3D_DEPTH_DOWN, "Move the 3-D viewpoint nearer\nDecrease 3D Depth"},
        {ID_VIEW_COMMENTS, "Edit the comments of the steps\nComments"},
        {ID_VIEW_MASTER_LIST, "List every person of the show\nMaster List"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle Toolbar"},
        {ID_VIEW_SHORT_TOOLBAR, "Show the short toolbar\nShort Toolbar"},
        {ID_VIEW_DRAWING_TOOLBAR, "Show or hide the drawing toolbar\nDrawing Toolbar"},
        {ID_VIEW_POINTER_TOOLBAR, "Show or hide the pointer toolbar\nPointer Toolbar"},
        {ID_VIEW_ANIMATION_TOOLBAR, "Show or hide the animation toolbar\nAnimation Toolbar"},
        {ID_VIEW_ZOOM_TOOLBAR, "Show or hide the zoom and 3-D toolbar\nZoom / 3D Toolbar"},
        {ID_VIEW_TIME_LINE, "Show or hide the Time Line\nTime Line"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle Status Bar"},
        {ID_VIEW_OPTIONS, "Change how the show is drawn\nView Options"},
        {ID_VIEW_FIELD_OPTIONS, "Change the field's size, lines and colours\nField Options"},
        {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
        {ID_WINDOW_TILE_HORZ, "Arrange windows as tiles that do not overlap\nTile Windows"},
        {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
        {ID_WINDOW_NEW, "Open another field view of the active show\nNew Field View"},
        {ID_WINDOW_NEW_FORMATION_VIEW, "Open a list of the show's formations\nNew Formation View"},
        {ID_WINDOW_NEW_PEOPLE_VIEW, "Open a list of the show's people\nNew People View"},
        {ID_WINDOW_NEW_STEP_VIEW, "Open the steps of the selected person\nNew Step View"},
        {ID_ANIMATE_START, "Play the show from the current step\nPlay"},
        {ID_ANIMATE_STOP, "Stop playing\nStop"},
        {ID_ANIMATE_REWIND, "Go back to step 0\nRewind"},
        {ID_ANIMATE_NEXT_STEP, "Go to the next step\nStep"},
        {ID_ANIMATE_PREVIOUS_STEP, "Go to the previous step\nStep Back"},
        {ID_ANIMATE_GOTO_STEP, "Go to a step\nGo To Step"},
        {ID_ANIMATE_NEXT_PICTURE, "Go to the next formation step\nNext Picture"},
        {ID_ANIMATE_PREVIOUS_PICTURE, "Go to the previous formation step\nPrevious Picture"},
        {ID_ANIMATE_GOTO_END, "Go to the last step\nGo To End"},
        {ID_ANIMATE_NEXT_COMMENT, "Go to the next step with a comment\nNext Comment"},
        {ID_ANIMATE_PREVIOUS_COMMENT, "Go to the previous step with a comment\nPrevious Comment"},
        {ID_ANIMATE_NEXT_SONG, "Go to the beginning of the next song\nNext Song"},
        {ID_ANIMATE_PREVIOUS_SONG, "Go to the beginning of the previous song\nPrevious Song"},
        {ID_ANIMATE_SONG_LIST, "Edit the show's songs\nSong List"},
        {ID_ANIMATE_MIDI_DEVICE, "Choose the MIDI output device\nMIDI Output Device"},
        {ID_ANIMATE_COLLISION_DETECT, "Find people who come too close\nCollision Detect"},
        {ID_ANIMATE_STEP_SIZE_CHECK, "Find steps that are too large\nStep Size Check"},
        {ID_ANIMATE_OPTIONS, "Change the tempo and how the show plays\nAnimation Options"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_HELP_KORVELL, "Open the help\nHelp"},
        {ID_HELP_WEB_SITE, "Visit the maker's web site\nWeb Site"},
    };
    return texts;
}

// The list is empty, so no command is currently counted as unbuilt. The comments are headings for
// the menus, under which ids go one per line.
const std::vector<int>& CommandsNotBuiltYet() {
    // One id a line, by menu.
    static const std::vector<int> ids{
        // File
        // Edit
        // Animate
        // View
        // Window
        // Help
    };
    // Returned by reference to a static, so callers see the same empty vector on every call.
    return ids;
}

// The full toolbar: 28 buttons in seven groups split by six kToolbarSeparator entries. The groups
// are file, pointers, drawing tools, help, play controls, stepping, and zoom with 3-D.
const ToolbarSpec& MainToolbarFull() {
    // Each id on this and the other toolbars has a picture in the Painters map of icons.cpp. An id
    // added here without one gets CommandIcon's null icon.
    static const ToolbarSpec bar{IDR_MAINFRAME, "Toolbar", {
        ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, kToolbarSeparator,
        ID_FORMATION_SELECT, ID_FORMATION_ROTATE, ID_FORMATION_SKEW, ID_PEOPLE_SELECT,
        ID_PEOPLE_ORDER, ID_PEOPLE_LASSO, kToolbarSeparator,
        ID_DRAW_POINT, ID_DRAW_LINE, ID_DRAW_RECTANGLE, ID_DRAW_ELLIPSE, ID_DRAW_POLYGON,
        ID_DRAW_CLOSED_POLYGON, ID_DRAW_CURVE, ID_DRAW_ARC, kToolbarSeparator,
        ID_HELP_KORVELL, kToolbarSeparator,
        ID_ANIMATE_START, ID_ANIMATE_STOP, ID_ANIMATE_REWIND, kToolbarSeparator,
        ID_ANIMATE_NEXT_STEP, ID_ANIMATE_PREVIOUS_STEP, ID_ANIMATE_NEXT_PICTURE,
        ID_ANIMATE_PREVIOUS_PICTURE, kToolbarSeparator,
        ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_3D}};
    return bar;
}

// The short toolbar: 22 buttons that drop the file buttons, Skew, Order and Help from the full one
// and run play and stepping as one group. It shares the title "Toolbar" with the full layout.
const ToolbarSpec& MainToolbarShort() {
    // IDB_SHORT_TOOLBAR gives it its own resource id, unlike the full layout.
    static const ToolbarSpec bar{IDB_SHORT_TOOLBAR, "Toolbar", {
        ID_FORMATION_SELECT, ID_FORMATION_ROTATE, ID_PEOPLE_SELECT, ID_PEOPLE_LASSO,
        kToolbarSeparator,
        ID_DRAW_POINT, ID_DRAW_LINE, ID_DRAW_RECTANGLE, ID_DRAW_ELLIPSE, ID_DRAW_POLYGON,
        ID_DRAW_CLOSED_POLYGON, ID_DRAW_CURVE, ID_DRAW_ARC, kToolbarSeparator,
        ID_ANIMATE_START, ID_ANIMATE_STOP, ID_ANIMATE_REWIND, ID_ANIMATE_NEXT_STEP,
        ID_ANIMATE_PREVIOUS_STEP, ID_ANIMATE_NEXT_PICTURE, ID_ANIMATE_PREVIOUS_PICTURE,
        kToolbarSeparator,
        ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_3D}};
    return bar;
}

// The eight drawing tools in the same order as on both main toolbars, with Point first. The Draw
// submenu lists Point last.
const ToolbarSpec& DrawingToolbar() {
    static const ToolbarSpec bar{IDB_DRAWING_TOOLBAR, "Drawing", {
        ID_DRAW_POINT, ID_DRAW_LINE, ID_DRAW_RECTANGLE, ID_DRAW_ELLIPSE, ID_DRAW_POLYGON,
        ID_DRAW_CLOSED_POLYGON, ID_DRAW_CURVE, ID_DRAW_ARC}};
    return bar;
}

// The four pointer tools of the short toolbar, in the same order; the full toolbar places Skew and
// Order among them.
const ToolbarSpec& PointerToolbar() {
    static const ToolbarSpec bar{IDB_POINTER_TOOLBAR, "Pointer", {
        ID_FORMATION_SELECT, ID_FORMATION_ROTATE, ID_PEOPLE_SELECT, ID_PEOPLE_LASSO}};
    return bar;
}

// The seven play and stepping buttons with no separator between them, as on the short toolbar.
const ToolbarSpec& AnimationToolbar() {
    static const ToolbarSpec bar{IDB_ANIMATION_TOOLBAR, "Animation", {
        ID_ANIMATE_START, ID_ANIMATE_STOP, ID_ANIMATE_REWIND, ID_ANIMATE_NEXT_STEP,
        ID_ANIMATE_PREVIOUS_STEP, ID_ANIMATE_NEXT_PICTURE, ID_ANIMATE_PREVIOUS_PICTURE}};
    return bar;
}

// The last three buttons of both main layouts: zoom in, zoom out and 3-D.
const ToolbarSpec& ZoomToolbar() {
    static const ToolbarSpec bar{IDB_ZOOM_TOOLBAR, "Zoom / 3D", {
        ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_3D}};
    return bar;
}

}  // namespace ko

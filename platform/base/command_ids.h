// The program's command ids: the class library's standard commands and the program's own, as
// the menus, accelerators, toolbars and every command target use them.
#pragma once

namespace ko {

// ---- Standard commands
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PAGE_SETUP = 57605;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_FILE_MRU_FILE4 = 57619;
constexpr int ID_EDIT_CLEAR = 57632;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_SELECT_ALL = 57642;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_WINDOW_NEW = 57648;
constexpr int ID_WINDOW_ARRANGE = 57649;
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE_HORZ = 57651;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// ---- The program's commands
constexpr int ID_CANCEL_EDIT = 32768;  // Esc: cancel the current mouse tool
constexpr int ID_FORMATION_SELECT = 32770;
constexpr int ID_DRAW_LINE = 32771;
constexpr int ID_DRAW_RECTANGLE = 32772;
constexpr int ID_DRAW_ELLIPSE = 32774;
constexpr int ID_DRAW_POLYGON = 32782;
constexpr int ID_ANIMATE_START = 32789;
constexpr int ID_ANIMATE_STOP = 32790;
constexpr int ID_ANIMATE_REWIND = 32791;
constexpr int ID_ANIMATE_NEXT_STEP = 32792;
constexpr int ID_ANIMATE_NEXT_PICTURE = 32793;
constexpr int ID_PEOPLE_SELECT = 32796;
constexpr int ID_PEOPLE_ASSIGN = 32797;
constexpr int ID_PEOPLE_DEASSIGN = 32798;
constexpr int ID_VIEW_MASTER_LIST = 32799;
constexpr int ID_ANIMATE_PREVIOUS_STEP = 32800;
constexpr int ID_ANIMATE_PREVIOUS_PICTURE = 32801;
constexpr int ID_FORMATION_PROPERTIES = 32802;
constexpr int ID_PEOPLE_PROPERTIES = 32803;
constexpr int ID_PEOPLE_ORDER = 32804;
constexpr int ID_VIEW_SHOW_IDS = 32805;  // #: draw the people's ID numbers
constexpr int ID_FORMATION_MANEUVER = 32806;
constexpr int ID_HELP_KORVELL = 32807;
constexpr int ID_PEOPLE_ADD = 32809;
constexpr int ID_ANIMATE_GOTO_STEP = 32810;
constexpr int ID_DRAW_CURVE = 32811;
constexpr int ID_DRAW_CLOSED_POLYGON = 32812;
constexpr int ID_PEOPLE_SHIFT = 32819;
constexpr int ID_VIEW_POSITION_READOUT = 32823;
constexpr int ID_EDIT_MIRROR_FORMATIONS = 32824;
constexpr int ID_VIEW_ZOOM_IN = 32825;
constexpr int ID_VIEW_ZOOM_OUT = 32826;
constexpr int ID_VIEW_3D = 32827;
constexpr int ID_VIEW_ZOOM_NORMAL = 32829;
constexpr int ID_PEOPLE_MARCH_MODE = 32841;
constexpr int ID_ANIMATE_COLLISION_DETECT = 32842;
constexpr int ID_FORMATION_REVERSE_ASSIGN = 32844;  // from the formation popup
constexpr int ID_VIEW_COMMENTS = 32845;
constexpr int ID_FORMATION_ROTATE = 32846;
constexpr int ID_DRAW_ARC = 32847;
constexpr int ID_ALIGN_LEFT = 32849;  // 32849-32854, 32875-32882: the Align dialog's choices
constexpr int ID_ALIGN_RIGHT = 32850;
constexpr int ID_ALIGN_TOP = 32851;
constexpr int ID_ALIGN_BOTTOM = 32852;
constexpr int ID_ALIGN_MAKE_VERTICAL = 32853;
constexpr int ID_ALIGN_MAKE_HORIZONTAL = 32854;
constexpr int ID_ANIMATE_OPTIONS = 32855;
constexpr int ID_VIEW_OPTIONS = 32858;
constexpr int ID_WINDOW_NEW_FORMATION_VIEW = 32859;
constexpr int ID_WINDOW_NEW_PEOPLE_VIEW = 32860;
constexpr int ID_PEOPLE_RESET = 32861;
constexpr int ID_PEOPLE_SELECT_ALL = 32862;
constexpr int ID_PEOPLE_STEP_MODE = 32863;
constexpr int ID_WINDOW_NEW_STEP_VIEW = 32864;
constexpr int ID_FORMATION_CENTER_PIVOT = 32865;  // no menu entry
constexpr int ID_ANIMATE_GOTO_END = 32866;
constexpr int ID_PEOPLE_RENUMBER = 32867;
constexpr int ID_FORMATION_RENUMBER = 32868;
constexpr int ID_EDIT_UNDO_ENABLED = 32870;
constexpr int ID_FORMATION_SKEW = 32871;
constexpr int ID_ALIGN_CENTER_VERTICAL = 32875;
constexpr int ID_ALIGN_CENTER_HORIZONTAL = 32876;
constexpr int ID_ALIGN_FIELD_LEFT = 32877;
constexpr int ID_ALIGN_FIELD_RIGHT = 32878;
constexpr int ID_ALIGN_FIELD_TOP = 32879;
constexpr int ID_ALIGN_FIELD_BOTTOM = 32880;
constexpr int ID_PEOPLE_ADVANCED_SELECT = 32881;
constexpr int ID_ALIGN_CENTER_BOTH = 32882;
constexpr int ID_ANIMATE_NEXT_COMMENT = 32883;
constexpr int ID_VIEW_3D_HEIGHT_UP = 32884;
constexpr int ID_VIEW_3D_HEIGHT_DOWN = 32885;
constexpr int ID_FORMATION_THIN_POINTS = 32890;
constexpr int ID_VIEW_3D_DEPTH_UP = 32891;
constexpr int ID_VIEW_3D_DEPTH_DOWN = 32892;
constexpr int ID_VIEW_SHORT_TOOLBAR = 32893;
constexpr int ID_EDIT_UNDO_TO_MEMORY = 32894;
constexpr int ID_VIEW_TIME_LINE = 32895;
constexpr int ID_PEOPLE_MANEUVER = 32896;
constexpr int ID_FORMATION_CORNER_PIVOT = 32900;  // no menu entry
constexpr int ID_PEOPLE_SELECT_BY_MARCH_MODE = 32901;
constexpr int ID_PEOPLE_SHOW_STEPS = 32902;
constexpr int ID_EDIT_COPY_SHOW = 32904;
constexpr int ID_EDIT_PASTE_SHOW = 32905;
constexpr int ID_EDIT_INSERT_STEPS = 32906;
constexpr int ID_FORMATION_UNROTATE = 32908;  // no menu entry
constexpr int ID_ANIMATE_STEP_SIZE_CHECK = 32909;
constexpr int ID_ALIGN_PIVOT_POINTS = 32910;  // no menu entry
constexpr int ID_EDIT_FLIP_HORIZONTAL = 32911;
constexpr int ID_EDIT_FLIP_VERTICAL = 32912;
constexpr int ID_FORMATION_FLIP_MINIMUM_PATH = 32913;
constexpr int ID_EDIT_MIRROR_SHOW = 32915;
constexpr int ID_EDIT_UNMIRROR_SHOW = 32916;
constexpr int ID_EDIT_CLEAR_MIRROR = 32917;
constexpr int ID_ANIMATE_NEXT_SONG = 32918;
constexpr int ID_ANIMATE_SONG_AT_STEP = 32919;  // no menu entry: the Song dialog for the step
constexpr int ID_ANIMATE_SONG_LIST = 32920;
constexpr int ID_ANIMATE_PREVIOUS_SONG = 32922;
constexpr int ID_ANIMATE_PREVIOUS_COMMENT = 32923;
constexpr int ID_ANIMATE_MIDI_DEVICE = 32925;
constexpr int ID_FORMATION_DOUBLE_POINTS = 32926;
constexpr int ID_DRAW_POINT = 32929;
constexpr int ID_FILE_DOCUMENT_INFO = 32930;
constexpr int ID_PEOPLE_LASSO = 32931;
constexpr int ID_EDIT_ALIGN = 32936;
constexpr int ID_PEOPLE_REASSIGN = 32937;
constexpr int ID_PEOPLE_UNSHIFT = 32938;
constexpr int ID_VIEW_DRAWING_TOOLBAR = 32940;
constexpr int ID_VIEW_POINTER_TOOLBAR = 32941;
constexpr int ID_VIEW_ANIMATION_TOOLBAR = 32942;
constexpr int ID_VIEW_ZOOM_TOOLBAR = 32943;
constexpr int ID_HELP_WEB_SITE = 32945;
constexpr int ID_VIEW_FIELD_OPTIONS = 32947;
// Commands no menu, key or button sends: the field view handles them all the same.
constexpr int ID_PEOPLE_NEW_PERSON = 32794;     // a new person (the list views'; update only here)
constexpr int ID_SAVE_STEPS_TO_MEMORY = 32899;  // update only: checked while steps are kept
constexpr int ID_VIEW_SET_BITMAPS = 32921;      // the Set Bitmaps dialog
constexpr int ID_HELP_REFERRAL_REBATE = 32946;  // the referral message

// ---- Commands of the field view that no menu item sends: select by group, Select Formation
// People and the people order rules (the Reassign dialog and the popups reach them too)
constexpr int ID_PEOPLE_SELECT_GROUP_DRUMS = 32832;
constexpr int ID_PEOPLE_SELECT_GROUP_HORNS = 32833;
constexpr int ID_PEOPLE_SELECT_GROUP_RIFLES = 32834;
constexpr int ID_PEOPLE_SELECT_GROUP_BATON = 32835;
constexpr int ID_PEOPLE_SELECT_GROUP_FLAGS = 32836;
constexpr int ID_PEOPLE_SELECT_GROUP_WOODWINDS = 32837;
constexpr int ID_PEOPLE_SELECT_GROUP_BRASS = 32838;
constexpr int ID_PEOPLE_SELECT_GROUP_HONOR_GUARD = 32840;
constexpr int ID_PEOPLE_SELECT_FORMATION_PEOPLE = 32814;
constexpr int ID_PEOPLE_REVERSE = 32818;
constexpr int ID_PEOPLE_SHIFT_BY = 32820;
constexpr int ID_PEOPLE_SORT_BY_HEIGHT = 32869;
constexpr int ID_PEOPLE_SORT_BY_ID = 32873;
constexpr int ID_PEOPLE_SORT_BY_PREVIOUS_HORIZONTAL = 32886;
constexpr int ID_PEOPLE_SORT_BY_PREVIOUS_VERTICAL = 32887;
constexpr int ID_PEOPLE_SORT_BY_PREVIOUS_INDEX = 32888;
constexpr int ID_PEOPLE_INTERLEAVE = 32889;
constexpr int ID_PEOPLE_SORT_TO_SHORTEST_PATH = 32897;
constexpr int ID_PEOPLE_SHIFT_TO_SHORTEST_PATH = 32903;
constexpr int ID_PEOPLE_REVERSE_SELECTED = 32907;
constexpr int ID_PEOPLE_RANDOMIZE = 32914;

// ---- The field view's popup menus (a popup's own ids; the tool items do what the tool commands
// do)
constexpr int ID_POPUP_LASSO = 637;
constexpr int ID_POPUP_POINT = 636;
constexpr int ID_POPUP_ADD_POINT = 900;
constexpr int ID_POPUP_DELETE_POINT = 901;
constexpr int ID_POPUP_FORMATION_PROPERTIES = 902;
constexpr int ID_POPUP_FORMATION_DELETE = 903;
constexpr int ID_POPUP_MIRROR_FORMATIONS = 904;  // in no popup menu
constexpr int ID_POPUP_SHIFT_PEOPLE = 905;
constexpr int ID_POPUP_REVERSE_ASSIGN = 906;
constexpr int ID_POPUP_MANEUVER = 907;
constexpr int ID_POPUP_PERSON_MARCH_MODE = 909;
constexpr int ID_POPUP_PERSON_DELETE = 910;
constexpr int ID_POPUP_PERSON_PROPERTIES = 911;
constexpr int ID_POPUP_PERSON_STEP_VIEW = 912;
constexpr int ID_POPUP_PERSON_SHOW_STEPS = 913;

// The list views' card and cell menus: the people list's card, the formation list's card, and the
// step view's place and instruction cells.
constexpr int ID_PERSON_CARD_PROPERTIES = 914;
constexpr int ID_PERSON_CARD_MARCH_MODE = 915;
constexpr int ID_PERSON_CARD_DELETE = 916;
constexpr int ID_PERSON_CARD_STEP_VIEW = 917;
constexpr int ID_PERSON_CARD_INSTRUCTIONS = 918;
constexpr int ID_FORMATION_CARD_PROPERTIES = 919;
constexpr int ID_FORMATION_CARD_MARCH_MODE = 920;
constexpr int ID_FORMATION_CARD_DELETE = 921;
constexpr int ID_STEP_PLACE_PROPERTIES = 922;
constexpr int ID_STEP_PLACE_DELETE = 923;
constexpr int ID_STEP_INST_PROPERTIES = 924;
constexpr int ID_STEP_INST_DELETE = 925;

constexpr int ID_POPUP_VIEW_OPTIONS = 926;
constexpr int ID_POPUP_PEOPLE_SELECT = 929;
constexpr int ID_POPUP_FORMATION_SELECT = 930;
constexpr int ID_POPUP_POLYGON = 931;
constexpr int ID_POPUP_CURVE = 932;
constexpr int ID_POPUP_LINE = 933;
constexpr int ID_POPUP_ELLIPSE = 934;
constexpr int ID_POPUP_RECTANGLE = 935;

}  // namespace ko

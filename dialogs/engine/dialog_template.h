// A dialog's template as data: its controls in template order (which is also the tab order and
// the layout order), the group boxes they sit in, and the tables of the shared control rules
// (step buttons, spins, "S" buttons, Browse buttons). Both hosts build the dialog from it: the Qt
// host lays out widgets, the fake host knows which ids are edits, checks and radio groups.
#pragma once

#include <string>
#include <vector>

namespace ko::dlg {

// Control ids every dialog shares.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdHelp = 309;

enum class Ctl {
    Edit,       // one-line edit; `text` is the label in front of it ("&Width:")
    MultiEdit,  // multi-line edit ("\r\n" in the member, "\n" in the widget)
    Value,      // a text shown only (a static with an id); `text` is its label
    Label,      // a fixed text (no id needed), e.g. "degrees" after a field
    Check,      // check box
    Radio,      // radio button; a group runs from a radio with kGroupStart to the next one
    Push,       // push button
    Spin,       // up-down arrows; `buddy` is the edit they sit beside
    List,       // list box
};

enum ControlFlags : unsigned {
    kGroupStart = 1u << 0,  // the first radio of a radio group
    kDigitsOnly = 1u << 1,  // an edit that takes digits only
    kReadOnly = 1u << 2,
    kWantReturn = 1u << 3,  // a multi-line edit where Enter is a new line
    kBottom = 1u << 4,      // a push button in the bottom row, beside OK / Cancel
    kDefault = 1u << 5,     // the button Enter presses (OK when none is marked)
    kSameRow = 1u << 6,     // continues the row of the control before it
    kDisabled = 1u << 7,    // disabled when the dialog opens
    kHidden = 1u << 8,      // hidden when the dialog opens (still exchanged)
    kWrap = 1u << 9,        // a Label of several lines: it wraps across the dialog's width
};

struct ControlDef {
    int id = 0;  // 0 for a Label nobody addresses
    Ctl kind = Ctl::Edit;
    std::string text;  // caption or label, with "&" before the mnemonic letter
    int group = -1;    // index into DialogTemplate::groups, -1 for none
    unsigned flags = 0;
    int width = 0;  // edits: width in characters (0: the host's default)
    int buddy = 0;  // spins: the edit they step
    int lines = 0;  // multi-line edits: the height in text lines (0: the host's default)
};

struct GroupDef {
    std::string caption;
    int column = 0;   // groups in the same column stack top to bottom
    int parent = -1;  // a box inside another box
};

// A button that changes an integer member by a fixed amount.
enum class StepRule {
    Floor0,      // never below 0: "-" leaves 0, "- 8" at 5 gives 0
    IfAbove,     // does nothing unless the value is greater than the amount ("- 8" at 8)
    UnlessZero,  // does nothing at 0 ("-" at 0), whatever else the value is
    NoLimit,
};
struct StepButtonDef {
    int id;
    int edit;  // the integer edit it changes
    int delta;
    StepRule rule = StepRule::Floor0;
};

// What a spin does to its edit after the step of +-1.
enum class SpinRule {
    IntFloor0,     // an integer member, never below 0
    IntNoLimit,    // an integer member, no limit
    IntFloor5,     // an integer member, never below 5
    IntWrap,       // an integer member; below `low` becomes `high`, above `high` becomes `low`
    TextFloor0,    // a decimal text: its integer part +-1, floor 0, written "%0.0lf"
    TextDegrees,   // a decimal text: its integer part +-1, below 0 is 360, above 360 is 0
};
struct SpinDef {
    int spin;
    int edit;
    SpinRule rule;
    int low = 0, high = 0;  // IntWrap only
};

// How an "S" button pre-fills the Step Calculator.
enum class StepCalcFill {
    DocumentStepSize,  // inches = the field, steps of the document's step size
    OneStep,           // the field is one step: step length = inches = the field
    OneStepNoFeet,     // as OneStep, feet and yards left empty
    MarchDistance,     // the distance the dialog's number of steps covers
};
struct SButtonDef {
    int id;
    int edit;  // the length text it replaces with the calculator's inches
    StepCalcFill fill;
};

// A button that chooses a file for a text member.
struct BrowseDef {
    int id;
    int edit;
    std::string filter;  // "MIDI File (*.MID;*.RMI)|*.MID;*.RMI|All Files (*.*)|*.*"
    std::string defaultExt;  // ".mid"
};

struct DialogTemplate {
    int templateId = 0;
    std::string caption;         // the window caption ("" when set at run time)
    std::string messageCaption;  // the caption of the dialog's own check messages
    std::vector<GroupDef> groups;
    std::vector<ControlDef> controls;
    std::vector<StepButtonDef> stepButtons;
    std::vector<SpinDef> spins;
    std::vector<SButtonDef> sButtons;
    std::vector<BrowseDef> browseButtons;
    bool okButton = true;
    bool cancelButton = true;
    // The user may size the window; the dialog places its controls itself (OnSize).
    bool resizable = false;
    int helpId = 0;  // the Help button's id (kIdHelp, or 3 in a few dialogs); 0: no Help
    std::string helpKeyword;

    const ControlDef* Find(int id) const;
    // The ids of the radio group `id` belongs to, in template order (empty for a non-radio).
    std::vector<int> RadioGroup(int id) const;
};

}  // namespace ko::dlg

// The base of every command dialog: its template, the ordered bindings of its members to its
// controls and the exchange between them, the notifications of its controls, the OK procedure
// with its ordered checks, and the shared control rules (step buttons, spins, "S", colour,
// Browse and Help buttons). It knows its window only as an IDialogWindow, so the same dialog
// runs in the Qt host and, in tests, in the fake host.
//
// A dialog runs like this: the caller builds it on the stack, presets its members (or calls its
// load method) and calls DoModal; the host builds the window and calls Open, which runs
// OnInitDialog (by default: write every member into its control); each user action comes in as
// Notify(id, event); OK runs OnOK, which ends the dialog with IDOK when its checks pass.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/engine/dialog_template.h"
#include "dialogs/engine/dialog_window.h"
#include "platform/base/color.h"
#include "platform/base/ports.h"

namespace ko::dlg {

// What a control reports.
enum class Event {
    Clicked,    // a button, check box or radio button was clicked
    Changed,    // an edit's text changed (by the user or by code outside an exchange)
    KillFocus,  // an edit lost the focus
    SpinUp,     // a spin's up arrow
    SpinDown,   // a spin's down arrow
    SelChange,  // a list box's selection changed
    DblClick,   // a list box row was double-clicked
};

// The highest step a user may type anywhere (step counts are 16-bit in the show file, and each
// member caches a position per step).
inline constexpr int kMaxTypedStep = 30000;

// The standard texts of the exchange checks, shown under the program's title (kProgramTitle).
inline constexpr const char* kTextEnterInteger = "Please enter an integer.";
inline constexpr const char* kTextEnterNumber = "Please enter a number.";
std::string IntegerRangeText(int low, int high);  // "Please enter an integer between 1 and 5."
std::string MaxCharsText(int maxChars);           // "Please enter no more than 10 characters."

// An integer edit's text as the exchange reads it: blanks or tabs, an optional sign, digits,
// blanks or tabs, nothing else; a value outside int is not an integer.
bool ReadDialogInt(const std::string& text, int& value);

// What a decimal edit's text names, read as the dialogs read it (ParseDouble: the leading
// number, 0.0 for none, into `value`).
enum class DecimalText {
    Finite,
    NotANumber,     // "nan", "inf" or "infinity" in any case, after blanks and a sign
    AboveTheRange,  // digits beyond the largest double ("1e999")
    BelowTheRange,  // the same with a minus sign ("-1e999")
};
DecimalText ClassifyDialogDouble(const std::string& text, double& value);

// True when the text is a finite number (ClassifyDialogDouble). Other text is refused by the
// field's checks (OkCheck::RefuseNumbers), never read as 0.
bool ReadDialogDouble(const std::string& text, double& value);

// True when a decimal edit's text, blanks around it aside, is one number and nothing more: a
// decimal number as ParseDouble reads it, or a word that names a number that is not finite
// ("nan", "inf", "infinity", which OK leaves to the field's checks); or no text at all, which
// reads as 0.0. "22,75", "22 1/2" and "1.2.3" are not: OK refuses them (kTextEnterNumber) rather than
// take their leading number.
bool IsOneDialogNumber(const std::string& text);
// True when the text begins with a number and has more after it ("22,75"): text that a field's
// own rules keep as typed, for OK to refuse, where they would take no number as no value.
bool HasTextAfterNumber(const std::string& text);

// The members bound to controls, in exchange order (the order they are declared).
class Bindings {
public:
    enum class Kind { Int, Text, Check, Radio, Color, List };
    struct Binding {
        Kind kind;
        int id;  // a radio group: its first button
        void* member;
        bool ranged = false;
        int low = 0, high = 0;
        int maxChars = -1;
        std::vector<std::string>* items = nullptr;
        bool decimal = false;  // a Text that holds a decimal number
    };

    // An integer edit; with a range, the DDV check.
    void Int(int id, int& member);
    void Int(int id, int& member, int low, int high);
    // A text (decimal or free); with maxChars >= 0 the length check (bytes).
    void Text(int id, std::string& member, int maxChars = -1);
    // A text that holds a decimal number: OK refuses it, before the dialog's checks, when it is
    // not one number (IsOneDialogNumber).
    void Decimal(int id, std::string& member, int maxChars = -1);
    void Check(int id, int& member);
    // The radio group whose first button is `firstId`: the index in template order, -1 none.
    void Radio(int firstId, int& member);
    // A colour button: the colour chosen (not shown, not exchanged).
    void Color(int id, COLORREF& member);
    // A list box: the rows shown and the selected row (-1 none); only the selection is read.
    void List(int id, std::vector<std::string>& items, int& selection);

    const std::vector<Binding>& All() const { return m_bindings; }
    const Binding* Find(int id) const;

private:
    std::vector<Binding> m_bindings;
};

// One step of an OK handler's ordered checks.
struct OkCheck {
    enum class Kind {
        Refuse,  // when `when` holds: the message, and the dialog stays open
        Ask,     // when `when` holds: the question with Yes / No; No keeps the dialog open
        Adjust,  // a silent adjustment of members
    };
    // The sides on which a check of decimal fields limits their values.
    enum Limits { kNoLimit = 0, kLowerLimit = 1, kUpperLimit = 2, kBothLimits = 3 };

    Kind kind;
    std::function<bool()> when;
    std::function<std::string()> text;
    std::function<void()> adjust;
    std::vector<const std::string*> numbers;  // the decimal fields it reads
    int limits = kNoLimit;

    static OkCheck Refuse(std::function<bool()> when, std::string text);
    static OkCheck RefuseF(std::function<bool()> when, std::function<std::string()> text);
    // The check of decimal fields: refused when the text of one of `fields` is not a finite
    // number (ClassifyDialogDouble), or else when `when` holds. Every check that reads a
    // decimal field is one of these, so that such text gets the field's own message: a number
    // beyond the range of a double gets the message of the first check that limits its field on
    // that side ("must not be greater than" for "1e999"), and where none does, the message of
    // the first check of the field; other text that is not finite gets the first check's.
    static OkCheck RefuseNumbers(std::vector<const std::string*> fields, std::function<bool()> when,
                                 std::string text, int limits = kNoLimit);
    static OkCheck RefuseNumbersF(std::vector<const std::string*> fields,
                                  std::function<bool()> when, std::function<std::string()> text,
                                  int limits = kNoLimit);
    static OkCheck Ask(std::function<bool()> when, std::string text);
    static OkCheck Adjust(std::function<void()> adjust);
};

class DialogBase {
public:
    explicit DialogBase(const DialogTemplate& tpl);
    virtual ~DialogBase();
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;

    // Runs the dialog modally through the program's dialog host; returns IDOK, IDCANCEL or the
    // code the dialog ended with.
    int DoModal();

    const DialogTemplate& Template() const { return m_tpl; }
    int Result() const { return m_nResult; }
    bool Ended() const { return m_bEnded; }

    // --- Called by the hosts ---
    // Attaches the window and runs OnInitDialog; focuses the first control unless
    // OnInitDialog said it set the focus itself.
    void Open(IDialogWindow& window);
    // The window is gone (the host calls it after the dialog ended or was destroyed).
    void Detach();
    // A control's notification; dropped while an exchange, a box or a child dialog runs.
    void Notify(int id, Event event);
    // Enter: a focused push button is pressed; otherwise the focused edit's focus-loss rule
    // runs first, then the default button (OK) is pressed. The focus does not move.
    void PressEnter();
    // Esc and the close box.
    void PressEscape();
    // F1: the dialog's help, when it has a Help button.
    void PressHelp();
    // The window of a resizable dialog has a new client size (pixels).
    void Resized(int clientWidth, int clientHeight);
    // True while notifications are locked out.
    bool Locked() const { return m_nLock > 0; }
    // An edit's length limit from its binding (-1 none), for the host's widget.
    int MaxChars(int id) const;
    // The button Enter presses.
    int DefaultButton() const;
    // The help keyword the Help button opens (some dialogs choose by context).
    virtual std::string HelpKeyword() const { return m_tpl.helpKeyword; }

protected:
    // By default writes every member into its control and returns TRUE (the host's first
    // control gets the focus). Return false after setting the focus yourself.
    virtual bool OnInitDialog();
    // By default: exchange in, the ordered checks, exchange out, then the base OK.
    virtual void OnOK();
    // By default ends with IDCANCEL, no checks.
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // A resizable dialog places its controls in a client area of this size.
    virtual void OnSize(int clientWidth, int clientHeight) {}
    // The dialog's own handlers; the table rules of a control have already run.
    virtual void OnNotify(int id, Event event) {}
    // A step button changed its member from `before` to `after` (before the exchange out).
    virtual void OnStepButton(const StepButtonDef& def, int before, int after) {}
    // The members bound to controls, in exchange order.
    virtual void DeclareBindings(Bindings& b) {}
    // The OK handler's ordered checks (run after the exchange in).
    virtual std::vector<OkCheck> Checks() { return {}; }
    // False when OK checks the members as last exchanged.
    virtual bool ExchangeBeforeChecks() const { return true; }
    // After the base OK closed the dialog.
    virtual void AfterOk() {}
    // The document's step size (half-inches) and the dialog's number of steps, for "S" buttons.
    virtual double DocumentStepSize() const { return 45.0; }
    virtual int MarchSteps() const { return 0; }

    // The class library's exchange: true copies controls into members with the checks (the
    // first failure shows its message, focuses its control and returns false; members bound
    // before it are already updated); false writes members into controls (an edit's text only
    // where it differs). Notifications are locked out meanwhile.
    bool UpdateData(bool saveAndValidate = true);
    // The exchange in without messages or focus (for change and focus-loss rules).
    bool UpdateDataQuietly();
    // Exchange in with the checks, then ends with IDOK and runs AfterOk.
    void BaseOK();
    // True when every decimal field holds one number (a number that is not finite only where a
    // check of the field refuses it with its own text); otherwise the first that does not gets
    // kTextEnterNumber under the program's title and the focus, and the dialog stays open.
    bool DecimalFieldsHoldNumbers();
    void EndDialog(int result);
    // A box owned by the dialog with its message caption; returns IDOK, IDYES or IDNO.
    int MessageBox(const std::string& text, int buttons = kButtonsOk);
    int MessageBox(const std::string& text, const std::string& caption, int buttons);
    // A child dialog modal over this one.
    int RunChild(DialogBase& child);
    // Runs the ordered checks; false when one refused (its box shown) or was answered No.
    bool RunChecks();
    IDialogWindow& Window() const { return *m_pWindow; }
    bool HasWindow() const { return m_pWindow != nullptr; }

private:
    class Lock;
    const Bindings& Bound();
    bool Exchange(bool in, bool quiet);
    bool RunTableRules(int id, Event event);
    void DoStepButton(const StepButtonDef& def);
    void DoSpin(const SpinDef& def, bool up);
    void DoSButton(const SButtonDef& def);
    void DoBrowse(const BrowseDef& def);
    void DoColor(COLORREF& color);
    std::string* TextMember(int id);
    int* IntMember(int id);

    const DialogTemplate& m_tpl;
    IDialogWindow* m_pWindow = nullptr;
    Bindings m_bindings;
    bool m_bBound = false;
    std::vector<std::vector<std::string>> m_shownItems;  // per list binding, what was written
    int m_nLock = 0;
    int m_nResult = 0;
    bool m_bEnded = false;
};

}  // namespace ko::dlg

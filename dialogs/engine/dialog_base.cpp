/*
 * Runs every dialog from a DialogTemplate: a subclass declares bindings of its members to control
 * ids, and Exchange copies them to the controls or reads and checks them back, stopping at the
 * first field it cannot take. Notify sends OK, Cancel and Help to their handlers, then tries the
 * template's table rules (step buttons, spins, S buttons, browse buttons, colour bindings) and
 * then the subclass's OnNotify. OK passes through an exchange, a test of decimal fields, the
 * subclass's ordered checks and a last exchange before the dialog ends. A lock counter held during
 * exchanges, boxes, choosers and child dialogs makes the entry points ignore notifications that
 * are not the user's.
 */
#include "dialogs/engine/dialog_base.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <string_view>

#include "dialogs/engine/dialog_host.h"
#include "dialogs/step_calculator_dlg.h"
#include "platform/base/numbers.h"

namespace ko::dlg {

std::string IntegerRangeText(int low, int high) {
    return "Please enter an integer between " + IntToStr(low) + " and " + IntToStr(high) + ".";
}

std::string MaxCharsText(int maxChars) {
    return "Please enter no more than " + IntToStr(maxChars) + " characters.";
}

// Accepts only optional spaces or tabs, one optional sign, at least one digit and optional
// trailing spaces or tabs; value is left unchanged on failure. " -2147483648 " reads INT_MIN,
// while "2147483648", "", "+" and "12ft" fail.
bool ReadDialogInt(const std::string& text, int& value) {
    size_t i = 0;
    auto blank = [&](size_t k) { return k < text.size() && (text[k] == ' ' || text[k] == '\t'); };
    while (blank(i)) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t digits = i;
    long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        // Stopping here keeps v from overflowing on long digit runs, yet lets INT_MAX + 1 through
        // so that INT_MIN can be read once negated.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
        ++i;
    }
    if (i == digits) return false;
    while (blank(i)) ++i;
    if (i != text.size()) return false;
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    value = static_cast<int>(v);
    return true;
}

// True for finite numbers and for text with no number at all; nan, inf and out-of-range text are
// false.
bool ReadDialogDouble(const std::string& text, double& value) {
    return ClassifyDialogDouble(text, value) == DecimalText::Finite;
}

namespace {

// Wider than the spaces and tabs ReadDialogInt skips: line breaks and form feeds count too.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

size_t SkipBlanks(const std::string& text, size_t i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i;
}

// Whether the text at `i` begins with the word `w` (lower case), in any case.
bool WordAt(const std::string& text, size_t i, std::string_view w) {
    // Each text character is lowered before comparing, so w must be given in lower case.
    if (text.size() - i < w.size()) return false;
    for (size_t k = 0; k < w.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(text[i + k])) != w[k]) return false;
    return true;
}

// The end of the word that the C library reads as a number that is not finite at `i` ("nan",
// "nan(...)", "inf", "infinity"), or `i` when there is none.
size_t NonFiniteWordEnd(const std::string& text, size_t i) {
    // Infinity is tried before inf so the longer word is taken whole; otherwise "inity" would be
    // left as text after the number.
    if (WordAt(text, i, "infinity")) return i + 8;
    if (WordAt(text, i, "inf")) return i + 3;
    if (!WordAt(text, i, "nan")) return i;
    size_t end = i + 3;
    if (end < text.size() && text[end] == '(') {
        size_t k = end + 1;
        auto inWord = [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        };
        while (k < text.size() && inWord(text[k])) ++k;
        // Without the closing parenthesis the word ends after nan, so "nan(x" is nan followed by
        // text.
        if (k < text.size() && text[k] == ')') end = k + 1;
    }
    return end;
}

}  // namespace

// True when the text, less blanks around it, is exactly one number. ParseDouble's used count marks
// where a number ends; when it reads nothing, blank text or a signed word such as -inf still
// counts. "12 " passes; "12ft" does not.
bool IsOneDialogNumber(const std::string& text) {
    size_t used = 0;
    ParseDouble(text, &used);
    if (used == 0) {
        size_t i = SkipBlanks(text, 0);
        if (i == text.size()) return true;  // no text: 0.0, as the dialogs read it
        if (text[i] == '+' || text[i] == '-') ++i;
        used = NonFiniteWordEnd(text, i);
        if (used == i) return false;
    }
    return SkipBlanks(text, used) == text.size();
}

// True when TryParseDouble accepts the text but IsOneDialogNumber finds more than blanks after the
// one number.
bool HasTextAfterNumber(const std::string& text) {
    double value = 0.0;
    return TryParseDouble(text, value) && !IsOneDialogNumber(text);
}

// Sorts a text into finite, not a number, or beyond either end of a double's range, setting value
// to what ParseDouble gave. Blank text, and text with no number and no nan or inf word, is Finite.
// A nonzero value is Finite; a zero is then judged from its digits.
DecimalText ClassifyDialogDouble(const std::string& text, double& value) {
    size_t used = 0;
    value = ParseDouble(text, &used);
    size_t i = SkipBlanks(text, 0);
    // The sign is noted before it is skipped, to say which end of the range a too-large number
    // passes.
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (used == 0) {
        // No number: the words the C library would read as one that is not finite.
        return NonFiniteWordEnd(text, i) != i ? DecimalText::NotANumber : DecimalText::Finite;
    }
    if (value != 0.0) return DecimalText::Finite;
    // A 0 read from digits that are not all zeros is a value beyond the range of a double:
    // finite when it is too small (it is 0), not when it is too large.
    const std::string_view number(text.data() + i, used - i);
    const size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        size_t k = e + 1;
        const bool negativeExponent = k < number.size() && number[k] == '-';
        if (k < number.size() && (number[k] == '+' || number[k] == '-')) ++k;
        // Stops growing at 100000 so a long run of exponent digits cannot overflow; an exponent
        // that large is already far past a double's range.
        for (; k < number.size() && exponent < 100000; ++k) exponent = exponent * 10 + (number[k] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    // The power of ten of the first significant digit.
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return DecimalText::Finite;  // all zeros: 0
    // In 250 the first nonzero digit is at power 2; in 0.03 it is at -2.
    const long long magnitude = first < point ? static_cast<long long>(point - first) - 1
                                              : -static_cast<long long>(first - point);
    // Adding the exponent gives the number's power of ten: 1e-999 gives -999, too small, so
    // Finite; 1e999 gives 999 and is AboveTheRange, or BelowTheRange as -1e999.
    if (magnitude + exponent < 0) return DecimalText::Finite;
    return negative ? DecimalText::BelowTheRange : DecimalText::AboveTheRange;
}

namespace {

// Clamps a sum worked in long long to int, so a step or spin at INT_MAX stays there.
int Saturate(long long v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void Bindings::Int(int id, int& member) { m_bindings.push_back({Kind::Int, id, &member}); }

// The exchange stores a value outside low..high in the member and only then reports the range, so
// the member holds it after the refusal.
void Bindings::Int(int id, int& member, int low, int high) {
    Binding b{Kind::Int, id, &member};
    b.ranged = true;
    b.low = low;
    b.high = high;
    m_bindings.push_back(b);
}

// A negative maxChars sets no length limit; the exchange tests only values of 0 and above.
void Bindings::Text(int id, std::string& member, int maxChars) {
    Binding b{Kind::Text, id, &member};
    b.maxChars = maxChars;
    m_bindings.push_back(b);
}

// A text binding flagged decimal: exchanged as text, and tested as a number only by
// DecimalFieldsHoldNumbers on OK.
void Bindings::Decimal(int id, std::string& member, int maxChars) {
    Text(id, member, maxChars);
    m_bindings.back().decimal = true;
}

void Bindings::Check(int id, int& member) { m_bindings.push_back({Kind::Check, id, &member}); }
// Takes the first button's id; each exchange looks up the rest of the group in the template.
void Bindings::Radio(int firstId, int& member) {
    m_bindings.push_back({Kind::Radio, firstId, &member});
}
// Never exchanged; a click on the id opens the colour chooser through RunTableRules.
void Bindings::Color(int id, COLORREF& member) { m_bindings.push_back({Kind::Color, id, &member}); }

// The member is the selection; the items are kept by address and read at each exchange, so the
// vector must outlive the dialog's exchanges.
void Bindings::List(int id, std::vector<std::string>& items, int& selection) {
    Binding b{Kind::List, id, &selection};
    b.items = &items;
    m_bindings.push_back(b);
}

// Returns the first binding with the id, so a later one with the same id is never found; nullptr
// when none matches.
const Bindings::Binding* Bindings::Find(int id) const {
    for (const Binding& b : m_bindings)
        if (b.id == id) return &b;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

OkCheck OkCheck::Refuse(std::function<bool()> when, std::string text) {
    return RefuseF(std::move(when), [t = std::move(text)] { return t; });
}
// The text function runs only when the check refuses, so the message can show values worked out at
// that moment.
OkCheck OkCheck::RefuseF(std::function<bool()> when, std::function<std::string()> text) {
    return {Kind::Refuse, std::move(when), std::move(text), nullptr, {}};
}
OkCheck OkCheck::RefuseNumbers(std::vector<const std::string*> fields, std::function<bool()> when,
                               std::string text, int limits) {
    return RefuseNumbersF(std::move(fields), std::move(when), [t = std::move(text)] { return t; },
                          limits);
}
// The fields are compared by address with the bound decimal members, so they must point at the
// very strings the bindings use; limits flags which side of a double's range this check bounds.
OkCheck OkCheck::RefuseNumbersF(std::vector<const std::string*> fields, std::function<bool()> when,
                                std::function<std::string()> text, int limits) {
    OkCheck check = RefuseF(std::move(when), std::move(text));
    check.numbers = std::move(fields);
    check.limits = limits;
    return check;
}
// Any answer but Yes stops OK.
OkCheck OkCheck::Ask(std::function<bool()> when, std::string text) {
    return {Kind::Ask, std::move(when), [t = std::move(text)] { return t; }, nullptr, {}};
}
OkCheck OkCheck::Adjust(std::function<void()> adjust) {
    return {Kind::Adjust, nullptr, nullptr, std::move(adjust), {}};
}

// ---------------------------------------------------------------------------------------------

// Notifications are locked out while an exchange, a box or a child dialog runs.
class DialogBase::Lock {
public:
    // A count rather than a flag, so a lock taken inside another keeps notifications off until the
    // outermost ends.
    explicit Lock(DialogBase& d) : m_d(d) { ++m_d.m_nLock; }
    ~Lock() { --m_d.m_nLock; }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    DialogBase& m_d;
};

DialogBase::DialogBase(const DialogTemplate& tpl) : m_tpl(tpl) {}

DialogBase::~DialogBase() = default;

// Clears the end state of any previous run before the host shows the dialog.
int DialogBase::DoModal() {
    m_bEnded = false;
    m_nResult = 0;
    return DialogHost().DoModal(*this);
}

// DeclareBindings runs once, on first use; m_shownItems keeps one entry per binding, in the
// bindings' order.
const Bindings& DialogBase::Bound() {
    if (!m_bBound) {
        m_bBound = true;
        DeclareBindings(m_bindings);
        m_shownItems.assign(m_bindings.All().size(), {});
    }
    return m_bindings;
}

// Attaches to a window and starts it: template flags disable or hide controls, OnInitDialog runs
// under the lock, and then, unless it returned false or ended the dialog, the focus goes to the
// first enabled, visible control that takes focus.
void DialogBase::Open(IDialogWindow& window) {
    m_pWindow = &window;
    m_bEnded = false;
    m_nResult = 0;
    // Cleared for each window, so lists in a new window always get their items, which the exchange
    // skips when they match the last copy sent.
    m_shownItems.assign(Bound().All().size(), {});
    for (const ControlDef& c : m_tpl.controls) {
        if (c.flags & kDisabled) window.Enable(c.id, false);
        if (c.flags & kHidden) window.Show(c.id, false);
    }
    bool focusFirst = false;
    {
        // The controls' notifications while the dialog fills itself are not the user's.
        Lock lock(*this);
        focusFirst = OnInitDialog();
    }
    if (focusFirst && !m_bEnded) {
        for (const ControlDef& c : m_tpl.controls) {
            const bool takesFocus = c.kind == Ctl::Edit || c.kind == Ctl::MultiEdit ||
                                    c.kind == Ctl::Check || c.kind == Ctl::Radio ||
                                    c.kind == Ctl::Push || c.kind == Ctl::List;
            if (takesFocus && c.id != 0 && window.IsEnabled(c.id) && !(c.flags & kHidden)) {
                Lock lock(*this);
                window.SetFocus(c.id);
                break;
            }
        }
    }
}

void DialogBase::Detach() { m_pWindow = nullptr; }

void DialogBase::Resized(int clientWidth, int clientHeight) {
    if (m_pWindow && m_tpl.resizable) OnSize(clientWidth, clientHeight);
}

// Fills every control from its member and asks Open to place the focus.
bool DialogBase::OnInitDialog() {
    UpdateData(false);
    return true;
}

// Binds on demand even from a const call; returns -1 for ids not bound as text, and decimal fields
// count as text.
int DialogBase::MaxChars(int id) const {
    const_cast<DialogBase*>(this)->Bound();
    const Bindings::Binding* b = m_bindings.Find(id);
    return b && b->kind == Bindings::Kind::Text ? b->maxChars : -1;
}

// The first push button flagged kDefault, else OK; Enter presses it.
int DialogBase::DefaultButton() const {
    for (const ControlDef& c : m_tpl.controls)
        if (c.kind == Ctl::Push && (c.flags & kDefault)) return c.id;
    return kIdOk;
}

// ---------------------------------------------------------------------------------------------
// Exchange

bool DialogBase::UpdateData(bool saveAndValidate) { return Exchange(saveAndValidate, false); }

bool DialogBase::UpdateDataQuietly() { return Exchange(true, true); }

// Reads controls into members when in is true, else shows members in them. Bindings go in
// declaration order and the first failure stops the loop, so earlier members already hold their
// new values. Quiet skips the box and the focus move but still returns false, as does having no
// window.
bool DialogBase::Exchange(bool in, bool quiet) {
    if (!m_pWindow) return false;
    Lock lock(*this);
    IDialogWindow& w = *m_pWindow;
    const auto& all = Bound().All();
    for (size_t i = 0; i < all.size(); ++i) {
        const Bindings::Binding& b = all[i];
        std::string failure;
        switch (b.kind) {
        case Bindings::Kind::Int: {
            int& member = *static_cast<int*>(b.member);
            if (!in) {
                const std::string text = IntToStr(member);
                // Set only when the text differs.
                if (w.GetText(b.id) != text) w.SetText(b.id, text);
                break;
            }
            int v = 0;
            if (!ReadDialogInt(w.GetText(b.id), v)) {
                failure = kTextEnterInteger;
                break;
            }
            // Stored before the range test, so an out-of-range number stays in the member.
            member = v;
            if (b.ranged && (v < b.low || v > b.high)) failure = IntegerRangeText(b.low, b.high);
            break;
        }
        case Bindings::Kind::Text: {
            std::string& member = *static_cast<std::string*>(b.member);
            if (!in) {
                if (w.GetText(b.id) != member) w.SetText(b.id, member);
                break;
            }
            member = w.GetText(b.id);
            if (b.maxChars >= 0 && static_cast<int>(member.size()) > b.maxChars)
                failure = MaxCharsText(b.maxChars);
            break;
        }
        case Bindings::Kind::Check: {
            int& member = *static_cast<int*>(b.member);
            if (in)
                member = w.GetCheck(b.id) ? 1 : 0;
            else
                w.SetCheck(b.id, member ? 1 : 0);
            break;
        }
        case Bindings::Kind::Radio: {
            int& member = *static_cast<int*>(b.member);
            const std::vector<int> group = m_tpl.RadioGroup(b.id);
            if (in) {
                // -1 when no button in the group is checked.
                member = -1;
                for (size_t k = 0; k < group.size(); ++k)
                    if (w.GetCheck(group[k])) {
                        member = static_cast<int>(k);
                        break;
                    }
            } else {
                for (size_t k = 0; k < group.size(); ++k)
                    w.SetCheck(group[k], static_cast<int>(k) == member ? 1 : 0);
            }
            break;
        }
        case Bindings::Kind::Color:
            break;  // chosen through its button, never shown
        case Bindings::Kind::List: {
            int& member = *static_cast<int*>(b.member);
            if (in) {
                member = w.GetListSelection(b.id);
            } else {
                // Items are sent only when they differ from the copy last sent; the selection is
                // set every time.
                if (m_shownItems[i] != *b.items) {
                    m_shownItems[i] = *b.items;
                    w.SetListItems(b.id, *b.items);
                }
                w.SetListSelection(b.id, member);
            }
            break;
        }
        }
        if (!failure.empty()) {
            if (!quiet) {
                // Reported under the program title rather than the dialog's message caption, with
                // the focus moved to the field at fault.
                w.MessageBox(failure, kProgramTitle, kButtonsOk);
                w.SetFocus(b.id);
            }
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Notifications

void DialogBase::Notify(int id, Event event) {
    // Ignored with no window, after the dialog has ended, or while locked.
    if (!m_pWindow || m_bEnded || Locked()) return;
    if (event == Event::Clicked) {
        if (id == kIdOk) {
            OnOK();
            return;
        }
        if (id == kIdCancel) {
            OnCancel();
            return;
        }
        if (m_tpl.helpId != 0 && id == m_tpl.helpId) {
            PressHelp();
            return;
        }
    }
    // A table rule that leaves the dialog open still lets OnNotify see the same event, so a
    // subclass also hears step-button and spin clicks.
    if (RunTableRules(id, event) && (!m_pWindow || m_bEnded)) return;
    OnNotify(id, event);
}

// Enter clicks a focused push button; in an edit field it first sends that field's focus-loss
// event, then clicks the default button if the dialog is still open.
void DialogBase::PressEnter() {
    if (!m_pWindow || m_bEnded || Locked()) return;
    const int focus = m_pWindow->GetFocus();
    const ControlDef* c = m_tpl.Find(focus);
    if (c && c->kind == Ctl::Push) {
        Notify(focus, Event::Clicked);
        return;
    }
    if (c && c->kind == Ctl::MultiEdit && (c->flags & kWantReturn)) return;  // a new line
    // The focus stays where it is, but the field's focus-loss rule runs first, so Enter and a
    // click on OK check the same values.
    if (c && (c->kind == Ctl::Edit || c->kind == Ctl::MultiEdit)) Notify(focus, Event::KillFocus);
    // The focus-loss handler may have ended the dialog.
    if (!m_pWindow || m_bEnded) return;
    Notify(DefaultButton(), Event::Clicked);
}

void DialogBase::PressEscape() {
    if (!m_pWindow || m_bEnded || Locked()) return;
    OnCancel();
}

void DialogBase::PressHelp() {
    if (m_tpl.helpId == 0 || Locked()) return;
    Help().ShowKeyword(HelpKeyword());
}

// Clicks are matched against step buttons, then S buttons, then browse buttons, then colour
// bindings; spin events against spins. The first match runs and returns true.
bool DialogBase::RunTableRules(int id, Event event) {
    if (event == Event::Clicked) {
        for (const StepButtonDef& s : m_tpl.stepButtons)
            if (s.id == id) {
                DoStepButton(s);
                return true;
            }
        for (const SButtonDef& s : m_tpl.sButtons)
            if (s.id == id) {
                DoSButton(s);
                return true;
            }
        for (const BrowseDef& b : m_tpl.browseButtons)
            if (b.id == id) {
                DoBrowse(b);
                return true;
            }
        const Bindings::Binding* b = Bound().Find(id);
        if (b && b->kind == Bindings::Kind::Color) {
            DoColor(*static_cast<COLORREF*>(b->member));
            return true;
        }
    }
    if (event == Event::SpinUp || event == Event::SpinDown) {
        for (const SpinDef& s : m_tpl.spins)
            if (s.spin == id) {
                DoSpin(s, event == Event::SpinUp);
                return true;
            }
    }
    return false;
}

// nullptr unless the id is bound as text or decimal.
std::string* DialogBase::TextMember(int id) {
    const Bindings::Binding* b = Bound().Find(id);
    return b && b->kind == Bindings::Kind::Text ? static_cast<std::string*>(b->member) : nullptr;
}

int* DialogBase::IntMember(int id) {
    const Bindings::Binding* b = Bound().Find(id);
    return b && b->kind == Bindings::Kind::Int ? static_cast<int*>(b->member) : nullptr;
}

// Reads every field first; if any is refused, the count stays. With a delta of -10: Floor0 takes 3
// to 0, IfAbove leaves 10 as 10 but takes 11 to 1, UnlessZero leaves 0 as 0, and NoLimit only
// saturates. OnStepButton may change the member before it is shown.
void DialogBase::DoStepButton(const StepButtonDef& def) {
    int* member = IntMember(def.edit);
    if (!member || !UpdateData(true)) return;
    const int before = *member;
    const long long moved = static_cast<long long>(before) + def.delta;
    int after = before;
    switch (def.rule) {
    case StepRule::Floor0:
        after = moved < 0 ? 0 : Saturate(moved);
        break;
    case StepRule::IfAbove:
        if (def.delta >= 0 || before > -def.delta) after = Saturate(moved);
        break;
    case StepRule::UnlessZero:
        if (before != 0) after = Saturate(moved);
        break;
    case StepRule::NoLimit:
        after = Saturate(moved);
        break;
    }
    *member = after;
    OnStepButton(def, before, after);
    UpdateData(false);
}

void DialogBase::DoSpin(const SpinDef& def, bool up) {
    if (!UpdateData(true)) return;
    const int delta = up ? 1 : -1;
    // Text rules drop the fraction before stepping, so 12.7 up gives 13. TextDegrees wraps -1 to
    // 360 and 361 to 0, so 360 itself can be reached.
    if (def.rule == SpinRule::TextFloor0 || def.rule == SpinRule::TextDegrees) {
        std::string* text = TextMember(def.edit);
        if (!text) return;
        double v = std::trunc(ParseDouble(*text)) + delta;
        if (def.rule == SpinRule::TextFloor0) {
            if (v < 0) v = 0;
        } else if (v < 0) {
            v = 360;
        } else if (v > 360) {
            v = 0;
        }
        *text = FormatFixed(v, 0);
    } else {
        int* member = IntMember(def.edit);
        if (!member) return;
        const long long v = static_cast<long long>(*member) + delta;
        switch (def.rule) {
        case SpinRule::IntFloor0:
            *member = v < 0 ? 0 : Saturate(v);
            break;
        case SpinRule::IntFloor5:
            *member = v < 5 ? 5 : Saturate(v);
            break;
        // One below low gives high, one above high gives low.
        case SpinRule::IntWrap:
            *member = v < def.low ? def.high : v > def.high ? def.low : static_cast<int>(v);
            break;
        default:
            *member = Saturate(v);
            break;
        }
    }
    UpdateData(false);
}

// The step calculator starts from the field's text, the document step size and the march steps;
// only OK replaces the field with its inches.
void DialogBase::DoSButton(const SButtonDef& def) {
    std::string* field = TextMember(def.edit);
    if (!field || !UpdateData(true)) return;
    CStepCalculatorDlg calc;
    PrefillStepCalculator(calc, def.fill, *field, DocumentStepSize(), MarchSteps());
    if (RunChild(calc) != IDOK) return;
    *field = calc.GetInches();
    UpdateData(false);
}

void DialogBase::DoBrowse(const BrowseDef& def) {
    std::string* field = TextMember(def.edit);
    if (!field || !UpdateData(true)) return;
    std::string path;
    bool chosen = false;
    {
        // Locked so the window's notifications while the file chooser is up are ignored.
        Lock lock(*this);
        chosen = m_pWindow->ChooseFile(def.filter, def.defaultExt, path);
    }
    if (!chosen) return;
    *field = path;
    UpdateData(false);
}

void DialogBase::DoColor(COLORREF& color) {
    COLORREF chosen = RGB(0, 0, 0);  // the chooser always starts at black
    bool ok = false;
    {
        Lock lock(*this);
        ok = m_pWindow->ChooseColor(chosen);
    }
    // A cancelled chooser leaves the colour as it was; nothing is redisplayed, since colour
    // bindings are not exchanged.
    if (ok) color = chosen;
}

// ---------------------------------------------------------------------------------------------
// OK, boxes, children

void DialogBase::OnOK() {
    // When ExchangeBeforeChecks returns false, the decimal test and the checks use the members
    // from the last exchange.
    if (ExchangeBeforeChecks() && !UpdateData(true)) return;
    if (!DecimalFieldsHoldNumbers()) return;
    if (!RunChecks()) return;
    // The base OK exchanges once more: the adjustments the checks made must be on screen first.
    UpdateData(false);
    BaseOK();
}

namespace {

enum class NumbersVerdict {
    Finite,    // every field the check reads holds a finite number
    Refused,   // one does not, and this check takes it
    LeftOver,  // one is beyond the range of a double, and a later check takes it
};

// The check that takes a field's number beyond the range of a double on `side`: the first that
// limits the field on that side, else the first that reads the field.
size_t CheckTakingBeyondRange(const std::vector<OkCheck>& checks, const std::string* field,
                              int side) {
    // Returns checks.size() when no Refuse check reads the field. With check 0 reading a field
    // unlimited and check 2 reading it with kUpperLimit, 1e999 goes to check 2 and -1e999 to check
    // 0.
    size_t first = checks.size();
    for (size_t k = 0; k < checks.size(); ++k) {
        const OkCheck& c = checks[k];
        if (c.kind != OkCheck::Kind::Refuse ||
            std::find(c.numbers.begin(), c.numbers.end(), field) == c.numbers.end())
            continue;
        if (c.limits & side) return k;
        first = std::min(first, k);
    }
    return first;
}

// A nan word refuses at the first check that reads it; a beyond-range number refuses only at the
// check that takes it and leaves earlier checks LeftOver.
NumbersVerdict JudgeNumbers(const std::vector<OkCheck>& checks, size_t index) {
    bool leftOver = false;
    for (const std::string* field : checks[index].numbers) {
        double value = 0.0;
        const DecimalText kind = ClassifyDialogDouble(*field, value);
        if (kind == DecimalText::Finite) continue;
        if (kind == DecimalText::NotANumber) return NumbersVerdict::Refused;
        const int side =
            kind == DecimalText::AboveTheRange ? OkCheck::kUpperLimit : OkCheck::kLowerLimit;
        if (CheckTakingBeyondRange(checks, field, side) <= index) return NumbersVerdict::Refused;
        leftOver = true;
    }
    return leftOver ? NumbersVerdict::LeftOver : NumbersVerdict::Finite;
}

}  // namespace

bool DialogBase::RunChecks() {
    // Checks is called afresh, so its lambdas see the members the exchange just stored.
    const std::vector<OkCheck> checks = Checks();
    for (size_t i = 0; i < checks.size(); ++i) {
        const OkCheck& check = checks[i];
        switch (check.kind) {
        case OkCheck::Kind::Adjust:
            check.adjust();
            break;
        case OkCheck::Kind::Refuse: {
            // A check whose field a later check takes does not read it.
            const NumbersVerdict numbers = JudgeNumbers(checks, i);
            // A LeftOver check neither refuses nor calls when(); a refusal shows under the
            // dialog's message caption.
            if (numbers == NumbersVerdict::Refused ||
                (numbers == NumbersVerdict::Finite && check.when())) {
                MessageBox(check.text(), kButtonsOk);
                return false;
            }
            break;
        }
        case OkCheck::Kind::Ask:
            if (check.when() && MessageBox(check.text(), kButtonsYesNo) != IDYES) return false;
            break;
        }
    }
    return true;
}

// Reads and tests the fields once more before ending; EndDialog comes before AfterOk, so AfterOk
// runs with the result already set.
void DialogBase::BaseOK() {
    if (!UpdateData(true) || !DecimalFieldsHoldNumbers()) return;
    EndDialog(IDOK);
    AfterOk();
}

bool DialogBase::DecimalFieldsHoldNumbers() {
    // Text naming a number that is not finite ("nan", "inf", "1e999") is for the checks of a
    // field that has them, which give its limit; a field without them takes no such number.
    const std::vector<OkCheck> checks = Checks();
    auto checked = [&checks](const std::string* field) {
        return std::any_of(checks.begin(), checks.end(), [field](const OkCheck& c) {
            return c.kind == OkCheck::Kind::Refuse &&
                   std::find(c.numbers.begin(), c.numbers.end(), field) != c.numbers.end();
        });
    };
    for (const Bindings::Binding& b : Bound().All()) {
        if (!b.decimal) continue;
        const auto* text = static_cast<const std::string*>(b.member);
        double value = 0.0;
        // Blank text passes, read as 0. "abc" is refused here; "inf" passes only in a field some
        // Refuse check reads, and is refused in any other.
        if (IsOneDialogNumber(*text) && (ReadDialogDouble(*text, value) || checked(text)))
            continue;
        // As the exchange reports a field it cannot read: the class library's text under the
        // program's title, and the focus to the field, whose text stays as typed.
        MessageBox(kTextEnterNumber, kProgramTitle, kButtonsOk);
        if (m_pWindow) {
            Lock lock(*this);
            m_pWindow->SetFocus(b.id);
        }
        return false;
    }
    return true;
}

void DialogBase::EndDialog(int result) {
    // Marked ended before the window is told, so notifications sent while it closes are ignored.
    m_nResult = result;
    m_bEnded = true;
    if (m_pWindow) m_pWindow->End(result);
}

int DialogBase::MessageBox(const std::string& text, int buttons) {
    return MessageBox(text, m_tpl.messageCaption, buttons);
}

int DialogBase::MessageBox(const std::string& text, const std::string& caption, int buttons) {
    // Without a window a yes/no box answers No, so an Ask check that fires stops OK, and other
    // boxes answer OK.
    if (!m_pWindow) return buttons == kButtonsYesNo ? IDNO : IDOK;
    Lock lock(*this);
    return m_pWindow->MessageBox(text, caption, buttons);
}

int DialogBase::RunChild(DialogBase& child) {
    if (!m_pWindow) return IDCANCEL;
    // The parent stays locked while the child runs, so notifications to it are dropped; the
    // child's end state is cleared first.
    Lock lock(*this);
    child.m_bEnded = false;
    child.m_nResult = 0;
    return m_pWindow->RunChild(child);
}

}  // namespace ko::dlg

/*
 * Builds a QDialog from a DialogBase template and serves as the model's IDialogWindow. Build walks
 * the groups and controls in template order. MakeControl creates each widget, tags it with its id
 * and connects its Qt signals to Notify. The getters and setters then reach widgets by id through
 * m_controls. Run calls Prepare, which opens the model on the window; it then execs only if the
 * model has not ended, and detaches the model when done. Keys, the close box, resizes and focus
 * loss go back to the model, which decides when End closes the window.
 */
#include "dialogs/qt/qt_dialog_host.h"

#include <algorithm>
#include <functional>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/qt/qt_ports.h"

namespace ko::dlg {

namespace {

// Every widget made here carries its control id under this property, so IdOf can map a widget back
// to its id, including a child widget Qt created inside a control.
constexpr const char* kIdProperty = "koControlId";
// This is the width, in characters, of a one-line edit whose template gives no width.
constexpr int kDefaultEditChars = 8;

// Up-down arrows: they report only the direction of a click and never take the focus.
class SpinArrows : public QAbstractSpinBox {
public:
    // Being read-only, the box never edits a value. Neither the box nor its inner line edit can
    // take focus, so clicking an arrow leaves the focus where it was. Acceleration is off so that
    // holding an arrow steps at an even rate.
    SpinArrows(DialogBase& dialog, int id, QWidget* parent)
        : QAbstractSpinBox(parent), m_dialog(dialog), m_nId(id) {
        setFocusPolicy(Qt::NoFocus);
        setAccelerated(false);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        setReadOnly(true);
        lineEdit()->setFocusPolicy(Qt::NoFocus);
        setFixedWidth(18);
    }
    // Only the sign of the step is passed on, as SpinUp or SpinDown; no value is kept here.
    void stepBy(int steps) override {
        if (steps != 0) m_dialog.Notify(m_nId, steps > 0 ? Event::SpinUp : Event::SpinDown);
    }

protected:
    // Both directions are always enabled, since the box has no value or range that could limit
    // them.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    DialogBase& m_dialog;
    int m_nId;
};

QString ToQt(const std::string& text) { return FromCp1252(text); }

// Takes the widget out of the layout or of any layout inside it; false when it is in none.
bool TakeFromLayout(QLayout* layout, QWidget* widget) {
    // The search is depth first through nested layouts; a non-layout item gives a null layout()
    // and ends that branch.
    if (!layout) return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            // takeAt hands over the layout item; deleting that item leaves the widget itself
            // alive.
            delete layout->takeAt(i);
            return true;
        }
        if (TakeFromLayout(item->layout(), widget)) return true;
    }
    return false;
}

std::string FromQt(const QString& text) { return ToCp1252(text); }

// A multi-line edit that asks for room for so many lines of text (0: as many as Qt gives it).
class SizedTextEdit : public QPlainTextEdit {
public:
    SizedTextEdit(int lines, QWidget* parent) : QPlainTextEdit(parent), m_nLines(lines) {}
    QSize sizeHint() const override {
        QSize size = QPlainTextEdit::sizeHint();
        // Only the height is replaced: the line count times the line spacing, plus frame and
        // document margin at top and bottom. For example, 3 lines at spacing 16, frame 1 and
        // margin 4 give 48 + 2*(1+4) = 58 pixels.
        if (m_nLines > 0) {
            const int margins = 2 * (frameWidth() + static_cast<int>(document()->documentMargin()));
            size.setHeight(m_nLines * fontMetrics().lineSpacing() + margins);
        }
        return size;
    }

private:
    int m_nLines;
};

// Multi-line edits hold "\r\n" in the model and "\n" on screen.
std::string ToCrLf(const std::string& text) {
    // Every '\r' is dropped and every '\n' gets a '\r' in front, so "a\nb" and "a\r\nb" both
    // become "a\r\nb"; a lone '\r' disappears.
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        if (c != '\r') out += c;
    }
    return out;
}

// Removing every '\r' turns "a\r\nb" into "a\nb" for the edit.
std::string ToLf(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

bool IsEditKind(Ctl kind) { return kind == Ctl::Edit || kind == Ctl::MultiEdit; }

// The width is that many '0' digits in the widget's font plus 12 pixels; with 8 characters and a
// 7-pixel digit that gives 68.
int CharWidth(const QWidget* w, int chars) {
    return w->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12;
}

}  // namespace

// Parts are read in pairs, and a trailing description with no pattern part is dropped. A "(...)"
// in the description is replaced by the built pattern list, and the entries are joined with ";;".
// For example, "Text (*.Txt)|*.Txt" becomes "Text (*.Txt *.txt *.TXT)".
QString QtFileFilter(const std::string& filter) {
    // Pairs of "description|patterns" separated by '|'.
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        // Empty patterns between semicolons are skipped. "*.*" becomes Qt's "*" without case
        // variants.
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            const QString trimmed = p.trimmed();
            if (trimmed == "*.*") {
                patterns << "*";
                continue;
            }
            // Each pattern is added as given, in lower case and in upper case, skipping exact
            // duplicates, so "*.txt" adds only itself and "*.TXT".
            for (const QString& variant : {trimmed, trimmed.toLower(), trimmed.toUpper()})
                if (!patterns.contains(variant)) patterns << variant;
        }
        QString description = parts[i];
        const int paren = description.indexOf('(');
        if (paren >= 0) description = description.left(paren).trimmed();
        out << description + " (" + patterns.join(' ') + ")";
    }
    return out.join(";;");
}

// ---------------------------------------------------------------------------------------------

QtDialogWindow::QtDialogWindow(DialogBase& dialog, QWidget* parent)
    : QDialog(parent), m_dialog(dialog) {
    // The title-bar help button is removed; help comes from the template's Help button and F1.
    // Build runs here, so every widget exists before Prepare opens the model.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(false);
    Build();
}

// Run detaches as well; this call covers windows that were only prepared and never run.
QtDialogWindow::~QtDialogWindow() { m_dialog.Detach(); }

// Creates one control, connects it and records it. Every widget gets the id property, only nonzero
// ids enter m_controls, and kinds that can take focus join m_tabOrder in creation order. That
// order becomes the tab order in Build.
QWidget* QtDialogWindow::MakeControl(const ControlDef& def) {
    const QString text = ToQt(def.text);
    QWidget* w = nullptr;
    switch (def.kind) {
    case Ctl::Edit: {
        auto* e = new QLineEdit(this);
        e->setFixedWidth(CharWidth(e, def.width > 0 ? def.width : kDefaultEditChars));
        // A negative limit from the model leaves Qt's default maximum length.
        const int limit = m_dialog.MaxChars(def.id);
        if (limit >= 0) e->setMaxLength(limit);
        // The pattern accepts only ASCII digits or an empty text, so signs and decimal points
        // cannot be typed.
        if (def.flags & kDigitsOnly)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
        e->setReadOnly(def.flags & kReadOnly);
        // textChanged also fires for text set from code, so SetText on an edit reaches the model
        // as Changed too.
        connect(e, &QLineEdit::textChanged, this,
                [this, id = def.id] { m_dialog.Notify(id, Event::Changed); });
        // The filter turns focus loss into KillFocus; see eventFilter.
        e->installEventFilter(this);
        w = e;
        break;
    }
    case Ctl::MultiEdit: {
        auto* e = new SizedTextEdit(def.lines, this);
        // With this set, Tab moves to the next control instead of inserting a tab character.
        e->setTabChangesFocus(true);
        e->setReadOnly(def.flags & kReadOnly);
        e->setMinimumWidth(CharWidth(e, def.width > 0 ? def.width : 40));
        connect(e, &QPlainTextEdit::textChanged, this,
                [this, id = def.id] { m_dialog.Notify(id, Event::Changed); });
        e->installEventFilter(this);
        w = e;
        break;
    }
    case Ctl::Value:
        // A value is a label filled through SetText. Its caption label, if any, is added by Build.
        w = new QLabel(this);
        w->setMinimumWidth(CharWidth(w, 4));
        break;
    case Ctl::Label:
        w = new QLabel(text, this);
        break;
    case Ctl::Check: {
        auto* c = new QCheckBox(text, this);
        connect(c, &QCheckBox::clicked, this,
                [this, id = def.id] { m_dialog.Notify(id, Event::Clicked); });
        w = c;
        break;
    }
    case Ctl::Radio: {
        // Our own groups: code may check a button without clearing the others, and none
        // checked is a state of its own. A click checks this one and clears its group.
        auto* r = new QRadioButton(text, this);
        r->setAutoExclusive(false);
        connect(r, &QRadioButton::clicked, this, [this, id = def.id] {
            // The group is looked up in the template on each click. All other buttons are cleared
            // before the model hears of the click, so the model already sees the new state.
            for (int other : m_dialog.Template().RadioGroup(id)) SetCheck(other, other == id);
            m_dialog.Notify(id, Event::Clicked);
        });
        w = r;
        break;
    }
    case Ctl::Push: {
        auto* b = new QPushButton(text, this);
        // Without auto-default, Enter on a focused button is not taken as a click by the button.
        // It reaches keyPressEvent and the model instead.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::StrongFocus);
        // A caption of at most four bytes, '&' included, gets a tight fixed width: the text
        // advance plus 18, at least 30 pixels. An advance of 20 gives 38.
        if (def.text.size() <= 4)
            b->setFixedWidth(std::max(b->fontMetrics().horizontalAdvance(text) + 18, 30));
        connect(b, &QPushButton::clicked, this,
                [this, id = def.id] { m_dialog.Notify(id, Event::Clicked); });
        w = b;
        break;
    }
    case Ctl::Spin:
        // Spin arrows report through their own stepBy and need no signal connection.
        w = new SpinArrows(m_dialog, def.id, this);
        break;
    case Ctl::List: {
        auto* l = new QListWidget(this);
        l->setMinimumWidth(CharWidth(l, def.width > 0 ? def.width : 30));
        // The user's selection changes reach the model as SelChange; SetListItems and
        // SetListSelection block these signals.
        connect(l, &QListWidget::itemSelectionChanged, this,
                [this, id = def.id] { m_dialog.Notify(id, Event::SelChange); });
        connect(l, &QListWidget::itemDoubleClicked, this,
                [this, id = def.id] { m_dialog.Notify(id, Event::DblClick); });
        w = l;
        break;
    }
    }
    // Id 0 is tagged too; IdOf treats 0 as no id and keeps climbing to the parents.
    w->setProperty(kIdProperty, def.id);
    if (def.id != 0) m_controls[def.id] = w;
    // Fixed labels, values and spin arrows never take focus, so they stay out of the tab chain.
    if (def.kind != Ctl::Label && def.kind != Ctl::Value && def.kind != Ctl::Spin)
        m_tabOrder.push_back(w);
    return w;
}

// Controls with a negative group go into a grid at the top. Top-level group boxes stack in columns
// side by side below it. Nested boxes take a full row in their parent's grid. A control starts a
// new grid row, with a label in column 0 and a row of widgets in column 1, unless kSameRow lets it
// join the open row.
void QtDialogWindow::Build() {
    const DialogTemplate& t = m_dialog.Template();
    setWindowTitle(ToQt(t.caption));

    // One grid per container (the dialog itself, each group box): label | row of widgets.
    struct Container {
        // rows counts the grid rows used so far. row is the open line that kSameRow controls join;
        // it is reset to null whenever an item takes a full grid row.
        QGridLayout* grid = nullptr;
        int rows = 0;
        QHBoxLayout* row = nullptr;
    };
    auto* main = new QVBoxLayout(this);
    auto* topGrid = new QGridLayout;
    main->addLayout(topGrid);
    auto* columns = new QHBoxLayout;
    main->addLayout(columns);
    std::vector<QVBoxLayout*> columnLayouts;
    // A box stays null until its first control or first nested box creates it.
    std::vector<QGroupBox*> boxes(t.groups.size(), nullptr);
    std::vector<Container> groupContainers(t.groups.size());
    Container top{topGrid};

    auto containerOf = [&](int group) -> Container& {
        // A negative group means the top grid; any other value must index t.groups.
        return group < 0 ? top : groupContainers[static_cast<size_t>(group)];
    };
    // A group box is made where its first control comes, inside its parent box if it has one.
    std::function<void(int)> ensureBox = [&](int g) {
        // This also ends the recursion for parents that are already made.
        if (g < 0 || boxes[static_cast<size_t>(g)]) return;
        const GroupDef& def = t.groups[static_cast<size_t>(g)];
        auto* box = new QGroupBox(ToQt(def.caption), this);
        boxes[static_cast<size_t>(g)] = box;
        auto* grid = new QGridLayout(box);
        groupContainers[static_cast<size_t>(g)].grid = grid;
        if (def.parent >= 0) {
            // The parent is made first if needed. The nested box takes the next full row of the
            // parent, and the parent's open row is closed.
            ensureBox(def.parent);
            Container& parent = containerOf(def.parent);
            parent.grid->addWidget(box, parent.rows++, 0, 1, 2);
            parent.row = nullptr;
        } else {
            // A negative column counts as column 0. Missing columns are created up to the one
            // asked for, so if column 2 comes first, columns 0, 1 and 2 all appear.
            const size_t column = static_cast<size_t>(std::max(def.column, 0));
            while (columnLayouts.size() <= column) {
                auto* v = new QVBoxLayout;
                columns->addLayout(v);
                columnLayouts.push_back(v);
            }
            columnLayouts[column]->addWidget(box);
        }
    };

    // This holds a fixed-text label that opened a row. Only the very next control can become its
    // buddy, and only if it is an edit, so the label's mnemonic focuses that edit.
    QLabel* pendingBuddy = nullptr;
    for (size_t i = 0; i < t.controls.size(); ++i) {
        const ControlDef& def = t.controls[i];
        // Bottom push buttons are made here so they keep their template position in m_tabOrder;
        // they are placed in the button row further down.
        if (def.kind == Ctl::Push && (def.flags & kBottom)) {
            MakeControl(def);  // placed in the bottom row below
            continue;
        }
        ensureBox(def.group);
        Container& c = containerOf(def.group);
        QWidget* w = MakeControl(def);
        // Edits, values and lists with text get a separate caption label; for other kinds the text
        // is the widget's own caption.
        const bool labelled = (IsEditKind(def.kind) || def.kind == Ctl::Value ||
                               def.kind == Ctl::List) && !def.text.empty();
        QLabel* label = nullptr;
        if (labelled) {
            label = new QLabel(ToQt(def.text), this);
            // A value cannot take focus, so its label gets no buddy.
            if (def.kind != Ctl::Value) label->setBuddy(w);
            // Recording the label lets Enable and Show apply to it together with its control.
            if (def.id != 0) m_labels[def.id] = label;
        }
        if (def.kind == Ctl::Label && (def.flags & kWrap)) {
            // A notice: a row of its own, as wide as the dialog, wrapped.
            auto* notice = static_cast<QLabel*>(w);
            notice->setWordWrap(true);
            notice->setMinimumWidth(notice->fontMetrics().averageCharWidth() * 64);
            c.grid->addWidget(w, c.rows++, 0, 1, 2);
            c.row = nullptr;
            pendingBuddy = nullptr;
            continue;
        }
        // A kSameRow control with no open row, such as one after a notice or a nested box, starts
        // a row of its own.
        if (!(def.flags & kSameRow) || !c.row) {
            c.row = new QHBoxLayout;
            const int r = c.rows++;
            if (label) {
                // The label of a box of several lines stands beside its first line.
                c.grid->addWidget(label, r, 0,
                                  def.kind == Ctl::MultiEdit ? Qt::AlignTop : Qt::Alignment());
                c.grid->addLayout(c.row, r, 1);
            } else if (def.kind == Ctl::Label) {
                // A row that starts with a fixed text reads like a label of what follows.
                c.grid->addWidget(w, r, 0);
                c.grid->addLayout(c.row, r, 1);
                c.row->addStretch(1);
                pendingBuddy = static_cast<QLabel*>(w);
                continue;
            } else {
                // Without a label, the row of widgets spans both grid columns.
                c.grid->addLayout(c.row, r, 0, 1, 2);
            }
            c.row->addWidget(w);
            // The trailing stretch keeps the row's widgets packed to the left.
            c.row->addStretch(1);
        } else {
            // Insert before the row's trailing stretch.
            const int at = c.row->count() - 1;
            // The insert point is read before the label goes in; the widget's point is read again,
            // so the widget lands after the label and still before the stretch.
            if (label) c.row->insertWidget(at, label);
            c.row->insertWidget(c.row->count() - 1, w);
        }
        if (IsEditKind(def.kind) && pendingBuddy) pendingBuddy->setBuddy(w);
        pendingBuddy = nullptr;
    }
    // The closing stretches keep the boxes at the top of their columns. Column 1 of every grid
    // takes any spare width.
    for (QVBoxLayout* v : columnLayouts) v->addStretch(1);
    for (size_t g = 0; g < groupContainers.size(); ++g)
        if (groupContainers[g].grid) groupContainers[g].grid->setColumnStretch(1, 1);
    topGrid->setColumnStretch(1, 1);

    // OK, Cancel, Help and the other bottom buttons, on the right.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto addButton = [&](int id, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setProperty(kIdProperty, id);
        m_controls[id] = b;
        m_tabOrder.push_back(b);
        connect(b, &QPushButton::clicked, this, [this, id] { m_dialog.Notify(id, Event::Clicked); });
        buttons->addWidget(b);
    };
    for (const ControlDef& def : t.controls)
        if (def.kind == Ctl::Push && (def.flags & kBottom)) {
            // Template bottom buttons come first, in template order, then OK, Cancel and Help.
            // Since the standard buttons are made last, they also end the tab order.
            buttons->addWidget(m_controls[def.id]);
        }
    if (t.okButton) addButton(kIdOk, "OK");
    if (t.cancelButton) addButton(kIdCancel, "Cancel");
    // Help uses the template's helpId as its control id, so its click reaches the model like any
    // other button.
    if (t.helpId != 0) addButton(t.helpId, "&Help");
    if (t.resizable) {
        // The dialog places what grows; the rest keeps to the top left, 5 pixels in.
        main->setContentsMargins(5, 5, 5, 5);
        main->addStretch(1);
        setSizeGripEnabled(true);
        setMinimumSize(160, 120);
    }
    main->addSpacing(4);
    main->addLayout(buttons);
    // A fixed dialog takes exactly its layout's size; a resizable one can shrink to 160 by 120.
    main->setSizeConstraint(t.resizable ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);

    // Each pair of neighbours in m_tabOrder is chained, so Tab follows template order.
    for (size_t i = 1; i < m_tabOrder.size(); ++i) setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
}

int QtDialogWindow::IdOf(const QWidget* widget) const {
    // The walk goes from the widget up through its parents, stopping at this window. It returns
    // the first nonzero id, or 0 when there is none or the widget is null.
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        const QVariant v = w->property(kIdProperty);
        if (v.isValid() && v.toInt() != 0) return v.toInt();
    }
    return 0;
}

QWidget* QtDialogWindow::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

void QtDialogWindow::Prepare() {
    if (m_dialog.Template().resizable) {
        // The dialog lays itself out from the first size and the places the layout gave.
        adjustSize();
        // Activating the layout right away gives GetControlRect the laid-out places when the model
        // opens.
        layout()->activate();
    }
    m_dialog.Open(*this);
}

CSize QtDialogWindow::GetClientSize() const { return {width(), height()}; }

CRect QtDialogWindow::GetControlRect(int id) const {
    const QWidget* w = Control(id);
    if (!w) return {};
    // Rectangles are in the window's own coordinates, so a control inside a group box is mapped
    // through its box.
    const QPoint at = w->mapTo(this, QPoint(0, 0));
    return {at.x(), at.y(), at.x() + w->width(), at.y() + w->height()};
}

void QtDialogWindow::MoveControl(int id, const CRect& rect) {
    QWidget* w = Control(id);
    if (!w) return;
    // A control in a group box sits in that box's grid, which is not part of the window's layout
    // tree, so the parent's layout is searched next.
    if (!TakeFromLayout(layout(), w) && w->parentWidget() != this)
        TakeFromLayout(w->parentWidget()->layout(), w);
    w->setMinimumSize(0, 0);  // what the layout asked for no longer holds
    // The rectangle is in window coordinates, so it is mapped into the parent widget before the
    // geometry is set.
    const QPoint at = w->parentWidget()->mapFrom(this, QPoint(rect.left, rect.top));
    w->setGeometry(at.x(), at.y(), rect.Width(), rect.Height());
}

void QtDialogWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The model is told the new size after Qt has resized the window and its layout.
    m_dialog.Resized(width(), height());
}

int QtDialogWindow::Run() {
    Prepare();
    // If the model ended while opening, exec is skipped. A window closed without the model ending
    // counts as IDCANCEL.
    if (!m_dialog.Ended()) exec();
    const int result = m_dialog.Ended() ? m_dialog.Result() : IDCANCEL;
    m_dialog.Detach();
    return result;
}

std::string QtDialogWindow::GetText(int id) const {
    // The widget kinds are tried in turn. A missing id gives a null widget and so an empty string.
    // Multi-line text comes back with "\r\n".
    QWidget* w = Control(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQt(e->text());
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return ToCrLf(FromQt(e->toPlainText()));
    if (auto* l = qobject_cast<QLabel*>(w)) return FromQt(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQt(b->text());
    return {};
}

void QtDialogWindow::SetText(int id, const std::string& text) {
    QWidget* w = Control(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(ToQt(text));
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        e->setPlainText(ToQt(ToLf(text)));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(ToQt(text));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(ToQt(text));
        // A short push-button caption is re-fitted the same way MakeControl fits it.
        if (qobject_cast<QPushButton*>(w) && text.size() <= 4)
            b->setFixedWidth(std::max(b->fontMetrics().horizontalAdvance(b->text()) + 18, 30));
    }
}

int QtDialogWindow::GetCheck(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(Control(id));
    return b && b->isChecked() ? 1 : 0;
}

void QtDialogWindow::SetCheck(int id, int checked) {
    // setChecked does not emit clicked, so the model hears nothing. Radio buttons are not
    // auto-exclusive, so the rest of the group keeps its state.
    if (auto* b = qobject_cast<QAbstractButton*>(Control(id))) b->setChecked(checked != 0);
}

void QtDialogWindow::Enable(int id, bool enable) {
    if (QWidget* w = Control(id)) w->setEnabled(enable);
    // A control's caption label is enabled or disabled along with it.
    if (auto it = m_labels.find(id); it != m_labels.end()) it->second->setEnabled(enable);
}

bool QtDialogWindow::IsEnabled(int id) const {
    QWidget* w = Control(id);
    return w && w->isEnabled();
}

void QtDialogWindow::Show(int id, bool show) {
    if (QWidget* w = Control(id)) w->setVisible(show);
    if (auto it = m_labels.find(id); it != m_labels.end()) it->second->setVisible(show);
}

void QtDialogWindow::SetFocus(int id) {
    QWidget* w = Control(id);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    // The whole text is selected, so typing replaces it.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

// The id comes from the application's focus widget, or 0 when it has no id up to this window.
int QtDialogWindow::GetFocus() const { return IdOf(QApplication::focusWidget()); }

void QtDialogWindow::SetCaption(const std::string& caption) { setWindowTitle(ToQt(caption)); }

void QtDialogWindow::SetListItems(int id, const std::vector<std::string>& items) {
    auto* l = qobject_cast<QListWidget*>(Control(id));
    if (!l) return;
    // Rows and selections set by the dialog are not the user's choice: no notification.
    const QSignalBlocker quiet(l);
    l->clear();
    for (const std::string& item : items) l->addItem(ToQt(item));
}

int QtDialogWindow::GetListSelection(int id) const {
    auto* l = qobject_cast<QListWidget*>(Control(id));
    if (!l) return -1;
    const QList<QListWidgetItem*> selected = l->selectedItems();
    // This returns the row of the first selected item, or -1 when nothing is selected.
    return selected.isEmpty() ? -1 : l->row(selected.front());
}

void QtDialogWindow::SetListSelection(int id, int row) {
    auto* l = qobject_cast<QListWidget*>(Control(id));
    if (!l) return;
    const QSignalBlocker quiet(l);
    // An out-of-range row, -1 included, clears both the selection and the current row.
    if (row < 0 || row >= l->count()) {
        l->clearSelection();
        l->setCurrentRow(-1);
    } else {
        l->setCurrentRow(row);
    }
}

int QtDialogWindow::MessageBox(const std::string& text, const std::string& caption, int buttons) {
    QMessageBox box(QMessageBox::NoIcon, ToQt(caption), ToQt(text), QMessageBox::NoButton, this);
    // Any buttons value other than kButtonsYesNo shows only OK and returns IDOK. For Yes and No,
    // Yes is the default, and Esc or the close box gives IDNO.
    if (buttons == kButtonsYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}

bool QtDialogWindow::ChooseColor(COLORREF& color) {
    const QColor start(GetRValue(color), GetGValue(color), GetBValue(color));
    const QColor chosen = QColorDialog::getColor(start, this);
    // A cancelled chooser gives an invalid colour, which returns false and leaves color untouched.
    if (!chosen.isValid()) return false;
    color = RGB(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                static_cast<uint8_t>(chosen.blue()));
    return true;
}

bool QtDialogWindow::ChooseFile(const std::string& filter, const std::string& defaultExt,
                                std::string& path) {
    QFileDialog chooser(this);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // Only an existing file can be chosen. A leading dot in defaultExt is removed because Qt wants
    // a bare suffix, so ".txt" becomes "txt".
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilter(QtFileFilter(filter));
    QString suffix = QString::fromStdString(defaultExt);
    if (suffix.startsWith('.')) suffix.remove(0, 1);
    chooser.setDefaultSuffix(suffix);
    // On cancel or an empty selection, path is left untouched.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return false;
    path = ToPath(chooser.selectedFiles().front());
    return true;
}

int QtDialogWindow::RunChild(DialogBase& child) {
    // The child's window is parented to this one, so it stays modal above it, and it is destroyed
    // when RunChild returns.
    QtDialogWindow window(child, this);
    return window.Run();
}

void QtDialogWindow::End(int result) {
    // Setting m_bEnding before done lets a reject() that arrives while the model ends the window
    // close it, instead of being passed back to the model as Escape.
    m_bEnding = true;
    QDialog::done(result);
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
    // Enter, Esc and F1 are accepted here, so QDialog never presses its own default button,
    // rejects or shows help on its own.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_dialog.PressEnter();
        event->accept();
        return;
    case Qt::Key_Escape:
        m_dialog.PressEscape();
        event->accept();
        return;
    case Qt::Key_F1:
        m_dialog.PressHelp();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// While the model is ending the window, the base reject is allowed to close it.
void QtDialogWindow::reject() {
    // The close box: the dialog's own Cancel decides.
    if (m_bEnding) {
        QDialog::reject();
        return;
    }
    m_dialog.PressEscape();
}

// This filter is installed only on one-line and multi-line edits.
bool QtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Enter in a multi-line edit is a new line only where the edit wants it; elsewhere it
        // presses the default button, as in a one-line edit.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Definitions are looked up through IdOf, so an edit whose id is 0 or missing from the
        // template gets no special Enter handling.
        const ControlDef* def = m_dialog.Template().Find(IdOf(qobject_cast<QWidget*>(watched)));
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && def &&
            def->kind == Ctl::MultiEdit && !(def->flags & kWantReturn)) {
            m_dialog.PressEnter();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Focus lost to another window or a pop-up is not the user leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only focus moved inside this window is reported as KillFocus. It arrives while the click
        // that moved the focus is still pending.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const int id = IdOf(qobject_cast<QWidget*>(watched));
            if (id != 0) m_dialog.Notify(id, Event::KillFocus);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------

int QtDialogHost::DoModal(DialogBase& dialog) {
    // The parent is the topmost modal widget if there is one, otherwise the active window,
    // otherwise none.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    QtDialogWindow window(dialog, parent);
    return window.Run();
}

}  // namespace ko::dlg

/*
 * Runs the installer's wizard: a fixed-size frame with a page area and Back, Next and Cancel, and
 * one page at a time that CreateWizStep makes from its id. GoTo moves between pages: it calls the
 * old page's OnDestroy, hides it and deletes it later, then shows the new page and runs its
 * OnInitDialog with busy_ set and input to the installer's window dropped. Page 20 allows Next
 * only while its box is checked, page 30 keeps SetupState::destination in step with its line edit,
 * and page 40 runs the whole installation inside its OnInitDialog, receiving the sequence's
 * progress calls as its InstallPage. UpdateButtons works out the buttons again from the current
 * page's GetNextStep and GetPrevStep after every change.
 */
#include "setup/qt/wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringList>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWindow>

#include "setup/qt/qt_setup_env.h"
#include "setup/qt/setup_main.h"

namespace setup {

namespace {

// Frame size in pixels; the page area, button row and separator line are all derived from these
// and the three below.
constexpr int kFrameWidth = 560;
constexpr int kFrameHeight = 420;
constexpr int kCaptionHeight = 24;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 28;

// The licence as stored: UTF-8, or Latin-1 when it is not; line ends as the widget wants them.
// The file is wrapped by hand to a fixed width and the page wraps it again to its own, so each
// paragraph becomes one line that the page wraps once: a line break within a paragraph goes,
// blank lines between paragraphs and indented lines (with the lines around them) stay as they
// are.
QString LicenseText(std::string_view bytes) {
    // A decoder object is used, not QString::fromUtf8, because hasError tells whether any byte
    // sequence was invalid; then the whole text is read again as Latin-1, which accepts every
    // byte, so a partly decoded text is never kept.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (utf8.hasError()) text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines[i];
        // The last line gets no separator, so a file ending in "\n" still ends in one: "A\nB\n"
        // splits into "A", "B", "" and becomes "A B\n".
        if (i + 1 == lines.size()) break;
        const QString& next = lines[i + 1];
        // Both lines must be non-blank before front() is read, so front() is never called on an
        // empty line. Trace: "Terms of", "use.", "", "  1. x" gives "Terms of use.\n\n  1. x": the
        // first pair joins with a space, and the blank and the indented line keep their breaks.
        const bool continues = !lines[i].trimmed().isEmpty() && !next.trimmed().isEmpty() &&
                               !lines[i].front().isSpace() && !next.front().isSpace();
        out += continues ? QLatin1Char(' ') : QLatin1Char('\n');
    }
    return out;
}

// A folder to start the folder chooser in: the nearest folder that exists above the text.
std::string NearestExistingFolder(const QString& text) {
    // Blank text starts from "/"; relative text is made absolute against the process's current
    // directory by absoluteFilePath.
    QFileInfo info(text.trimmed().isEmpty() ? QStringLiteral("/") : text.trimmed());
    QString path = info.absoluteFilePath();
    // Climbs one folder at a time: with only /opt existing, "/opt/new/dir" goes to "/opt/new" and
    // then to "/opt". At "/" the parent equals the path, so the loop ends even when nothing
    // exists.
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path) break;
        path = parent;
    }
    return ToPath(path.isEmpty() ? QStringLiteral("/") : path);
}

// While a page works (page 40 installs), the user's input to the installer's window is dropped:
// held back, it would reach the buttons once the page is done, a Cancel pressed while copying
// becoming the Close that starts the program. Other windows (a message box) get their input.
class DropInput : public QObject {
public:
    // Installed on the application object, so it sees the events of every object before they
    // arrive. The destructor removes it, so in GoTo the filter lasts exactly as long as its scope.
    explicit DropInput(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~DropInput() override { qApp->removeEventFilter(this); }
    DropInput(const DropInput&) = delete;
    DropInput& operator=(const DropInput&) = delete;

protected:
    // Returning true swallows the event. A widget's event is dropped when its top-level window is
    // the given window. Input can also be delivered to the QWindow that backs that window, which
    // is matched through windowHandle(). Events that are not input, such as paint and timer
    // events, always pass, so the window still repaints during the installation.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsInput(event->type())) return false;
        if (watched->isWidgetType()) return static_cast<QWidget*>(watched)->window() == &window_;
        if (watched->isWindowType()) return watched == static_cast<QObject*>(window_.windowHandle());
        return false;
    }

private:
    // Only presses, releases, wheel, key, shortcut, context-menu, touch and tablet events count.
    // Mouse moves, hover and focus events are not listed and are delivered.
    static bool IsInput(QEvent::Type type) {
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                return true;
            default:
                return false;
        }
    }

    // Not owned: the window must outlive the filter, as it does in GoTo, where the filter is a
    // local.
    QWidget& window_;
};

// Plain text so that any '<' or '&' in a text is shown as it stands. Word wrap lets the long
// notices on page 30 fit the page width.
QLabel* WrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// Follows the focus chain from the widget after parent until it comes back to parent or ends.
// isVisibleTo(parent) judges visibility relative to the page, so this works whatever the page's
// own visibility. A page with no control that takes Tab focus, such as page 10 with only a
// picture, gives null.
QWidget* FirstFocusable(QWidget* parent) {
    for (QWidget* w = parent->nextInFocusChain(); w && w != parent; w = w->nextInFocusChain()) {
        if (parent->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(parent) &&
            (w->focusPolicy() & Qt::TabFocus)) {
            return w;
        }
    }
    return nullptr;
}

// ---- pages -------------------------------------------------------------------------------------

CWizStepBase::CWizStepBase(CWizardDlg& frame, int id, const char* caption)
    : QWidget(nullptr), frame_(frame), id_(id) {
    // Named from the id, e.g. "page30".
    setObjectName(QStringLiteral("page%1").arg(id));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 6);
    // The group box fills the page. Subclasses lay out their controls inside Group(), not on the
    // page itself.
    group_ = new QGroupBox(QString::fromUtf8(caption), this);
    group_->setObjectName(QStringLiteral("group"));
    layout->addWidget(group_);
}

// Goes through the frame, so Enter on a page obeys busy_ and GetNextStep just as the Next button
// does.
void CWizStepBase::OnOK() { frame_.OnNext(); }

void CWizStepBase::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter carries KeypadModifier, so that flag is masked out; Shift+Return and
    // other combinations fall through to QWidget.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Accepted so the key does not also reach the frame's keyPressEvent.
        event->accept();
        OnOK();
        return;
    }
    QWidget::keyPressEvent(event);  // Escape goes on to the main window, which asks to cancel
}

CWizStep10::CWizStep10(CWizardDlg& frame) : CWizStepBase(frame, 10, "Welcome") {
    auto* layout = new QVBoxLayout(Group());
    auto* picture = new QLabel(Group());
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(WelcomePicture());
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
}

CWizStep20::CWizStep20(CWizardDlg& frame) : CWizStepBase(frame, 20, "License Agreement") {
    auto* layout = new QVBoxLayout(Group());
    license_ = new QPlainTextEdit(Group());
    license_->setObjectName(QStringLiteral("license"));
    license_->setReadOnly(true);
    // Tab moves on to the check box instead of being typed into the read-only text.
    license_->setTabChangesFocus(true);
    license_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    accept_ = new QCheckBox(QStringLiteral("Check here to indicate that you accept the above terms"),
                            Group());
    accept_->setObjectName(QStringLiteral("accept"));
    layout->addWidget(license_, 1);
    layout->addWidget(accept_);
    // clicked fires only on user action; the frame has to look at the buttons again because
    // GetNextStep below depends on the box.
    QObject::connect(accept_, &QCheckBox::clicked, this, [this] { OnAcceptClicked(); });
}

// 0 while the terms are not accepted: UpdateButtons then disables Next, and GoTo(0) keeps the
// page.
int CWizStep20::GetNextStep() const { return accept_->isChecked() ? 30 : 0; }

void CWizStep20::OnInitDialog() {
    // Filled when the page starts, then scrolled to the top with focus in the text, so the
    // keyboard scrolls the licence straight away.
    license_->setPlainText(LicenseText(frame_.State().payload.License()));
    license_->moveCursor(QTextCursor::Start);
    license_->ensureCursorVisible();
    license_->setFocus(Qt::OtherFocusReason);
}

void CWizStep20::OnAcceptClicked() { frame_.UpdateButtons(); }

CWizStep30::CWizStep30(CWizardDlg& frame) : CWizStepBase(frame, 30, "Destination Directory") {
    auto* layout = new QVBoxLayout(Group());
    layout->addWidget(WrappedLabel(QStringLiteral("This is where the program files will be stored."), Group()));
    auto* row = new QHBoxLayout;
    folder_ = new QLineEdit(Group());
    folder_->setObjectName(QStringLiteral("destination"));
    auto* browse = new QPushButton(QStringLiteral("..."), Group());
    browse->setObjectName(QStringLiteral("browse"));
    browse->setFixedWidth(32);
    row->addWidget(folder_, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    layout->addSpacing(8);
    layout->addWidget(WrappedLabel(
        QStringLiteral("IMPORTANT: You must be logged on as an administrator in order to install "
                       "this program.  If errors are encountered, login as admin and run the "
                       "installation again.  Please make sure you are not running Korvell while "
                       "you try to install the program."),
        Group()));
    layout->addWidget(WrappedLabel(
        QStringLiteral("VISTA: If running on Vista, you must turn off UAC ( User Account Control "
                       "), or Korvell will not start after you reboot your computer."),
        Group()));
    layout->addStretch(1);
    // Lets eventFilter below see the edit's FocusOut.
    folder_->installEventFilter(this);
    QObject::connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

void CWizStep30::OnInitDialog() {
    // The default folder every time the page is made.
    frame_.State().destination = DefaultDestination(frame_.State().env);
    folder_->setText(FromPath(frame_.State().destination));
}

// GoTo calls this before hiding and deleting the page, so the edit still exists and page 40 reads
// the saved folder in its OnInitDialog.
void CWizStep30::OnDestroy() { frame_.State().destination = ToPath(folder_->text()); }

bool CWizStep30::eventFilter(QObject* watched, QEvent* event) {
    // Also saved whenever the edit loses focus. The event is then handed on, not consumed.
    if (watched == folder_ && event->type() == QEvent::FocusOut) {
        frame_.State().destination = ToPath(folder_->text());
    }
    return CWizStepBase::eventFilter(watched, event);
}

void CWizStep30::OnBrowse() {
    // The chooser starts at the nearest existing folder above what is typed. Cancel (nullopt)
    // leaves the edit as it was; a chosen folder reaches the state only at the next focus-out or
    // OnDestroy.
    const std::optional<std::string> chosen = frame_.State().env.ChooseFolder(
        "Choose Destination Directory", NearestExistingFolder(folder_->text()));
    if (chosen) folder_->setText(FromPath(*chosen));
}

CWizStep40::CWizStep40(CWizardDlg& frame) : CWizStepBase(frame, 40, "Installing...") {
    auto* layout = new QVBoxLayout(Group());
    major_ = WrappedLabel(QStringLiteral("(This is where the MAJOR steps go)"), Group());
    major_->setObjectName(QStringLiteral("major"));
    minor_ = WrappedLabel(QStringLiteral("(This is where the MINOR steps go)"), Group());
    minor_->setObjectName(QStringLiteral("minor"));
    progress_ = new QProgressBar(Group());
    progress_->setObjectName(QStringLiteral("progress"));
    // Percent scale, matching SetProgress's values from 0 to 100.
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    layout->addSpacing(16);
    layout->addWidget(major_);
    layout->addSpacing(12);
    layout->addWidget(minor_);
    layout->addSpacing(12);
    layout->addWidget(progress_);
    layout->addStretch(1);
}

void CWizStep40::OnInitDialog() {
    // The whole installation runs synchronously here, inside GoTo's busy section. This page is
    // passed as the sequence's InstallPage, so the sequence's Set* calls below update its widgets.
    InstallSequence sequence(frame_.State().env, frame_.State().payload, *this,
                             frame_.State().makerAddress);
    result_ = sequence.Run(frame_.State().destination);
    // Writes back the folder the sequence reports as used, which may differ from the text that was
    // typed.
    frame_.State().destination = result_.destination;
}

void CWizStep40::SetCaption(const std::string& text) {
    Group()->setTitle(FromUtf8(text));
    Group()->show();
}
void CWizStep40::SetMajor(const std::string& text) { major_->setText(FromUtf8(text)); }
// Converted with FromPath, unlike the major text, because the sequence puts file names here.
void CWizStep40::SetMinor(const std::string& text) { minor_->setText(FromPath(text)); }
void CWizStep40::SetProgress(int percent) { progress_->setValue(percent); }
void CWizStep40::ShowProgress(bool shown) { progress_->setVisible(shown); }
// repaint() paints at once; the sequence holds the thread, so a queued update() would wait.
void CWizStep40::Repaint() {
    show();
    repaint();
}
// The override cursor stacks: each Begin must be matched by one End to restore the normal cursor.
void CWizStep40::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void CWizStep40::EndWaitCursor() { QApplication::restoreOverrideCursor(); }
// Lets the frame turn Cancel into Close.
void CWizStep40::MarkCompleted() { frame_.SetCompleted(); }

// Any other id, including 0, gives null, which GoTo treats as "stay on this page".
std::unique_ptr<CWizStepBase> CreateWizStep(int id, CWizardDlg& frame) {
    switch (id) {
        case 10: return std::make_unique<CWizStep10>(frame);
        case 20: return std::make_unique<CWizStep20>(frame);
        case 30: return std::make_unique<CWizStep30>(frame);
        case 40: return std::make_unique<CWizStep40>(frame);
        default: return nullptr;
    }
}

// ---- frame -------------------------------------------------------------------------------------

CWizardDlg::CWizardDlg(CSetupMain& main, SetupState& state)
    : QWidget(&main), main_(main), state_(state) {
    setObjectName(QStringLiteral("wizard"));
    setFixedSize(kFrameWidth, kFrameHeight);
    setAutoFillBackground(true);
    // The frame itself never takes focus; focus goes to the page's controls and to the buttons.
    setFocusPolicy(Qt::NoFocus);
    pageArea_ = new QWidget(this);
    // With the constants: origin (4, 28), width 552, height 420 - 24 - 28 - 24 = 344, so the area
    // ends at y = 372.
    pageArea_->setGeometry(4, kCaptionHeight + 4, kFrameWidth - 8,
                           kFrameHeight - kCaptionHeight - kButtonHeight - 24);
    back_ = new QPushButton(QStringLiteral("<< &Back"), this);
    next_ = new QPushButton(QStringLiteral("&Next >>"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    back_->setObjectName(QStringLiteral("back"));
    next_->setObjectName(QStringLiteral("next"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    // y = 420 - 28 - 12 = 380. x starts at 560 - 3 * 104 - 8 = 240, so the buttons sit at 240, 344
    // and 448, and the last ends at 544.
    const int y = kFrameHeight - kButtonHeight - 12;
    int x = kFrameWidth - 3 * (kButtonWidth + 8) - 8;
    for (QPushButton* b : {back_, next_, cancel_}) {
        b->setGeometry(x, y, kButtonWidth, kButtonHeight);
        x += kButtonWidth + 8;
    }
    QObject::connect(back_, &QPushButton::clicked, this, [this] { OnBack(); });
    QObject::connect(next_, &QPushButton::clicked, this, [this] { OnNext(); });
    // Cancel goes to the main window, not the frame, including once it reads Close.
    QObject::connect(cancel_, &QPushButton::clicked, this, [this] { main_.OnCancel(); });
}

CWizardDlg::~CWizardDlg() = default;

void CWizardDlg::OnInitDialog() {
    // The first page is always 10. Ownership passes to Qt through setParent. Unlike GoTo, this
    // runs OnInitDialog without busy_ or input being dropped.
    std::unique_ptr<CWizStepBase> first = CreateWizStep(10, *this);
    page_ = first.release();
    page_->setParent(pageArea_);
    page_->setGeometry(pageArea_->rect());
    page_->show();
    page_->OnInitDialog();
    UpdateButtons();
}

void CWizardDlg::GoTo(int id) {
    if (busy_ || !page_) return;
    // An id of 0 and an unknown id both give null; the current page then stays and only the
    // buttons are refreshed.
    std::unique_ptr<CWizStepBase> made = id != 0 ? CreateWizStep(id, *this) : nullptr;
    if (!made) {
        UpdateButtons();
        return;
    }
    CWizStepBase* old = page_;
    QWidget* focus = QApplication::focusWidget();
    // Decided before the old page hides, since hiding moves focus. Focus is moved into the new
    // page only if it was in the old one or nowhere; focus on a frame button, such as a Next
    // reached by Tab, stays there.
    const bool focusInOldPage = !focus || old->isAncestorOf(focus) || focus == old;
    // OnDestroy must come first, while the old page's widgets still exist (page 30 reads its edit
    // here).
    old->OnDestroy();
    old->hide();
    // The switch may come from the old page's own key handler: it goes when that has returned.
    old->deleteLater();
    // page_ is switched before the new page's OnInitDialog, so UpdateButtons and CurrentPage
    // already see it.
    page_ = made.release();
    page_->setParent(pageArea_);
    page_->setGeometry(pageArea_->rect());
    page_->show();
    if (focusInOldPage) {
        if (QWidget* first = FirstFocusable(page_)) first->setFocus(Qt::TabFocusReason);
    }
    UpdateButtons();
    // While set, OnNext, OnBack and GoTo return at once, so nothing done during the installation
    // can start another page change.
    busy_ = true;
    // The buttons show that they take nothing while the page works.
    UpdateButtons();
    {
        // Dropped for the main window, the installer's top-level window; the scope ends the filter
        // before busy_ is cleared.
        DropInput drop(main_);
        page_->OnInitDialog();
        // What the window system still holds from the busy time goes the same way.
        QCoreApplication::processEvents();
    }
    busy_ = false;
    // Page 40 returns 0 for both steps, so after the installation only Cancel (or Close) stays
    // enabled.
    UpdateButtons();
}

void CWizardDlg::OnNext() {
    if (busy_ || !page_) return;
    // On page 20 without the box checked this is GoTo(0): nothing but a refresh of the buttons.
    GoTo(page_->GetNextStep());
}

void CWizardDlg::OnBack() {
    if (busy_ || !page_) return;
    GoTo(page_->GetPrevStep());
}

void CWizardDlg::UpdateButtons() {
    // A missing page counts as having neither step.
    const bool hasNext = page_ && page_->GetNextStep() != 0;
    const bool hasBack = page_ && page_->GetPrevStep() != 0;
    back_->setEnabled(hasBack && !busy_);
    next_->setEnabled(hasNext && !busy_);
    cancel_->setEnabled(!busy_);
    back_->setDefault(false);
    // Next is the default while there is a next page, and Cancel otherwise, e.g. on page 40 after
    // the installation.
    next_->setDefault(hasNext);
    cancel_->setDefault(!hasNext);
}

void CWizardDlg::SetCompleted() {
    // Only the text and the flag change; the button is still connected to the main window's
    // OnCancel, and IsCompleted exposes the flag.
    cancel_->setText(QStringLiteral("Close"));
    completed_ = true;
}

void CWizardDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // Accepted, so the key is not passed on to the parent main window.
        OnOK();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CWizardDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().window());
    // A raised frame and a caption bar, as a child dialog with a title.
    p.setPen(palette().light().color());
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().shadow().color());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // Inset by the 2-pixel border: 556 by 22 pixels.
    const QRect caption(2, 2, r.width() - 4, kCaptionHeight - 2);
    QLinearGradient bar(caption.topLeft(), caption.topRight());
    bar.setColorAt(0, QColor(0, 0, 128));
    bar.setColorAt(1, QColor(16, 132, 208));
    p.fillRect(caption, bar);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::white);
    p.drawText(caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Setup Wizard"));
    p.setPen(palette().mid().color());
    // y = 420 - 28 - 20 = 372, the bottom edge of the page area and 8 pixels above the buttons.
    const int line = kFrameHeight - kButtonHeight - 20;
    p.drawLine(8, line, r.width() - 8, line);
}

}  // namespace setup

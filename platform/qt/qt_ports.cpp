#include "platform/qt/qt_ports.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPushButton>

#include "platform/base/text1252.h"
#include "platform/qt/mdi_frame.h"

namespace ko {

QString FromCp1252(const std::string& text) {
    const std::u16string u = Cp1252ToUtf16(text);
    return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

std::string ToCp1252(const QString& text) {
    return Utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<size_t>(text.size())));
}

QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    // With no window active (start-up, a background open) the main frame is the parent, so a
    // box sits centred on it rather than somewhere on the screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}

namespace {

// The file dialogs open wide enough for long file names and a useful number of rows.
constexpr QSize kFileDialogSize(820, 520);

}  // namespace

int QtMessagePort::MessageBox(const std::string& text, const std::string& caption, int icon,
                              int buttons) {
    QMessageBox box(DialogParent());
    box.setWindowTitle(FromCp1252(caption));
    box.setText(FromCp1252(text));
    switch (icon) {
    case kIconStop: box.setIcon(QMessageBox::Critical); break;
    case kIconQuestion: box.setIcon(QMessageBox::Question); break;
    case kIconExclamation: box.setIcon(QMessageBox::Warning); break;
    case kIconInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (buttons) {
    case kButtonsOkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case kButtonsYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case kButtonsYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    // A wait cursor of the command that asks is not the box's cursor.
    const bool wait = QApplication::overrideCursor() != nullptr;
    if (wait) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    if (wait) QApplication::restoreOverrideCursor();
    switch (answer) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return (buttons == kButtonsOkCancel && answer != QMessageBox::Ok) ? IDCANCEL : IDOK;
    }
}

namespace {

// Hands the activation back to the window the user works in whenever the platform activates a
// notice (some activate every window they show, whatever it asks for), so that the keys stay
// with that window.
class KeepActivation : public QObject {
public:
    KeepActivation(QWidget* notice, QWidget* keep) : QObject(notice), m_keep(keep) {
        notice->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && m_keep && m_keep->isVisible())
            m_keep->activateWindow();
        return false;
    }

private:
    QPointer<QWidget> m_keep;
};

// Keeps every push button of a notice an ordinary one. A notice never has the keyboard, so a
// default button's look would promise an Enter that goes to the window the user works in; and a
// dialog's button box makes its first OK the default each time it is shown, so the buttons are
// set back whenever the notice shows (its children have had their show events by then).
class PlainButtons : public QObject {
public:
    explicit PlainButtons(QWidget* notice) : QObject(notice) {
        Apply(notice);
        notice->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) Apply(static_cast<QWidget*>(watched));
        return false;
    }
    static void Apply(QWidget* notice) {
        for (QPushButton* button : notice->findChildren<QPushButton*>()) {
            button->setAutoDefault(false);
            button->setDefault(false);
        }
    }
};

}  // namespace

void QtMessagePort::Notice(const std::string& text, const std::string& caption) {
    const QString message = FromCp1252(text);
    // A notice of the same text still standing is not shown twice.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box && box->isVisible() && box->property("koNotice").toBool() && box->text() == message)
            return;
    auto* box = new QMessageBox(DialogParent());
    box->setProperty("koNotice", true);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // Shown without taking the keyboard from the window the user works in; its button is
    // pressed with the mouse.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    box->setWindowTitle(FromCp1252(caption));
    box->setText(message);
    box->setIcon(QMessageBox::NoIcon);
    box->setStandardButtons(QMessageBox::Ok);
    for (QAbstractButton* button : box->buttons()) button->setFocusPolicy(Qt::NoFocus);
    new PlainButtons(box);
    if (QWidget* active = QApplication::activeWindow()) new KeepActivation(box, active);
    box->show();
}

void QtWaitCursor::BeginWaitCursor() {
    ++m_nDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtWaitCursor::EndWaitCursor() {
    if (m_nDepth == 0) return;
    --m_nDepth;
    QApplication::restoreOverrideCursor();
}

bool QtFileChooser::ChooseOpenFile(const std::string& caption, const std::string& filter,
                                   std::string& path) {
    QFileDialog dialog(DialogParent(), FromCp1252(caption), FromPath(path),
                       FromCp1252(filter) + ";;All Files (*)");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.resize(dialog.sizeHint().expandedTo(kFileDialogSize));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = ToPath(dialog.selectedFiles().front());
    return true;
}

bool QtFileChooser::ChooseSaveFile(const std::string& caption, const std::string& filter,
                                   const std::string& defaultExt, std::string& path) {
    QFileDialog dialog(DialogParent(), FromCp1252(caption), FromPath(path),
                       FromCp1252(filter) + ";;All Files (*)");
    dialog.resize(dialog.sizeHint().expandedTo(kFileDialogSize));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QString ext = FromCp1252(defaultExt);
    if (ext.startsWith('.')) ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    if (!path.empty()) dialog.selectFile(FromPath(path));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = ToPath(dialog.selectedFiles().front());
    return true;
}

void FrameStatusPort::SetPaneText(int pane, const std::string& text) {
    if (m_pFrame) m_pFrame->SetPaneText(pane, text);
}

void PumpMessages() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

namespace {

// Takes every mouse and key event off its way while a long command runs, noting an Esc.
class EscapeWatch : public QObject {
public:
    bool pressed = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) pressed = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

bool PumpMessagesWatchingEscape() {
    EscapeWatch watch;
    qApp->installEventFilter(&watch);  // the last filter installed sees the events first
    QApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&watch);
    return watch.pressed;
}

bool QtDesktopPort::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) return false;
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid()) return false;
    const QString scheme = address.scheme().toLower();
    if (scheme != "http" && scheme != "https") return false;
    return QDesktopServices::openUrl(address);
}

}  // namespace ko

/*
 * Builds the installer's main window and its About box, and draws the welcome picture in code. The
 * constructor and OnInitDialog place the captionless window inside the desktop and create the
 * wizard over the shared SetupState. Each resize repaints the green bands and shadowed names and
 * re-centres the wizard. Cancel, Escape and closing all lead to OnCancel, which either asks first
 * or, once the wizard is completed, starts the installed program. The destructor deletes the child
 * widgets while state_ still exists.
 */
#include "setup/qt/setup_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/qt/app_icon.h"
#include "pm/pmutil/zfont.h"
#include "pm/pmutil/zos.h"
#include "setup/qt/qt_setup_env.h"

namespace setup {

namespace {

// The number of horizontal bands in the background gradient. Band k is painted green 255 -
// 255*k/160, so band 0 is 255 and band 159 is 2.
constexpr int kBands = 160;

// Draws `steps` copies of the text, each one pixel up and left of the one before. With steps 4 the
// copies are black, grey, grey and white, the white one offset by (-3,-3). With steps 1 only the
// black copy is drawn, because the i == 0 test comes first.
void DrawShadowedText(QPainter& p, const QRect& area, int flags, const QString& text, int steps) {
    // Black first, then grey, white last, each one pixel further up and to the left.
    QRect r = area;
    for (int i = 0; i < steps; ++i) {
        p.setPen(i == 0 ? QColor(0, 0, 0) : i == steps - 1 ? QColor(255, 255, 255) : QColor(128, 128, 128));
        p.drawText(r, flags, text);
        r.translate(-1, -1);
    }
}

}  // namespace

QIcon SetupIcon() { return ko::AppIcon(); }

QPixmap WelcomePicture() {
    constexpr int w = 480;
    constexpr int h = 250;
    QPixmap pixmap(w, h);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A field seen from the stands: green turf, yard lines, a band on a curve.
    QLinearGradient turf(0, 0, 0, h);
    turf.setColorAt(0, QColor(20, 150, 40));
    turf.setColorAt(1, QColor(0, 70, 10));
    p.fillRect(0, 0, w, h, turf);
    p.setPen(QPen(QColor(235, 245, 235, 170), 2));
    for (int i = 0; i <= 10; ++i) {
        // Eleven yard lines spaced evenly from x 20 to x w-20. For w 480 they fall 44 px apart:
        // 20, 64, …, 460.
        const int x = 20 + i * (w - 40) / 10;
        p.drawLine(x, 118, x, h - 12);
    }
    p.drawLine(20, 118, w - 20, 118);
    p.drawLine(20, h - 12, w - 20, h - 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 215, 0));
    for (int i = 0; i < 17; ++i) {
        const double t = i / 16.0;
        const double x = 60 + t * (w - 120);
        // A downward arc of 17 dots. y is 200 at both ends and 200 - 60 = 140 at t 0.5, the peak.
        const double y = 200 - 60 * 4 * t * (1 - t);
        p.drawEllipse(QPointF(x, y), 5, 5);
    }
    QFont title(QStringLiteral("Times New Roman"));
    title.setStyleHint(QFont::Serif);
    title.setBold(true);
    title.setItalic(true);
    title.setPixelSize(34);
    p.setFont(title);
    DrawShadowedText(p, QRect(22, 12, w - 30, 52), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Welcome to Korvell 2"), 4);
    QFont body;
    body.setPixelSize(14);
    p.setFont(body);
    p.setPen(Qt::white);
    p.drawText(QRect(24, 62, w - 40, 50), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("This wizard installs Korvell 2, the marching show design program, "
                              "on your computer. Click Next to continue."));
    return pixmap;
}

// ---- About box ---------------------------------------------------------------------------------

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(SetupIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* note = new QLabel(this);
    note->setObjectName(QStringLiteral("note"));
    auto* version = new QLabel(this);
    version->setObjectName(QStringLiteral("version"));
    auto* important = new QLabel(
        QStringLiteral("IMPORTANT:  If you are running Korvell, please close it before installing."), this);
    important->setWordWrap(true);
    texts->addWidget(note);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(important);
    top->addWidget(icon);
    top->addSpacing(8);
    top->addLayout(texts, 1);
    layout->addLayout(top);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(360);
    OnInitDialog();
}

void CAboutDlg::OnInitDialog() {
    // The labels are found by the object names the constructor gave them, so this must run after
    // they exist; otherwise findChild returns null.
    auto* version = findChild<QLabel*>(QStringLiteral("version"));
    version->setFont(ToQFont(ZFont::Courier12()));
    setWindowTitle(QStringLiteral("Korvell"));
    findChild<QLabel*>(QStringLiteral("note"))->setText(QStringLiteral("Korvell"));
    version->setText(QString());
}

// ---- main window -------------------------------------------------------------------------------

CSetupMain::CSetupMain(SetupEnv& env, const Payload& payload)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint), state_{env, payload, {}} {
    setObjectName(QStringLiteral("setupMain"));
    // Tells Qt to skip clearing the background, because paintEvent's bands cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    about_ = new QAction(QStringLiteral("&About SETUP..."), this);
    addAction(about_);
    QObject::connect(about_, &QAction::triggered, this, [this] { OnAbout(); });
    OnInitDialog();
}

CSetupMain::~CSetupMain() {
    // The wizard and its pages use the state; they go first (a page going out of use may still
    // store its folder).
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
    // The wizard was one of the deleted children. Clearing the pointer stops any later call from
    // touching it.
    wizard_ = nullptr;
}

void CSetupMain::OnInitDialog() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        // The same inset is used on all four sides and taken from the width only. A 1920-wide
        // desktop loses 192 px on each side.
        const int inset = desk.width() / 10;
        setGeometry(desk.adjusted(inset, inset, -inset, -inset));
    }
    setWindowIcon(SetupIcon());
    setWindowTitle(QStringLiteral("Korvell Installation"));
    wizard_ = new CWizardDlg(*this, state_);
    wizard_->OnInitDialog();
    CentreWizard();
    wizard_->show();
}

void CSetupMain::CentreWizard() {
    if (!wizard_) return;
    // The wizard is a child window, so it is centred in this window's own coordinates.
    wizard_->move((width() - wizard_->width()) / 2, (height() - wizard_->height()) / 2);
    // The focus goes to the wizard: where it was in it, else to its first control.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !wizard_->isAncestorOf(focus)) {
        if (QWidget* first = FirstFocusable(wizard_)) first->setFocus(Qt::OtherFocusReason);
    }
}

void CSetupMain::OnCancel() {
    // While files are being copied, Cancel and Close are dropped without a question.
    if (wizard_ && wizard_->IsBusy()) return;
    if (wizard_ && wizard_->CurrentPage()) {
        if (!wizard_->IsCompleted()) {
            const MsgAnswer answer = state_.env.MessageBox(
                "Are you sure you want to cancel the installation of the software?",
                "Confirm Cancel", MsgIcon::Question, MsgButtons::YesNo);
            if (answer != MsgAnswer::Yes) return;
            wizard_->hide();
            // deleteLater waits until control is back in the event loop, because this call may
            // come from inside the wizard's own button handler.
            wizard_->deleteLater();
            wizard_ = nullptr;
            // As a close request posted to the window: it ends the program when it arrives.
            QMetaObject::invokeMethod(this, [this] { OnCancel(); }, Qt::QueuedConnection);
            return;
        }
        // After completion, Close starts the main program with its working folder set to the
        // destination, without a question. If the payload has no main program, the window just
        // closes. StartProgram's result is not checked.
        if (const PayloadEntry* main = state_.payload.MainProgram()) {
            const ZString program = ZOS::Host().JoinPath(ZString(state_.destination), ZString(main->name));
            state_.env.StartProgram(program, {}, state_.destination);
        }
    }
    done(QDialog::Rejected);
}

void CSetupMain::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CSetupMain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect c = rect();
    const int top = c.top();
    const int h = c.height();
    for (int k = 0; k < kBands; ++k) {
        // Band edges come from integer division, so the bands tile the height without gaps. For h
        // 500, band 0 covers rows 0–2 and band 1 covers rows 3–5.
        const int y0 = top + h * k / kBands;
        const int y1 = top + h * (k + 1) / kBands;
        p.fillRect(QRect(c.left(), y0, c.width(), y1 - y0), QColor(0, 255 - (255 * k / kBands), 0));
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif, QFont::PreferQuality);
    font.setBold(true);
    font.setItalic(true);
    // The title scales with the window width, so a 1120-px window gives 80 px. The floor of 1
    // avoids a zero pixel size on an empty window.
    font.setPixelSize(std::max(1, c.width() / 14));
    p.setFont(font);
    const QString product = QString::fromUtf8(kProductName);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    DrawShadowedText(p, QRect(20, 10, c.width(), c.height()), flags, product, 7);
    // The maker's name sits at the bottom right. The trailing space keeps its last letter off the
    // edge.
    DrawShadowedText(p, c, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                     QString::fromUtf8(kMakerName) + QLatin1Char(' '), 7);
}

void CSetupMain::resizeEvent(QResizeEvent* event) {
    // The painted title depends on the width, so the whole window is repainted.
    update();
    QDialog::resizeEvent(event);
    // Keeps the wizard in the middle after the window's size has changed.
    CentreWizard();
}

void CSetupMain::closeEvent(QCloseEvent* event) {
    // The window is not closed here. OnCancel decides, and it ends the dialog with done() only
    // when the cancel goes ahead.
    event->ignore();
    OnCancel();
}

void CSetupMain::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // The menu reuses the action the constructor added to the window, so its text and its slot are
    // the same.
    menu.addAction(about_);
    menu.exec(event->globalPos());
}

}  // namespace setup

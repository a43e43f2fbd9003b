#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QXmlStreamReader>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/base/app_icon.h"
#include "platform/base/testing/desktop_validator.h"
#include "platform/qt/app_icon.h"
#include "platform/qt/tests/qt_app.h"
#include "pm/pmutil/testing/pmutil_testing.h"
#include "pm/pmutil/zexcept.h"
#include "setup/install.h"
#include "setup/qt/message_box.h"
#include "setup/qt/qt_setup_env.h"
#include "setup/qt/setup_main.h"
#include "setup/testing/fake_setup_env.h"

namespace {

namespace fs = std::filesystem;
using pmutil_testing::ModeOf;
using pmutil_testing::ReadAll;
using setup::MsgAnswer;

// The installer's window on the offscreen screen, with a fake environment over a temporary tree.
class WizardTest : public ko::testing::QtTest {
protected:
    WizardTest() {
        env_.folders = XdgDirs{(root_ / "home/.local/share").string(), (root_ / "home/.config").string(),
                               (root_ / "usr/share").string(), (root_ / "etc/xdg").string()};
        env_.current = root_.string();
    }
    ~WizardTest() override { Settle(); }

    void Open(const setup::Payload& payload) {
        main_ = std::make_unique<setup::CSetupMain>(env_, payload);
        main_->show();
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
    }
    void Open() { Open(test_.payload); }
    // Lets deferred deletions and posted calls run.
    static void Settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    setup::CWizardDlg* Wizard() const { return main_->Wizard(); }
    int Page() const { return Wizard()->CurrentPage()->Id(); }
    template <class T>
    T* In(const char* name) const {
        return Wizard()->CurrentPage()->findChild<T*>(QString::fromUtf8(name));
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
        Settle();
    }
    // Through the first three pages to the installation into `destination`.
    void InstallInto(const std::string& destination) {
        Wizard()->NextButton()->click();
        In<QCheckBox>("accept")->click();
        Wizard()->NextButton()->click();
        Settle();
        In<QLineEdit>("destination")->setText(setup::FromPath(destination));
        Wizard()->NextButton()->click();
        Settle();
    }
    QString Text(const char* name) const { return In<QLabel>(name)->text(); }

    pmutil_testing::TempFolder temp_;
    const fs::path root_ = temp_.Path();
    setup_testing::FakeSetupEnv env_;
    setup_testing::TestPayload test_;
    std::unique_ptr<setup::CSetupMain> main_;
};

TEST_F(WizardTest, TheMainWindowCoversTheDesktopInsetByATenthWithTheGradient) {
    Open();
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    const int inset = desk.width() / 10;
    EXPECT_EQ(main_->geometry(), desk.adjusted(inset, inset, -inset, -inset));
    EXPECT_EQ(main_->windowTitle(), "Korvell Installation");
    // Ko's own icon, at the theme's sizes.
    EXPECT_EQ(main_->windowIcon().availableSizes().size(), std::size(ko::kAppIconSizes));
    EXPECT_EQ(main_->windowIcon().pixmap(48, 48).toImage().pixelColor(24, 3), ko::AppIconImage(48).pixelColor(24, 3));
    const QImage image = main_->grab().toImage();
    const int h = image.height();
    for (int k = 0; k < 160; ++k) {
        const int y0 = h * k / 160;
        const int y1 = h * (k + 1) / 160;
        if (y1 <= y0) continue;
        EXPECT_EQ(image.pixelColor(2, y0), QColor(0, 255 - 255 * k / 160, 0)) << "band " << k;
        EXPECT_EQ(image.pixelColor(2, y1 - 1), QColor(0, 255 - 255 * k / 160, 0)) << "band " << k;
    }
    // The wizard sits in the middle.
    const QRect w = Wizard()->geometry();
    EXPECT_LE(std::abs(w.center().x() - main_->width() / 2), 1);
    EXPECT_LE(std::abs(w.center().y() - main_->height() / 2), 1);
}

// The licence is wrapped by hand in its file; the page shows each paragraph as one line that it
// wraps to its own width, so no line ends ragged. Blank lines and indented lines stay.
TEST_F(WizardTest, TheLicenceShowsItsParagraphsWrappedOnce) {
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"TITLE\n\nA paragraph wrapped\nby hand in\nthe file.\n\nAnother.\n",
         "TITLE\n\nA paragraph wrapped by hand in the file.\n\nAnother.\n"},
        {"Line ends\r\nof Windows\r\n\r\nstay paragraphs.\r\n",
         "Line ends of Windows\n\nstay paragraphs.\n"},
        {"A list:\n  - one\n  - two\nafter it.", "A list:\n  - one\n  - two\nafter it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        main_.reset();
        test_.license = c.stored;
        test_.Rebuild();
        Open();
        Wizard()->NextButton()->click();
        Settle();
        ASSERT_EQ(Page(), 20);
        auto* license = In<QPlainTextEdit>("license");
        EXPECT_EQ(license->toPlainText().toStdString(), c.shown);
        EXPECT_EQ(license->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }
}

TEST_F(WizardTest, NextFollowsTheAcceptanceBoxAndTheDefaultButtonFollowsNext) {
    Open();
    EXPECT_EQ(Page(), 10);
    EXPECT_FALSE(Wizard()->BackButton()->isEnabled());
    EXPECT_TRUE(Wizard()->NextButton()->isEnabled());
    EXPECT_TRUE(Wizard()->NextButton()->isDefault());
    EXPECT_EQ(Wizard()->NextButton()->text(), "&Next >>");
    EXPECT_EQ(Wizard()->BackButton()->text(), "<< &Back");
    Wizard()->NextButton()->click();
    Settle();
    ASSERT_EQ(Page(), 20);
    // The whole licence, the caret at its start, the focus in it.
    auto* license = In<QPlainTextEdit>("license");
    EXPECT_EQ(license->toPlainText().toStdString(), test_.license);
    EXPECT_EQ(license->textCursor().position(), 0);
    EXPECT_EQ(QApplication::focusWidget(), license);
    EXPECT_EQ(In<QGroupBox>("group")->title(), "License Agreement");
    struct Step {
        bool checked;
        bool nextEnabled;
    } steps[] = {{false, false}, {true, true}, {false, false}, {true, true}};
    auto* accept = In<QCheckBox>("accept");
    EXPECT_EQ(accept->text(), "Check here to indicate that you accept the above terms");
    for (const Step& s : steps) {
        if (accept->isChecked() != s.checked) accept->click();
        EXPECT_EQ(Wizard()->NextButton()->isEnabled(), s.nextEnabled);
        EXPECT_EQ(Wizard()->NextButton()->isDefault(), s.nextEnabled);
        EXPECT_EQ(Wizard()->CancelButton()->isDefault(), !s.nextEnabled);
        EXPECT_FALSE(Wizard()->BackButton()->isDefault());
        EXPECT_TRUE(Wizard()->BackButton()->isEnabled());
    }
}

TEST_F(WizardTest, EnterOnEachPage) {
    Open();
    // Page 10: the focus starts on Next, and Enter there is Next.
    EXPECT_EQ(QApplication::focusWidget(), Wizard()->NextButton());
    Key(Qt::Key_Return);
    ASSERT_EQ(Page(), 20);
    // Back with Enter in the page is Next again.
    Wizard()->BackButton()->click();
    Settle();
    ASSERT_EQ(Page(), 10);
    Wizard()->CurrentPage()->setFocus();
    Key(Qt::Key_Return);
    ASSERT_EQ(Page(), 20);
    // Page 20, box clear: Enter in the licence does nothing; with the box checked it goes on.
    In<QPlainTextEdit>("license")->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(Page(), 20);
    In<QCheckBox>("accept")->click();
    In<QCheckBox>("accept")->setFocus();
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(Page(), 30);
    // Page 30: Enter in the folder's edit installs into the folder typed.
    const std::string dest = (root_ / "typed").string();
    auto* edit = In<QLineEdit>("destination");
    edit->setFocus();
    edit->setText(setup::FromPath(dest));
    Key(Qt::Key_Return);
    ASSERT_EQ(Page(), 40);
    EXPECT_TRUE(fs::is_regular_file(fs::path(dest) / "korvell"));
    // Page 40: Enter does nothing; Enter on the frame does nothing either.
    Wizard()->CurrentPage()->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(Page(), 40);
    EXPECT_TRUE(env_.boxes.empty());
    EXPECT_TRUE(main_->isVisible());
}

TEST_F(WizardTest, BackToTheLicenceAndNextShowsTheDefaultFolderAgain) {
    Open();
    Wizard()->NextButton()->click();
    In<QCheckBox>("accept")->click();
    Wizard()->NextButton()->click();
    Settle();
    ASSERT_EQ(Page(), 30);
    const QString defaultFolder = setup::FromPath((root_ / "home/.local/share/Korvell2").string());
    EXPECT_EQ(In<QLineEdit>("destination")->text(), defaultFolder);
    In<QLineEdit>("destination")->setText("/somewhere/else");
    Wizard()->BackButton()->click();
    Settle();
    ASSERT_EQ(Page(), 20);
    EXPECT_EQ(main_->State().destination, "/somewhere/else");
    EXPECT_FALSE(In<QCheckBox>("accept")->isChecked());  // a new page
    EXPECT_FALSE(Wizard()->NextButton()->isEnabled());
    In<QCheckBox>("accept")->click();
    Wizard()->NextButton()->click();
    Settle();
    ASSERT_EQ(Page(), 30);
    EXPECT_EQ(In<QLineEdit>("destination")->text(), defaultFolder);
    // An administrator is offered /opt.
    env_.admin = true;
    Wizard()->BackButton()->click();
    In<QCheckBox>("accept")->click();
    Wizard()->NextButton()->click();
    Settle();
    ASSERT_EQ(Page(), 30);
    EXPECT_EQ(In<QLineEdit>("destination")->text(), "/opt/Korvell2");
}

TEST_F(WizardTest, CancelAndEscapeAsk) {
    Open();
    struct Case {
        const char* what;
        std::function<void()> cancel;
    };
    const Case cases[] = {
        {"Cancel", [this] { Wizard()->CancelButton()->click(); }},
        {"Escape in a page", [this] {
             Wizard()->CurrentPage()->setFocus();
             Key(Qt::Key_Escape);
         }},
        {"Escape on the frame", [this] {
             Wizard()->NextButton()->setFocus();
             Key(Qt::Key_Escape);
         }},
        {"closing the window", [this] { main_->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env_.boxes.clear();
        env_.answers = {MsgAnswer::No};
        c.cancel();
        Settle();
        ASSERT_EQ(env_.boxes.size(), 1u);
        EXPECT_EQ(env_.boxes[0].caption, "Confirm Cancel");
        EXPECT_EQ(env_.boxes[0].text, "Are you sure you want to cancel the installation of the software?");
        EXPECT_EQ(env_.boxes[0].icon, setup::MsgIcon::Question);
        EXPECT_EQ(env_.boxes[0].buttons, setup::MsgButtons::YesNo);
        EXPECT_TRUE(main_->isVisible());
        ASSERT_NE(Wizard(), nullptr);
        EXPECT_EQ(Page(), 10);
    }
    env_.boxes.clear();
    env_.answers = {MsgAnswer::Yes};
    Wizard()->CancelButton()->click();
    Settle();
    EXPECT_EQ(env_.boxes.size(), 1u);
    EXPECT_EQ(Wizard(), nullptr);
    EXPECT_FALSE(main_->isVisible());
    EXPECT_EQ(main_->result(), QDialog::Rejected);
    EXPECT_TRUE(env_.starts.empty());
}

TEST_F(WizardTest, TabCrossesBetweenTheFrameAndThePage) {
    Open();
    Wizard()->NextButton()->click();
    Settle();
    ASSERT_EQ(Page(), 20);
    auto* license = In<QPlainTextEdit>("license");
    auto* accept = In<QCheckBox>("accept");
    struct Move {
        QWidget* from;
        Qt::KeyboardModifiers mods;
        QWidget* to;
    } moves[] = {
        {Wizard()->CancelButton(), Qt::NoModifier, license},     // frame's last -> page's first
        {accept, Qt::NoModifier, Wizard()->BackButton()},        // page's last -> frame's first
        {Wizard()->BackButton(), Qt::ShiftModifier, accept},     // frame's first -> page's last
        {license, Qt::ShiftModifier, Wizard()->CancelButton()},  // page's first -> frame's last
        {license, Qt::NoModifier, accept},
    };
    for (const Move& m : moves) {
        m.from->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), m.from);
        QTest::keyClick(m.from, Qt::Key_Tab, m.mods);
        EXPECT_EQ(QApplication::focusWidget(), m.to)
            << m.from->objectName().toStdString() << " -> "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
}

TEST_F(WizardTest, TheFolderButtonOffersTheChooser) {
    Open();
    Wizard()->NextButton()->click();
    In<QCheckBox>("accept")->click();
    Wizard()->NextButton()->click();
    Settle();
    fs::create_directories(root_ / "exists");
    In<QLineEdit>("destination")->setText(setup::FromPath((root_ / "exists/not/yet").string()));
    env_.chooserStarts.clear();
    env_.chosenFolders = {std::string("/chosen/folder"), std::nullopt};
    auto* browse = In<QPushButton>("browse");
    browse->click();
    EXPECT_EQ(In<QLineEdit>("destination")->text(), "/chosen/folder");
    browse->click();  // cancelled: the text stays
    EXPECT_EQ(In<QLineEdit>("destination")->text(), "/chosen/folder");
    ASSERT_EQ(env_.chooserStarts.size(), 2u);
    EXPECT_EQ(env_.chooserStarts[0], "Choose Destination Directory|" + (root_ / "exists").string());
    EXPECT_EQ(env_.chooserStarts[1], "Choose Destination Directory|/");  // /chosen is not there
}

TEST_F(WizardTest, AnInstallationAndCloseStartingTheProgramInItsFolder) {
    Open();
    const fs::path dest = root_ / "a/b/c";
    InstallInto(dest.string() + "/");
    ASSERT_EQ(Page(), 40);
    EXPECT_TRUE(env_.boxes.empty());
    EXPECT_EQ(In<QGroupBox>("group")->title(), "Installing Korvell...");
    EXPECT_EQ(Text("major"),
              "Installation is complete.  To start Korvell, click the Windows Start button at the "
              "lower left of your screen, click on the Programs folder, and select Korvell.");
    EXPECT_EQ(Text("minor"), "Press CLOSE to exit");
    EXPECT_FALSE(In<QProgressBar>("progress")->isVisible());
    EXPECT_EQ(Wizard()->CancelButton()->text(), "Close");
    EXPECT_TRUE(Wizard()->IsCompleted());
    EXPECT_FALSE(Wizard()->BackButton()->isEnabled());
    EXPECT_FALSE(Wizard()->NextButton()->isEnabled());
    EXPECT_TRUE(Wizard()->CancelButton()->isDefault());
    for (size_t i = 0; i < test_.names.size(); ++i) {
        EXPECT_EQ(ReadAll(dest / test_.names[i]), test_.contents[i]);
        EXPECT_EQ(ModeOf(dest / test_.names[i]) & 0111, test_.executable[i] ? 0111u : 0u);
    }
    // Close starts the main program in the folder, without a question, and ends the installer.
    Wizard()->CancelButton()->click();
    Settle();
    EXPECT_TRUE(env_.boxes.empty());
    ASSERT_EQ(env_.starts.size(), 1u);
    EXPECT_EQ(env_.starts[0].program, (dest / "korvell").string());
    EXPECT_TRUE(env_.starts[0].arguments.empty());
    EXPECT_EQ(env_.starts[0].folder, dest.string());
    EXPECT_FALSE(main_->isVisible());
}

TEST_F(WizardTest, TheRealStarterRunsTheInstalledProgramInItsFolder) {
    Open();
    const fs::path dest = root_ / "My Programs/Korvell2";
    InstallInto(dest.string());
    ASSERT_TRUE(Wizard()->IsCompleted());
    setup::QtSetupEnv real;
    ASSERT_TRUE(real.StartProgram(main_->State().destination + "/korvell", {}, main_->State().destination));
    const fs::path started = dest / "started.txt";
    for (int i = 0; i < 200 && ReadAll(started).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(ReadAll(started), dest.string() + "\n");
}

TEST_F(WizardTest, AnInvalidFolderKeepsTheWizardUncompleted) {
    Open();
    std::ofstream(root_ / "plain") << "x";
    InstallInto((root_ / "plain").string());
    ASSERT_EQ(Page(), 40);
    ASSERT_EQ(env_.Captions(), std::vector<std::string>{"Invalid Directory"});
    EXPECT_EQ(Text("major"), "Creating Directories...");
    EXPECT_EQ(Wizard()->CancelButton()->text(), "Cancel");
    EXPECT_FALSE(Wizard()->IsCompleted());
    env_.answers = {MsgAnswer::No};
    Wizard()->CancelButton()->click();
    EXPECT_EQ(env_.Captions(), (std::vector<std::string>{"Invalid Directory", "Confirm Cancel"}));
    EXPECT_TRUE(env_.starts.empty());
}

TEST_F(WizardTest, NothingInterruptsTheInstallation) {
    Open();
    int checked = 0;
    env_.onSleep = [&] {
        if (checked++ != 5) return;
        // In the middle of the files: Cancel, Close, Back and Next are refused.
        EXPECT_TRUE(Wizard()->IsBusy());
        EXPECT_FALSE(Wizard()->BackButton()->isEnabled());
        EXPECT_FALSE(Wizard()->NextButton()->isEnabled());
        EXPECT_FALSE(Wizard()->CancelButton()->isEnabled());  // shown as taking nothing
        main_->OnCancel();
        main_->close();
        Wizard()->OnBack();
        Wizard()->OnNext();
        EXPECT_TRUE(env_.boxes.empty());
        EXPECT_EQ(Page(), 40);
    };
    InstallInto((root_ / "busy").string());
    EXPECT_GT(checked, 5);
    EXPECT_FALSE(Wizard()->IsBusy());
    EXPECT_TRUE(Wizard()->IsCompleted());
    EXPECT_TRUE(main_->isVisible());
    EXPECT_TRUE(Wizard()->CancelButton()->isEnabled());
}

// A click and a key as the window system gives them: queued, and delivered whenever the program
// next takes its events.
void QueueClick(QWidget* window, QWidget* target) {
    using Async = QWindowSystemInterface::AsynchronousDelivery;
    const QPointF at = target->mapTo(window, target->rect().center());
    const QPointF global = window->mapToGlobal(at);
    QWindowSystemInterface::handleMouseEvent<Async>(window->windowHandle(), at, global, Qt::LeftButton,
                                                    Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Async>(window->windowHandle(), at, global, Qt::NoButton,
                                                    Qt::LeftButton, QEvent::MouseButtonRelease);
}
void QueueKey(QWidget* window, int key) {
    using Async = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleKeyEvent<Async>(window->windowHandle(), QEvent::KeyPress, key, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent<Async>(window->windowHandle(), QEvent::KeyRelease, key, Qt::NoModifier);
}

// Input made while the files are copied is dropped: it neither cancels the installation nor
// reaches the finished page, where Cancel has become Close; Close starts the program only when
// it is pressed on the completed page.
TEST_F(WizardTest, InputWhileCopyingIsDropped) {
    struct Case {
        const char* what;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"a click on Cancel", [this] { QueueClick(main_.get(), Wizard()->CancelButton()); }},
        {"Escape", [this] { QueueKey(main_.get(), Qt::Key_Escape); }},
        {"Enter", [this] { QueueKey(main_.get(), Qt::Key_Return); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env_ = setup_testing::FakeSetupEnv();
        env_.folders = XdgDirs{(root_ / "home/.local/share").string(), (root_ / "home/.config").string(),
                               (root_ / "usr/share").string(), (root_ / "etc/xdg").string()};
        Open();
        setup::QtSetupEnv real;
        int sleeps = 0;
        env_.onSleep = [&] {
            if (++sleeps == 40) {
                ASSERT_TRUE(Wizard()->IsBusy());
                c.input();
            }
            if (sleeps >= 40) real.Sleep(0.002);  // the pauses as the program takes them
        };
        InstallInto((root_ / "dest").string());
        Settle();
        EXPECT_GT(sleeps, 40);
        ASSERT_NE(Wizard(), nullptr);
        EXPECT_TRUE(main_->isVisible());
        EXPECT_EQ(Page(), 40);
        EXPECT_TRUE(Wizard()->IsCompleted());
        EXPECT_EQ(Text("minor"), "Press CLOSE to exit");
        EXPECT_TRUE(env_.boxes.empty());
        EXPECT_TRUE(env_.starts.empty());
        // The same click on the completed page is the Close that starts the program.
        QueueClick(main_.get(), Wizard()->CancelButton());
        Settle();
        ASSERT_EQ(env_.starts.size(), 1u);
        EXPECT_EQ(env_.starts[0].program, (root_ / "dest/korvell").string());
        EXPECT_FALSE(main_->isVisible());
        main_.reset();
        Settle();
    }
}

TEST_F(WizardTest, TheAboutBox) {
    Open();
    EXPECT_EQ(main_->AboutAction()->text(), "&About SETUP...");
    QString title, note, version, font;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        note = box->findChild<QLabel*>("note")->text();
        auto* v = box->findChild<QLabel*>("version");
        version = v->text();
        font = v->font().family();
        static_cast<QDialog*>(box)->accept();
    });
    main_->AboutAction()->trigger();
    EXPECT_EQ(title, "Korvell");
    EXPECT_EQ(note, "Korvell");
    EXPECT_EQ(version, "");
    EXPECT_EQ(font, "Courier");
}

// The payload the build made: every file as its source, the menu files readable.
TEST_F(WizardTest, TheBuiltInPayloadInstallsKo) {
    const setup::Payload& payload = setup::BuiltInPayload();
    ASSERT_EQ(payload.count, 17u);
    ASSERT_STREQ(payload.MainProgram()->name, "Ko");
    Open(payload);
    const fs::path dest = root_ / "Korvell2";
    InstallInto(dest.string());
    ASSERT_TRUE(Wizard()->IsCompleted()) << (env_.boxes.empty() ? "" : env_.boxes[0].text);
    std::istringstream sources(ReadAll(SETUP_PAYLOAD_SOURCES));
    std::string line;
    int files = 0;
    int icons = 0;
    while (std::getline(sources, line)) {
        const size_t a = line.find('|');
        const size_t b = line.find('|', a + 1);
        const std::string name = line.substr(0, a);
        const std::string kind = line.substr(a + 1, b - a - 1);
        const std::string source = line.substr(b + 1);
        if (kind == "text") {
            EXPECT_EQ(std::string(payload.License()), ReadAll(source));
            continue;
        }
        SCOPED_TRACE(name);
        if (kind == "icon") {
            // The icon in the desktop's theme, as the build drew it: each picture of its size.
            ++icons;
            const size_t slash = name.find('/');
            const fs::path installed = root_ / "home/.local/share/icons/hicolor" /
                                       name.substr(0, slash) / "apps" / name.substr(slash + 1);
            EXPECT_TRUE(ReadAll(installed) == ReadAll(source));
            if (name.rfind("scalable/", 0) == 0) {
                EXPECT_EQ(ReadAll(installed), ko::AppIconSvg());
            } else {
                const int size = std::stoi(name);
                EXPECT_EQ(QImage(QString::fromStdString(installed.string())).size(), QSize(size, size));
            }
            continue;
        }
        ++files;
        EXPECT_TRUE(ReadAll(dest / name) == ReadAll(source));
        EXPECT_EQ(ModeOf(dest / name), kind == "exec" ? 0755u : 0644u);
    }
    EXPECT_EQ(files, 17);
    EXPECT_EQ(icons, 1 + static_cast<int>(std::size(ko::kAppIconSizes)));
    // The menu file is well-formed XML naming the submenu; the entry starts Ko from the folder.
    QFile menu(QString::fromStdString((root_ / "home/.config/menus/applications-merged/korvell-2.menu").string()));
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&menu);
    QStringList names;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Name")) {
            names << xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(names, (QStringList{"Applications", "Korvell 2"}));
    const std::string entry = ReadAll(root_ / "home/.local/share/applications/korvell-2/korvell.desktop");
    EXPECT_NE(entry.find("\nExec=" + (dest / "Ko").string() + "\n"), std::string::npos);
    EXPECT_NE(entry.find("\nName=Korvell\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=korvell\n"), std::string::npos);
    Wizard()->CancelButton()->click();
    ASSERT_EQ(env_.starts.size(), 1u);
    EXPECT_EQ(env_.starts[0].program, (dest / "Ko").string());
}

// The desktop entries of a data folder as a menu reads them: file, and each key's value.
struct MenuEntry {
    fs::path file;
    std::map<std::string, std::string> keys;
};
std::vector<MenuEntry> DesktopEntries(const fs::path& data) {
    std::vector<MenuEntry> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(data / "applications", ec)) {
        if (e.path().extension() != ".desktop") continue;
        MenuEntry entry{e.path(), {}};
        std::istringstream lines(ReadAll(e.path()));
        std::string line;
        while (std::getline(lines, line)) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) entry.keys[line.substr(0, eq)] = line.substr(eq + 1);
        }
        out.push_back(entry);
    }
    return out;
}

// Starts Ko with the temporary tree as the user's folders, waits until it has registered the
// show type for itself, and ends it.
void StartKoOnce(const fs::path& program, const fs::path& root) {
    QProcess ko;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", QString::fromStdString((root / "home").string()));
    environment.insert("XDG_DATA_HOME", QString::fromStdString((root / "home/.local/share").string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "home/.config").string()));
    // Its undo files in the home's cache folder too.
    for (const char* name : {"XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) environment.remove(name);
    ko.setProcessEnvironment(environment);
    ko.setWorkingDirectory(QString::fromStdString(root.string()));
    ko.start(QString::fromStdString(program.string()), {"new"});
    ASSERT_TRUE(ko.waitForStarted(10000));
    const fs::path entry = root / "home/.local/share/applications/ko.desktop";
    const std::string exec = "Exec=" + program.string() + " %f\n";
    for (int i = 0; i < 1200 && ReadAll(entry).find(exec) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_NE(ReadAll(entry).find(exec), std::string::npos) << ReadAll(entry);
    // The databases that Ko compiles for the show type, its icon included, where the desktop's
    // compilers are installed.
    const fs::path data = root / "home/.local/share";
    const bool compilers = !QStandardPaths::findExecutable("update-mime-database").isEmpty() &&
                           !QStandardPaths::findExecutable("update-desktop-database").isEmpty();
    for (int i = 0; compilers && i < 1200 &&
                    (ReadAll(data / "mime/icons").find("application/x-korvell-show:") == std::string::npos ||
                     ReadAll(data / "applications/mimeinfo.cache").find("application/x-korvell-show=") ==
                         std::string::npos);
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ko.kill();
    ko.waitForFinished(10000);
    // A compiler Ko started goes on after Ko's end: wait until no process works in the tree.
    for (int i = 0; i < 1200 && QProcess::execute("pgrep", {"-f", "--", QString::fromStdString(root.string())}) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

// Every file and folder below `root`, by its path from there.
std::vector<std::string> Tree(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        out.push_back(fs::relative(it->path(), root).string() + (it->is_directory() ? "/" : ""));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The shell commands of a section of the README: its "sh" blocks from the heading to the next
// heading, their list indentation taken off.
std::string ReadmeCommands(const std::string& heading) {
    std::istringstream lines(ReadAll(SETUP_README));
    std::string line, out;
    bool inSection = false, inBlock = false;
    size_t indent = 0;
    while (std::getline(lines, line)) {
        if (!inSection) {
            inSection = line == heading;
            continue;
        }
        if (!inBlock && line.rfind("#", 0) == 0) break;
        const size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, 3, "```") == 0) {
            inBlock = !inBlock && line.compare(start, 5, "```sh") == 0;
            indent = start;
            continue;
        }
        if (inBlock) out += (line.size() >= indent ? line.substr(indent) : std::string()) + "\n";
    }
    return out;
}

// After the installation and the first start of Ko, in either order, the applications menu
// shows one "Korvell" (the installer's, in its submenu) and shows open with the Ko that started;
// the desktop's checker accepts every file written.
TEST_F(WizardTest, OneKorvellInTheMenuInEitherOrder) {
    const setup::Payload& payload = setup::BuiltInPayload();
    std::istringstream sources(ReadAll(SETUP_PAYLOAD_SOURCES));
    std::string line;
    fs::path built;
    while (std::getline(sources, line)) {
        if (line.rfind("Ko|exec|", 0) == 0) built = line.substr(8);
    }
    ASSERT_FALSE(built.empty());
    for (bool installFirst : {true, false}) {
        SCOPED_TRACE(installFirst ? "install, then start" : "start, then install");
        std::error_code ignored;
        fs::remove_all(root_ / "home", ignored);
        fs::create_directories(root_ / "home");
        const fs::path dest = root_ / "home/.local/share/Korvell2";
        if (!installFirst) StartKoOnce(built, root_);
        env_ = setup_testing::FakeSetupEnv();
        env_.folders = XdgDirs{(root_ / "home/.local/share").string(), (root_ / "home/.config").string(),
                               (root_ / "usr/share").string(), (root_ / "etc/xdg").string(),
                               (root_ / "home").string()};
        Open(payload);
        InstallInto(dest.string());
        ASSERT_TRUE(Wizard()->IsCompleted());
        main_.reset();
        Settle();
        const fs::path started = installFirst ? dest / "Ko" : built;
        if (installFirst) StartKoOnce(started, root_);

        int shown = 0;
        int handlers = 0;
        for (const MenuEntry& e : DesktopEntries(root_ / "home/.local/share")) {
            SCOPED_TRACE(e.file.string());
            if (e.keys.count("NoDisplay") == 0 || e.keys.at("NoDisplay") != "true") {
                ++shown;
                EXPECT_EQ(e.file, root_ / "home/.local/share/applications/korvell-2/korvell.desktop");
                EXPECT_EQ(e.keys.at("Name"), "Korvell");
                EXPECT_EQ(e.keys.at("Exec"), (dest / "Ko").string());
            }
            if (e.keys.count("MimeType") && e.keys.at("MimeType").find("application/x-korvell-show;") != std::string::npos) {
                ++handlers;
                EXPECT_EQ(e.keys.at("Exec"), started.string() + " %f");
            }
            if (auto said = ko::testing::ValidateDesktopFile(e.file.string())) {
                EXPECT_EQ(*said, "");
            }
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(handlers, 1);
        // The submenu holds the installer's entry by its id; no category puts it elsewhere.
        const std::string menu = ReadAll(root_ / "home/.config/menus/applications-merged/korvell-2.menu");
        EXPECT_NE(menu.find("<Include>\n      <Filename>korvell-2-korvell.desktop</Filename>\n    </Include>"),
                  std::string::npos)
            << menu;
        const fs::path directory = root_ / "home/.local/share/desktop-directories/korvell-2.directory";
        if (auto said = ko::testing::ValidateDesktopFile(directory.string())) {
            EXPECT_EQ(*said, "");
        }
        EXPECT_TRUE(fs::is_regular_file(root_ / "home/.local/share/mime/packages/ko-show.xml"));
    }
}

// Runs shell commands with `home` as the home folder and no XDG folder set; they succeed and
// say nothing.
void RunShell(const std::string& commands, const fs::path& home, const fs::path& current) {
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(home.string()));
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
        environment.remove(name);
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(QString::fromStdString(current.string()));
    shell.start("/bin/sh", {"-c", QString::fromStdString(commands)});
    ASSERT_TRUE(shell.waitForFinished(60000));
    const std::string errors = shell.readAllStandardError().toStdString();
    EXPECT_EQ(shell.exitCode(), 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(shell.readAllStandardOutput().toStdString(), "");
}

// The README's removal, followed to the letter after an installation and a start of Ko, leaves
// the home as it was before, but for the desktop's base folders, which stay whoever made them:
// a home that had nothing of the desktop's (also one where Ko never started, whose removal says
// nothing either), one that held the base folders empty, one whose desktop has its own entries,
// types and icons (which stay, with their compiled databases), and the home of a user who
// started Ko after an installation as root, whose removal by root leaves the system's folders as
// they were. A destination typed as the home folder (the user's, or root's) keeps all that is
// not setup's.
TEST_F(WizardTest, TheReadmesRemovalTakesOnlyWhatIsOurs) {
    for (const char* program : {"update-mime-database", "update-desktop-database"}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_SKIP() << program << " is not installed (scripts/install-deps.sh installs it)";
    }
    const std::string removal = ReadmeCommands("### Removing Ko");
    ASSERT_NE(removal.find("rm -rf ~/.local/share/Korvell2\n"), std::string::npos) << removal;
    // Root's removal, with the test's system folders in place of the defaults.
    std::string rootRemoval = ReadmeCommands("### Removing Ko after an installation as root");
    const std::pair<std::string, fs::path> systemFolders[] = {
        {"/opt/Korvell2", root_ / "opt/Korvell2"},
        {"/usr/local/share", root_ / "usr/share"},
        {"/etc/xdg", root_ / "etc/xdg"},
    };
    for (const auto& [named, used] : systemFolders) {
        ASSERT_NE(rootRemoval.find(named), std::string::npos) << rootRemoval;
        for (size_t at = 0; (at = rootRemoval.find(named, at)) != std::string::npos; at += used.string().size())
            rootRemoval.replace(at, named.size(), used.string());
    }
    const std::string byName = ReadmeCommands("### Removing Ko from a folder that holds other files");
    ASSERT_NE(byName.find("(cd ~ && rm -f "), std::string::npos) << byName;
    const fs::path home = root_ / "home";
    const fs::path data = home / ".local/share";
    const char* const bases[] = {".cache/", ".config/", ".local/", ".local/share/", ".local/state/"};
    enum Home { kBare, kEmptyBases, kDesktopOfItsOwn };
    struct Case {
        const char* what;
        Home before;
        bool asRoot;
        bool intoHome = false;  // the destination typed as `~`
        bool koStarted = true;
    } cases[] = {
        {"a bare home", kBare, false},
        {"a bare home where Ko never started", kBare, false, false, false},
        {"a home with the base folders, empty", kEmptyBases, false},
        {"a home with a desktop of its own", kDesktopOfItsOwn, false},
        {"a user who started Ko after an installation as root", kBare, true},
        {"an installation into the user's home folder", kBare, false, true},
        {"an installation as root into root's home folder", kBare, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        for (const char* folder : {"home", "roothome", "opt", "usr", "etc"}) fs::remove_all(root_ / folder, ignored);
        fs::create_directories(home);
        fs::create_directories(root_ / "roothome");
        // The system's base folders, and the folder above its destination.
        for (const char* folder : {"opt", "usr/share", "etc/xdg"}) fs::create_directories(root_ / folder);
        std::ofstream(home / ".profile") << "PATH=$HOME/bin:$PATH\n";
        std::ofstream(root_ / "roothome/.profile") << "umask 022\n";
        if (c.before == kEmptyBases) {
            for (const char* base : bases) fs::create_directories(home / base);
        }
        if (c.before == kDesktopOfItsOwn) {
            fs::create_directories(data / "applications");
            fs::create_directories(data / "mime/packages");
            fs::create_directories(data / "icons/hicolor/48x48/apps");
            fs::create_directories(home / ".config/menus/applications-merged");
            std::ofstream(data / "applications/other.desktop")
                << "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\nMimeType=text/x-other;\n";
            std::ofstream(data / "mime/packages/other.xml")
                << "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                   "  <mime-type type=\"text/x-other\"><glob pattern=\"*.other\"/></mime-type>\n</mime-info>\n";
            std::ofstream(data / "icons/hicolor/48x48/apps/other.png") << "png";
            std::ofstream(home / ".config/menus/applications-merged/other.menu") << "<Menu/>\n";
            ASSERT_EQ(QProcess::execute("update-mime-database", {QString::fromStdString((data / "mime").string())}), 0);
            ASSERT_EQ(QProcess::execute("update-desktop-database",
                                        {QString::fromStdString((data / "applications").string())}),
                      0);
        }
        const std::vector<std::string> before = Tree(home);
        const std::vector<std::string> systemBefore = Tree(root_ / "usr");
        const std::vector<std::string> rootHomeBefore = Tree(root_ / "roothome");
        std::map<std::string, std::string> kept;  // what the user wrote, byte for byte
        for (const std::string& path : before) {
            if (path.back() != '/' && path.rfind(".local/share/mime/", 0) != 0 && path.find("mimeinfo.cache") == std::string::npos)
                kept[path] = ReadAll(home / path);
        }

        env_ = setup_testing::FakeSetupEnv();
        env_.folders = XdgDirs{data.string(), (home / ".config").string(), (root_ / "usr/share").string(),
                               (root_ / "etc/xdg").string(), home.string()};
        env_.admin = c.asRoot;
        const fs::path owner = c.asRoot ? root_ / "roothome" : home;
        const fs::path dest = c.intoHome ? owner : c.asRoot ? root_ / "opt/Korvell2" : data / "Korvell2";
        Open(setup::BuiltInPayload());
        InstallInto(dest.string());
        ASSERT_TRUE(Wizard()->IsCompleted());
        main_.reset();
        Settle();
        if (c.koStarted) {
            StartKoOnce(dest / "Ko", root_);
            ASSERT_TRUE(fs::is_regular_file(data / "icons/hicolor/48x48/mimetypes/application-x-korvell-show.png"));
        }
        // A setup stopped while it wrote the menu entry leaves its temporary file beside it.
        const fs::path applications = (c.asRoot ? root_ / "usr/share" : data) / "applications";
        ASSERT_TRUE(fs::is_directory(applications / "korvell-2"));
        std::ofstream(applications / "korvell-2/.korvell-setup-korvell.desktop-Ab12Cd") << "[Desktop";
        std::ofstream(dest / ".korvell-setup-0f1e2d3c-Ab12Cd") << "#!";  // and one beside Ko's files
        // The base folders there now stay, made by setup or Ko or there before.
        std::vector<std::string> expected = before;
        for (const char* base : bases) {
            if (fs::is_directory(home / base) && std::find(before.begin(), before.end(), base) == before.end())
                expected.push_back(base);
        }
        std::sort(expected.begin(), expected.end());

        if (c.asRoot) RunShell(rootRemoval, root_ / "roothome", root_);
        if (c.intoHome) RunShell(byName, owner, root_);
        RunShell(removal, home, root_);

        EXPECT_EQ(Tree(home), expected);
        for (const auto& [path, content] : kept) EXPECT_EQ(ReadAll(home / path), content) << path;
        EXPECT_EQ(Tree(root_ / "usr"), systemBefore);
        EXPECT_EQ(Tree(root_ / "roothome"), rootHomeBefore);
        EXPECT_EQ(Tree(root_ / "etc"), (std::vector<std::string>{"xdg/"}));
        EXPECT_EQ(Tree(root_ / "opt"), std::vector<std::string>{});
        if (c.before == kDesktopOfItsOwn) {
            // The other types are still known; the show type is not.
            const std::string types = ReadAll(data / "mime/globs2");
            EXPECT_NE(types.find("text/x-other"), std::string::npos);
            EXPECT_EQ(types.find("x-korvell-show"), std::string::npos);
            EXPECT_EQ(ReadAll(data / "applications/mimeinfo.cache").find("ko.desktop"), std::string::npos);
        }
    }
}

// The program itself starts (its command line changes nothing), writes its run's log line to the
// user's state folder and waits in its window; it is ended here.
TEST_F(WizardTest, TheProgramStartsAndLogsItsRun) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_STATE_HOME", QString::fromStdString((root_ / "state").string()));
    program.setProcessEnvironment(environment);
    program.start(SETUP_PROGRAM, {"/448"});
    ASSERT_TRUE(program.waitForStarted(10000));
    const fs::path log = root_ / "state/korvell2/setup.log";
    for (int i = 0; i < 400 && ReadAll(log).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(std::regex_match(ReadAll(log), std::regex(R"(\d{3}   \|\d{4}\|\d{6}\.\d{3}\|        \|0\|-{45}\n)")))
        << ReadAll(log);
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(10000);
}

// The program lives through a write past its file-size limit from its start, with the limit's
// signal at its default action as a shell leaves it: its run's log line, written to a log that
// the line takes past the limit, stops at the limit, and the program waits in its window.
TEST_F(WizardTest, TheProgramLivesThroughAWritePastTheFileSizeLimit) {
    constexpr rlim_t kLimit = 65536;
    const fs::path log = root_ / "state/korvell2/setup.log";
    fs::create_directories(log.parent_path());
    std::ofstream(log) << std::string(kLimit - 10, '-');
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_STATE_HOME", QString::fromStdString((root_ / "state").string()));
    program.setProcessEnvironment(environment);
    program.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = kLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start(SETUP_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    for (int i = 0; i < 400 && fs::file_size(log) < kLimit; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(fs::file_size(log), kLimit);
    program.waitForFinished(300);  // the signal would end it at once
    EXPECT_EQ(program.state(), QProcess::Running) << "exit status " << program.exitStatus();
    program.kill();
    program.waitForFinished(10000);
}

// The error boxes show each row of the report on one line, whatever font the box has: the
// report of a full disk and of a damaged installer, on a screen of 800 by 600 (the offscreen
// screen's size) and wider; the box fits its screen. The question box answers as its buttons say.
TEST_F(WizardTest, TheErrorBoxesKeepTheReportsRowsWhole) {
    ZCommonEx full(&ZErrCode::DiskFull, "write", 28, "No space left on device", "pm/x.cpp", 12,
                   "Could not write <" + (root_ / "Korvell2/libplayer-axinterop.so").string() + ">");
    ZCommonEx damaged(&ZErrCode::Unexpected, "ZCheckBlock", -1,
                      "The stream expands to 12 bytes of the 4096 declared", "pm/y.cpp", 40,
                      "The installer is damaged: its payload entry <demo-3.sho> cannot be expanded.");
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(screen->availableGeometry().width(), 800);
    for (const ZFatalEx* ex : {static_cast<const ZFatalEx*>(&full), static_cast<const ZFatalEx*>(&damaged)}) {
        for (setup::InstallMessage which : {setup::InstallMessage::A, setup::InstallMessage::B}) {
            const std::string text = setup::InstallErrorText(which, *ex, "www.maker.test");
            SCOPED_TRACE(text);
            setup::CMessageBox box(setup::FromUtf8(text), "Error Detected", setup::MsgIcon::Error,
                                   setup::MsgButtons::Ok, nullptr);
            box.show();
            Settle();
            const QLabel* label = box.TextLabel();
            EXPECT_EQ(label->text(), setup::FromUtf8(text));  // the rows as the report has them
            const QFontMetrics metrics = label->fontMetrics();
            const QStringList rows = label->text().split('\n');
            const qsizetype first = rows.indexOf(QRegularExpression(R"(^\*{25} \d{4}/\d\d/\d\d .+ \*{25}$)"));
            const qsizetype last = rows.indexOf(QString(71, '*'));
            ASSERT_GE(first, 1);
            ASSERT_GT(last, first + 2);
            for (qsizetype i = first; i <= last; ++i) {
                EXPECT_LE(metrics.horizontalAdvance(rows[i]), label->contentsRect().width()) << rows[i].toStdString();
            }
            // Laid out at the label's width, the text takes one line a row.
            const QRect laid = metrics.boundingRect(QRect(0, 0, label->contentsRect().width(), 100000),
                                                    Qt::TextWordWrap, label->text());
            if (label->width() < box.MaxTextWidth()) {
                EXPECT_EQ(laid.height(), metrics.lineSpacing() * rows.size()) << "a row wrapped";
            }
            EXPECT_TRUE(screen->availableGeometry().contains(QRect(QPoint(0, 0), box.frameGeometry().size())));
            box.close();
        }
    }
    // Escape declines a question; its Yes is the default button.
    setup::CMessageBox question("Are you sure you want to cancel the installation of the software?",
                                "Confirm Cancel", setup::MsgIcon::Question, setup::MsgButtons::YesNo,
                                nullptr);
    question.show();
    Settle();
    EXPECT_EQ(question.windowTitle(), "Confirm Cancel");
    QTest::keyClick(&question, Qt::Key_Escape);
    EXPECT_EQ(question.Answer(), setup::MsgAnswer::No);
    question.show();
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(question.Answer(), setup::MsgAnswer::Yes);
}

// Pictures of every page for a person to look at (KO_SCREENSHOTS=1).
TEST_F(WizardTest, Screenshots) {
    if (!std::getenv("KO_SCREENSHOTS")) GTEST_SKIP() << "set KO_SCREENSHOTS to write the pictures";
    QDir().mkpath(SETUP_SCREENSHOT_DIR);
    const QString dir = QStringLiteral(SETUP_SCREENSHOT_DIR) + "/";
    test_.license = std::string(setup::BuiltInPayload().License());  // the real licence's page
    test_.Rebuild();
    Open();
    main_->grab().save(dir + "main.png");
    main_->windowIcon().pixmap(48, 48).save(dir + "icon48.png");
    // The whole screen, as a display (Xvfb) shows it.
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "screen.png");
    Wizard()->grab().save(dir + "page10.png");
    Wizard()->NextButton()->click();
    Settle();
    Wizard()->grab().save(dir + "page20.png");
    In<QCheckBox>("accept")->click();
    Wizard()->NextButton()->click();
    Settle();
    Wizard()->grab().save(dir + "page30.png");
    env_.onSleep = [&, shot = 0]() mutable {
        if (++shot == 40) Wizard()->grab().save(dir + "page40-copying.png");
    };
    In<QLineEdit>("destination")->setText(setup::FromPath((root_ / "shots").string()));
    Wizard()->NextButton()->click();
    Settle();
    Wizard()->grab().save(dir + "page40-done.png");
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        box->grab().save(dir + "about.png");
        static_cast<QDialog*>(box)->accept();
    });
    main_->AboutAction()->trigger();
    // The error box of a full disk, over the main window.
    ZCommonEx full(&ZErrCode::DiskFull, "write", 28, "No space left on device", "pm/x.cpp", 12,
                   "Could not write <" + (root_ / "shots/libplayer-axinterop.so").string() + ">");
    setup::CMessageBox error(setup::FromUtf8(setup::InstallErrorText(setup::InstallMessage::B, full,
                                                                     "www.maker.test")),
                             "Error Detected", setup::MsgIcon::Error, setup::MsgButtons::Ok, main_.get());
    error.show();
    Settle();
    error.grab().save(dir + "error-box.png");
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "error-screen.png");
}

}  // namespace

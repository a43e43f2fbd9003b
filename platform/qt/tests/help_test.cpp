/*
 * Checks CHelpViewer against a folder of HTML pages written by the test: phrases listed with
 * semicolons in a page's keywords meta tag lead to that page whatever their case, and an unknown
 * keyword shows index.html. A missing folder yields one message and no window.
 */
#include "platform/qt/help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QTextBrowser>
#include <QWidget>

#include "platform/base/testing_ports.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

TEST(Help, KeywordsOpenTheirPagesAndUnknownOnesTheContents) {
    testing::TestApp();
    // The process id in the folder name keeps concurrent runs from sharing pages.
    const auto dir = std::filesystem::temp_directory_path() / ("ko-help-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "index.html") << "<html><body><h1>Contents</h1></body></html>";
    std::ofstream(dir / "goto.html")
        << "<html><head><meta name=\"keywords\" content=\"The Go To Step Command; Go To Step\">"
           "</head><body>Go to a step.</body></html>";
    CHelpViewer help(QString::fromStdString(dir.string()), "Korvell Help");
    EXPECT_EQ(help.PageForKeyword("the go to step command"), "goto.html");
    EXPECT_EQ(help.PageForKeyword("Go To Step"), "goto.html");
    // An unknown keyword finds no page; ShowKeyword then falls back to the contents.
    EXPECT_EQ(help.PageForKeyword("Maneuver"), "");

    help.ShowKeyword("The Go To Step Command");
    EXPECT_EQ(help.ShownPage(), "goto.html");
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_TRUE(help.Window()->isVisible());
    EXPECT_EQ(help.Window()->windowTitle(), "Korvell Help");
    EXPECT_TRUE(help.Window()->findChild<QTextBrowser*>()->toPlainText().contains("Go to a step."));
    help.ShowKeyword("No Such Topic");
    EXPECT_EQ(help.ShownPage(), "index.html");
    std::filesystem::remove_all(dir);
}

TEST(Help, MissingPagesAreReported) {
    testing::TestApp();
    testing::ScriptedMessages messages;
    // Nothing exists at this path, so ShowContents reports it and opens no window.
    CHelpViewer help("/nonexistent/ko-help");
    help.ShowContents();
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"The help pages are not installed."}));
    EXPECT_EQ(help.Window(), nullptr);
}

}  // namespace
}  // namespace ko

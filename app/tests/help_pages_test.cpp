// The help pages cover the program: every item of every menu and shortcut menu is named on some
// page, every key is in the table of keys, and every keyword a dialog's Help button asks for
// opens a page.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include "app/command_tables.h"
#include "app/ids.h"
#include "dialogs/help_keywords.h"
#include "fieldview/tools/popup_menus.h"
#include "platform/base/accelerators.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

QString ReadPage(const QString& name) {
    QFile file(QDir(KO_HELP_SOURCE_DIR).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The text of every page as a reader sees it, blanks run together.
QString AllPagesText() {
    QString all;
    for (const QString& name : QDir(KO_HELP_SOURCE_DIR).entryList({"*.html"}, QDir::Files))
        all += QTextDocumentFragment::fromHtml(ReadPage(name)).toPlainText().simplified() + "\n";
    return all;
}

// A menu text as the menu shows it: no mnemonic marks, no key after the tab, no dots.
QString Shown(const std::string& text) {
    QString s = QString::fromStdString(text);
    if (int tab = s.indexOf('\t'); tab >= 0) s.truncate(tab);
    s.remove('&');
    if (s.endsWith("...")) s.chop(3);
    return s.trimmed();
}

TEST(HelpPages, NameEveryItemOfEveryMenu) {
    testing::TestApp();
    const QString text = AllPagesText();
    std::vector<std::pair<std::string, std::string>> items;  // (where, text)
    for (const MenuSpec* menu : {&MainFrameMenu(), &ShowMenu()})
        for (const MenuEntry& e : menu->entries)
            if (e.id != kMenuSeparator && e.id != ID_FILE_MRU_FILE1) items.push_back({"menu", e.text});
    for (const std::vector<PopupItem>* popup :
         {&VertexPopupMenu(), &FormationPopupMenu(), &ToolPopupMenu()})
        for (const PopupItem& item : *popup) items.push_back({"shortcut menu", item.text});
    for (const PopupItem& item : PersonPopupMenu(true))
        items.push_back({"person's shortcut menu", item.text});
    for (const auto& [where, item] : items)
        EXPECT_TRUE(text.contains(Shown(item))) << where << " item \"" << item << "\"";
}

// The keys of the key table's first column, one a word ("Ctrl+N", ".", "F7").
std::set<QString> KeysOfTheKeysPage() {
    const QString page = ReadPage("keys.html");
    std::set<QString> keys;
    static const QRegularExpression cell(R"(<td class="key">(.*?)</td>)");
    for (auto it = cell.globalMatch(page); it.hasNext();) {
        const QString cellText = QTextDocumentFragment::fromHtml(it.next().captured(1)).toPlainText();
        for (QString word : cellText.split(' ', Qt::SkipEmptyParts)) {
            while (word.size() > 1 && (word.endsWith(',') || word.endsWith(')'))) word.chop(1);
            while (word.size() > 1 && word.startsWith('(')) word.remove(0, 1);
            keys.insert(word.toLower());
        }
    }
    return keys;
}

TEST(HelpPages, ListEveryKey) {
    testing::TestApp();
    const std::set<QString> keys = KeysOfTheKeysPage();
    for (const AccelEntry& e : ShowAccelerators().Entries()) {
        const std::string key = AccelKeyText(e);
        EXPECT_TRUE(keys.count(QString::fromStdString(key).toLower())) << "key " << key;
    }
}

TEST(HelpPages, EveryKeywordOfADialogOpensAPage) {
    testing::TestApp();
    CHelpViewer viewer(KO_HELP_SOURCE_DIR);
    for (const char* keyword : dlg::help::kAllKeywords)
        EXPECT_FALSE(viewer.PageForKeyword(keyword).isEmpty()) << keyword;
}

}  // namespace
}  // namespace ko

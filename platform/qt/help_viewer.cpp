/*
 * Indexes a folder of HTML help pages by the keywords each page names in a meta tag, then shows
 * pages in one help window with Contents and Back buttons. The constructor builds the index once.
 * ShowKeyword looks a keyword up in that index and falls back to index.html. Show builds the
 * window on first use and reuses it after that. The destructor deletes the window, and the
 * QPointer is null if the window is already gone.
 */
#include "platform/qt/help_viewer.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/qt/qt_ports.h"

namespace ko {

CHelpViewer::CHelpViewer(QString root, QString caption)
    : m_strRoot(std::move(root)), m_strCaption(std::move(caption)) {
    Index();
}

CHelpViewer::~CHelpViewer() { delete m_pWindow.data(); }

void CHelpViewer::Index() {
    // Static, so it is compiled once. The name attribute must come before content, and group 1
    // holds the content text.
    static const QRegularExpression meta(
        R"re(<meta\s+name\s*=\s*"keywords"\s+content\s*=\s*"([^"]*)")re",
        QRegularExpression::CaseInsensitiveOption);
    const QDir dir(m_strRoot);
    for (const QString& name : dir.entryList({"*.html"}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        // Only the first 64 KiB is read, so a keywords tag further down the file is not found.
        const QString text = QString::fromUtf8(file.read(64 * 1024));
        const QRegularExpressionMatch m = meta.match(text);
        if (!m.hasMatch()) continue;
        // Keywords are split at semicolons, then trimmed and lower-cased: content "Go To Step;
        // Step" gives "go to step" and "step".
        for (const QString& k : m.captured(1).split(';', Qt::SkipEmptyParts)) {
            const QString key = k.trimmed().toLower();
            // Files come in name order and a keyword keeps the first page that names it, so if
            // a.html and b.html both name it, a.html wins.
            if (!key.isEmpty() && !m_keywords.count(key)) m_keywords[key] = name;
        }
    }
}

QString CHelpViewer::PageForKeyword(const std::string& keyword) const {
    // The keyword is normalised as in Index, so "  GO to step " finds "go to step".
    auto it = m_keywords.find(FromCp1252(keyword).trimmed().toLower());
    return it == m_keywords.end() ? QString() : it->second;
}

QWidget* CHelpViewer::Window() const { return m_pWindow.data(); }

void CHelpViewer::ShowContents() { Show("index.html"); }

void CHelpViewer::ShowKeyword(const std::string& keyword) {
    const QString page = PageForKeyword(keyword);
    Show(page.isEmpty() ? QString("index.html") : page);
}

void CHelpViewer::Show(const QString& page) {
    const QString path = QDir(m_strRoot).filePath(page);
    // When the page is missing, nothing is built or shown.
    if (!QFile::exists(path)) {
        ShowMessage("The help pages are not installed.", kIconExclamation, kButtonsOk);
        return;
    }
    if (!m_pWindow) {
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setObjectName("HelpWindow");
        window->setAttribute(Qt::WA_QuitOnClose, false);  // the program ends with its main frame
        window->setWindowTitle(m_strCaption);
        window->resize(640, 560);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(6, 6, 6, 6);
        auto* buttons = new QHBoxLayout;
        auto* contents = new QPushButton("&Contents", window);
        auto* back = new QPushButton("&Back", window);
        buttons->addWidget(contents);
        buttons->addWidget(back);
        buttons->addStretch(1);
        layout->addLayout(buttons);
        m_pBrowser = new QTextBrowser(window);
        m_pBrowser->setOpenExternalLinks(true);
        m_pBrowser->setSearchPaths({m_strRoot});
        // The pages' shared style sheet, "style.css" beside them.
        QFile css(QDir(m_strRoot).filePath("style.css"));
        if (css.open(QIODevice::ReadOnly))
            m_pBrowser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
        layout->addWidget(m_pBrowser, 1);
        QObject::connect(contents, &QPushButton::clicked, window, [this] { ShowContents(); });
        QObject::connect(back, &QPushButton::clicked, m_pBrowser, &QTextBrowser::backward);
        m_pWindow = window;
    }
    m_pBrowser->setSource(page.startsWith(':') ? QUrl("qrc" + path) : QUrl::fromLocalFile(path));
    m_strShown = page;
    m_pWindow->show();
    m_pWindow->raise();
    m_pWindow->activateWindow();
}

}  // namespace ko

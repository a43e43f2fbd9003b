// The program's help: HTML pages in a folder (or a Qt resource folder) with "index.html" as
// the contents, shown in a help window of the program. A page names the keywords it answers in
// <meta name="keywords" content="The Go To Step Command; Go To Step">.
#pragma once

#include <map>
#include <string>

#include <QPointer>
#include <QString>

#include "platform/base/ports.h"

class QTextBrowser;
class QWidget;

namespace ko {

class CHelpViewer : public IHelpPort {
public:
    explicit CHelpViewer(QString root, QString caption = "Help");
    ~CHelpViewer() override;

    void ShowContents() override;
    void ShowKeyword(const std::string& keyword) override;

    // The page a keyword opens (case does not matter), empty when no page names it.
    QString PageForKeyword(const std::string& keyword) const;
    // The page shown last, empty before the first.
    QString ShownPage() const { return m_strShown; }
    QWidget* Window() const;

private:
    void Index();
    void Show(const QString& page);

    QString m_strRoot;
    QString m_strCaption;
    std::map<QString, QString> m_keywords;  // lower-case keyword -> page file
    QPointer<QWidget> m_pWindow;
    QTextBrowser* m_pBrowser = nullptr;
    QString m_strShown;
};

}  // namespace ko

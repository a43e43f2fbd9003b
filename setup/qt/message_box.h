// The installer's message box. Its text is made of rows (an error report's star rows, its code,
// its api and its records), and each row is shown whole on one line: the box is as wide as its
// longest row. Only a row wider than the screen leaves room for is wrapped, at the screen's width.
#pragma once

#include <QDialog>
#include <QString>

#include "setup/setup_env.h"

class QLabel;

namespace setup {

class CMessageBox : public QDialog {
public:
    CMessageBox(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons,
                QWidget* parent);

    // The answer of the button pressed; Escape and the window's close answer No to a question.
    MsgAnswer Answer() const { return answer_; }
    QLabel* TextLabel() const { return text_; }
    // The widest the text may be on the box's screen.
    int MaxTextWidth() const;

private:
    QLabel* text_ = nullptr;
    MsgAnswer answer_;
};

}  // namespace setup

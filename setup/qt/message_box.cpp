/*
 * Builds the installer's modal message box: a standard question or error icon, a plain-text label
 * and a button box laid out in a row above the buttons. The label's width comes from its longest
 * row, capped by MaxTextWidth, and the fixed-size layout makes the dialog follow it. Any button
 * click records its answer and closes the dialog, while Escape or the window's close leave the
 * default set in the constructor.
 */
#include "setup/qt/message_box.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace setup {

CMessageBox::CMessageBox(const QString& text, const QString& caption, MsgIcon icon,
                         MsgButtons buttons, QWidget* parent)
    : QDialog(parent), answer_(buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok) {
    setWindowTitle(caption);
    setModal(true);

    auto* picture = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()
                           ->standardIcon(icon == MsgIcon::Question ? QStyle::SP_MessageBoxQuestion
                                                                    : QStyle::SP_MessageBoxCritical,
                                          nullptr, this)
                           .pixmap(side, side));
    picture->setAlignment(Qt::AlignTop);

    text_ = new QLabel(text, this);
    text_->setObjectName("text");
    // Plain text keeps characters such as '<' and '&' in a report from being read as markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setWordWrap(true);
    // As wide as the longest row, so that no row wraps, unless the screen is narrower.
    int longest = 0;
    for (const QString& row : text.split(QLatin1Char('\n')))
        longest = std::max(longest, text_->fontMetrics().horizontalAdvance(row));
    // For example, rows of 300 and 450 pixels on a 1000-pixel-wide screen with a 32-pixel icon
    // give min(452, 888), which is 452.
    text_->setFixedWidth(std::min(longest + 2, MaxTextWidth()));

    auto* box = new QDialogButtonBox(this);
    if (buttons == MsgButtons::YesNo) {
        QPushButton* yes = box->addButton(QDialogButtonBox::Yes);
        box->addButton(QDialogButtonBox::No);
        yes->setDefault(true);
        yes->setFocus();
    } else {
        QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
        ok->setDefault(true);
        ok->setFocus();
    }
    connect(box, &QDialogButtonBox::clicked, this, [this, box](QAbstractButton* button) {
        const QDialogButtonBox::StandardButton which = box->standardButton(button);
        answer_ = which == QDialogButtonBox::Yes  ? MsgAnswer::Yes
                  : which == QDialogButtonBox::No ? MsgAnswer::No
                                                  : MsgAnswer::Ok;
        // Each button, No included, ends the dialog as Accepted, so callers must read Answer()
        // rather than the result of exec().
        done(QDialog::Accepted);
    });

    auto* row = new QHBoxLayout;
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addSpacing(side / 2);
    row->addWidget(text_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(box);
    // The dialog takes its layout's size hint and cannot be resized, so the fixed label width
    // decides the box's width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CMessageBox::MaxTextWidth() const {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : 800;
    // The icon, the spacing and the frame's margins take the rest.
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    // The result never drops below 200 pixels, even on a very narrow screen.
    return std::max(200, available - side - side / 2 - 64);
}

}  // namespace setup

/*
 * Builds the modal About box: the program icon beside a version label and a default push button
 * that shows the description and closes the box through accept. DescriptionText joins a title, the
 * notice macro and the web-address macro with CRLF breaks. The constructor decodes that text from
 * Windows-1252 and turns each CRLF into LF before putting it on the button.
 */
#include "app/about_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/icons.h"
#include "platform/qt/qt_ports.h"

namespace ko {

std::string CKoAboutDlg::DescriptionText() {
    return std::string("Korvell Marching Show Design Tool\r\n") + KO_MAKER_NOTICE + "\r\n" +
           KO_MAKER_WEB_ADDRESS;
}

CKoAboutDlg::CKoAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutDialog");
    setWindowTitle("About Korvell");
    setModal(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(14);
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon);
    auto* right = new QVBoxLayout;
    auto* version = new QLabel("Version 1.6", this);
    version->setObjectName("Version");
    right->addWidget(version);
    QString text = FromCp1252(DescriptionText());
    text.replace("\r\n", "\n");
    auto* button = new QPushButton(text, this);  // the multi-line default button closes the box
    button->setObjectName("Description");
    button->setDefault(true);
    // Room for three text lines (title, notice, address) plus 16 pixels of padding, so the
    // multi-line face is not clipped.
    button->setMinimumHeight(button->fontMetrics().lineSpacing() * 3 + 16);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    right->addWidget(button);
    layout->addLayout(right);
    setFixedSize(sizeHint());
}

}  // namespace ko

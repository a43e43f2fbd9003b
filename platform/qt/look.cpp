#include "platform/qt/look.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace ko {

void ApplyProgramLook() {
    if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
    QPalette pal = QApplication::style()->standardPalette();
    const QColor face(212, 208, 200);
    pal.setColor(QPalette::Window, face);
    pal.setColor(QPalette::Button, face);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Highlight, QColor(10, 36, 106));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    QApplication::setPalette(pal);

    // Dialog backgrounds: grey with black text.
    QPalette dialog = pal;
    const QColor grey(192, 192, 192);
    dialog.setColor(QPalette::Window, grey);
    dialog.setColor(QPalette::Button, grey);
    dialog.setColor(QPalette::WindowText, Qt::black);
    QApplication::setPalette(dialog, "QDialog");
    QApplication::setPalette(dialog, "QMessageBox");
}

}  // namespace ko

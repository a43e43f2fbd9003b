#include "platform/qt/look.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace ko {

namespace {

// Sets a colour for the active and inactive states; disabled items keep their own colours.
void SetEnabledColour(QPalette& pal, QPalette::ColorRole role, const QColor& colour) {
    pal.setColor(QPalette::Active, role, colour);
    pal.setColor(QPalette::Inactive, role, colour);
}

// Faces in every state, and grey text with a white etch for disabled items.
void SetFace(QPalette& pal, const QColor& face) {
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        pal.setColor(role, face);
    SetEnabledColour(pal, QPalette::WindowText, Qt::black);
    SetEnabledColour(pal, QPalette::ButtonText, Qt::black);
    SetEnabledColour(pal, QPalette::Text, Qt::black);
    const QColor disabled(128, 128, 128);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, disabled);
    pal.setColor(QPalette::Disabled, QPalette::Light, Qt::white);
}

}  // namespace

void ApplyProgramLook() {
    if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
    QPalette pal = QApplication::style()->standardPalette();
    SetFace(pal, QColor(212, 208, 200));
    pal.setColor(QPalette::Base, Qt::white);
    SetEnabledColour(pal, QPalette::Highlight, QColor(10, 36, 106));
    SetEnabledColour(pal, QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    QApplication::setPalette(pal);

    // Dialog backgrounds: grey with black text.
    QPalette dialog = pal;
    SetFace(dialog, QColor(192, 192, 192));
    QApplication::setPalette(dialog, "QDialog");
    QApplication::setPalette(dialog, "QMessageBox");
}

}  // namespace ko

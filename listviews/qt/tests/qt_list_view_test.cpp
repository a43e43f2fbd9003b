/*
 * Drives QtListView with a CFormatView core in a live widget. It renders the viewport to check the
 * background and card colors, and it sends key and mouse events to check scrolling and band
 * handling. Send builds mouse events in the form Qt itself reports them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "listviews/format_view.h"
#include "listviews/qt/qt_list_view.h"
#include "model/document.h"
#include "model/testing/small_shows.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

QtListView::CoreFactory FormationList(CKoDoc& doc) {
    // The widget calls the factory with its own window interface, so the core is built against
    // that window.
    return [&doc](IListWindow* w) { return std::make_unique<CFormatView>(&doc, w); };
}

void Send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button) {
    // On a release the button is no longer held, so the buttons state is empty; for a press or
    // double click it holds the button.
    QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

TEST(QtListView, PaintsCardsOnTheGreyBackground) {
    testing::TestApp();
    CKoDoc doc;
    for (int i = 0; i < 30; ++i) test::AddRect(doc, i);
    QtListView widget(FormationList(doc));
    widget.resize(400, 200);
    widget.show();
    widget.Core().OnInitialUpdate();
    QImage image(widget.viewport()->size(), QImage::Format_RGB32);
    widget.viewport()->render(&image);
    // A pixel near the corner lies outside every card and shows the grey 192 background.
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(192, 192, 192));
    const CRect card = widget.Core().DocToClient(doc.m_formations[0]->m_rcListCell);
    // Three pixels inside the first card's bottom-left corner, the pixel is white.
    EXPECT_EQ(QColor(image.pixel(card.left + 3, card.bottom - 3)), QColor(255, 255, 255));
    // The cards overflow the window: it scrolls.
    EXPECT_GT(widget.verticalScrollBar()->maximum(), 0);
}

TEST(QtListView, KeysScrollOnceOnReleaseAndDoubleClickStartsNoBand) {
    testing::TestApp();
    CKoDoc doc;
    for (int i = 0; i < 60; ++i) test::AddRect(doc, i);
    QtListView widget(FormationList(doc));
    widget.resize(300, 150);
    widget.show();
    widget.Core().OnInitialUpdate();
    widget.Core().OnActivateView(true);
    // A repeated press and release come first, then a real pair; only the real release scrolls, by
    // the arrow step of 10.
    for (bool repeat : {true, false}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&widget, &release);
    }
    EXPECT_EQ(widget.verticalScrollBar()->value(), 10);

    const CRect card = widget.Core().DocToClient(doc.m_formations[0]->m_rcListCell);
    const QPoint p((card.left + card.right) / 2, (card.top + card.bottom) / 2);
    QWidget* vp = widget.viewport();
    Send(*vp, QEvent::MouseButtonPress, p, Qt::LeftButton);
    Send(*vp, QEvent::MouseButtonRelease, p, Qt::LeftButton);
    // Press, release and double click on the first card, in Qt's order: no band is left open and
    // the card ends selected.
    Send(*vp, QEvent::MouseButtonDblClick, p, Qt::LeftButton);
    EXPECT_FALSE(widget.Core().m_bButtonDown);
    EXPECT_EQ(doc.m_formations[0]->m_bSelected, 1);
}

}  // namespace
}  // namespace ko

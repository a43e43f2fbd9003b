// The frame's bars: the dialog bar at the bottom and the status bar's panes.
#include "platform/qt/mdi_frame.h"

#include "platform/base/text1252.h"
#include "platform/qt/qt_ports.h"
#include "platform/qt/status_panes.h"

namespace ko {

// ---- Dialog bar

CDialogBar::CDialogBar(QWidget* parent) : QDockWidget(parent), m_pHost(new QWidget(this)) {
    setObjectName("DialogBar");
    setTitleBarWidget(new QWidget(this));  // no title
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setWidget(m_pHost);
    hide();
}

void CDialogBar::Create(QMainWindow* frame, int height) {
    m_pHost->setFixedHeight(height);
    frame->addDockWidget(Qt::BottomDockWidgetArea, this);
    show();
    m_bCreated = true;
}

// ---- Status bar

bool CMDIFrameWnd::CreateStatusBarPanes() {
    if (m_pPanes) return true;
    m_pPanes = new CStatusBarPanes(this);
    return true;
}

void CMDIFrameWnd::DestroyStatusBarPanes() {
    if (!m_pPanes) return;
    QStatusBar* bar = m_pPanes->m_pBar;
    delete m_pPanes;
    m_pPanes = nullptr;
    setStatusBar(nullptr);  // takes the bar out of the frame
    delete bar;
}

int CMDIFrameWnd::StatusPaneCount() const {
    return m_pPanes ? static_cast<int>(m_pPanes->m_panes.size()) : 0;
}

void CMDIFrameWnd::SetPaneText(int pane, const std::string& text) {
    if (!m_pPanes || pane < 0 || pane >= StatusPaneCount()) return;
    QLabel* label = m_pPanes->m_panes[static_cast<size_t>(pane)];
    label->setText(FromCp1252(text));
    label->repaint();  // long operations show their text at once
}

std::string CMDIFrameWnd::PaneText(int pane) const {
    if (!m_pPanes || pane < 0 || pane >= StatusPaneCount()) return {};
    return ToCp1252(m_pPanes->m_panes[static_cast<size_t>(pane)]->text());
}

}  // namespace ko

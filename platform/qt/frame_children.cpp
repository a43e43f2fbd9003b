// The frame's child frames: the active one, adding, cascading, activation and the caption.
#include "platform/qt/mdi_frame.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include "platform/qt/child_frame.h"
#include "platform/qt/view.h"

namespace ko {

// ---- Child frames

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    // A child being destroyed is no longer a CMDIChildWnd and is not returned.
    if (m_pLastActive && m_pMdi->subWindowList().contains(m_pLastActive.data()))
        return dynamic_cast<CMDIChildWnd*>(m_pLastActive.data());
    return dynamic_cast<CMDIChildWnd*>(m_pMdi->currentSubWindow());
}

CView* CMDIFrameWnd::GetActiveView() const {
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::ChildFrames() const {
    std::vector<CMDIChildWnd*> out;
    for (QMdiSubWindow* w : m_pMdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* c = dynamic_cast<CMDIChildWnd*>(w)) out.push_back(c);
    return out;
}

void CMDIFrameWnd::AddChildFrame(CMDIChildWnd* frame) {
    CMDIChildWnd* active = MDIGetActive();
    const bool maximize = active && active->isMaximized();
    m_pMdi->addSubWindow(frame);
    if (maximize) {
        frame->showMaximized();
    } else {
        frame->setGeometry(CascadeRect(static_cast<int>(m_pMdi->subWindowList().size()) - 1));
        frame->show();
    }
    MDIActivate(frame);
}

QRect CMDIFrameWnd::CascadeRect(int n) const {
    // Three quarters of the client area, each child a title bar further down and right than
    // the one before, starting again at the corner when it would leave the area.
    const QSize area = m_pMdi->viewport()->size();
    const QSize size(std::max(area.width() * 3 / 4, 320), std::max(area.height() * 3 / 4, 200));
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 6;
    const int fit = std::max(1, std::min((area.width() - size.width()) / step,
                                         (area.height() - size.height()) / step) + 1);
    const int k = n % fit;
    return QRect(QPoint(k * step, k * step), size);
}

void CMDIFrameWnd::MDICascade() {
    int n = 0;
    CMDIChildWnd* active = MDIGetActive();
    for (CMDIChildWnd* child : ChildFrames()) {
        if (child->isMinimized()) continue;
        child->showNormal();
        child->setGeometry(CascadeRect(n++));
        child->raise();
    }
    if (active && !active->isMinimized()) MDIActivate(active);
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* frame) {
    m_pMdi->setActiveSubWindow(frame);
    OnSubWindowActivated(frame);
}

void CMDIFrameWnd::OnSubWindowActivated(QMdiSubWindow* window) {
    auto* child = dynamic_cast<CMDIChildWnd*>(window);
    // The client area reports no active child while a dialog or another window is active;
    // the child stays active for the program as long as it is open.
    if (!child && !m_pMdi->subWindowList().isEmpty() && MDIGetActive()) return;
    if (child && child == m_pLastActive.data()) {
        UpdateFrameTitle();
        return;
    }
    auto* old = dynamic_cast<CMDIChildWnd*>(m_pLastActive.data());
    m_pLastActive = child;
    if (old && old->GetActiveView()) old->GetActiveView()->OnActivateView(false);
    if (child && child->GetActiveView()) child->GetActiveView()->OnActivateView(true);
    const MenuSpec* menu = child && child->GetMenu() ? child->GetMenu() : m_pDefaultMenu;
    if (menu != m_pShownMenu) RebuildMenu();
    UpdateFrameTitle();
    if (onChildActivated) onChildActivated(child);
}

QString CMDIFrameWnd::FrameTitle() const {
    CMDIChildWnd* child = MDIGetActive();
    if (child && !child->windowTitle().isEmpty()) return m_strAppTitle + " - " + child->windowTitle();
    return m_strAppTitle;
}

void CMDIFrameWnd::UpdateFrameTitle() {
    const QString title = FrameTitle();
    if (windowTitle() != title) setWindowTitle(title);
}

}  // namespace ko

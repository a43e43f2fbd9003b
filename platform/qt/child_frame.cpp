/*
 * A child window that owns one view, deletes itself when closed, lets onCanClose veto a user
 * close, and reports its destruction once through onDestroyed after the view is gone.
 */
#include "platform/qt/child_frame.h"

#include <QCloseEvent>

#include "platform/qt/view.h"

namespace ko {

CMDIChildWnd::CMDIChildWnd() {
    setAttribute(Qt::WA_DeleteOnClose);
}

CMDIChildWnd::~CMDIChildWnd() {
    if (m_pView) {
        CView* view = m_pView;
        // Cleared before the delete, so that GetActiveView returns null while the view is being
        // torn down.
        m_pView = nullptr;
        delete view;  // the view leaves its document while the document still exists
    }
    if (onDestroyed) {
        // Moved out first so the callback runs at most once, and the member is empty while it
        // runs.
        auto callback = std::move(onDestroyed);
        callback(this);
    }
}

void CMDIChildWnd::SetView(CView* view) {
    m_pView = view;
    view->SetParentFrame(this);
    setWidget(view);
    setFocusProxy(view);
}

void CMDIChildWnd::CloseQuietly() {
    onCanClose = nullptr;
    delete this;
}

void CMDIChildWnd::closeEvent(QCloseEvent* event) {
    if (onCanClose && !onCanClose(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

}  // namespace ko

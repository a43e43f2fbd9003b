// The frame's commands: the route, sending and posting (the queue of commands posted while one
// runs), the states of menu items, buttons and indicators, and the accelerators.
#include "platform/qt/mdi_frame.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>

#include "platform/qt/child_frame.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_ports.h"
#include "platform/qt/status_panes.h"
#include "platform/qt/view.h"

namespace ko {

// ---- Commands

CommandRoute CMDIFrameWnd::Route() const {
    CMDIChildWnd* child = MDIGetActive();
    CView* view = child ? child->GetActiveView() : nullptr;
    return CommandRoute({view ? view->CommandCore() : nullptr, view,
                         child ? child->GetDocumentTarget() : nullptr, child,
                         const_cast<CMDIFrameWnd*>(this), m_pAppTarget});
}

bool CMDIFrameWnd::SendCommand(int id) {
    ++m_nCommandDepth;
    const bool ran = Route().Execute(id);
    --m_nCommandDepth;
    if (ran) UpdateCommandStates();
    // Commands posted while this one ran (and dispatched messages) come now, one at a time.
    if (m_nCommandDepth == 0 && !m_deferred.empty()) {
        const int next = m_deferred.front();
        m_deferred.pop_front();
        PostCommand(next);
    }
    return ran;
}

void CMDIFrameWnd::PostCommand(int id) {
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            // A command that dispatches pending messages in its middle does not run the next
            // key's command inside it.
            if (m_nCommandDepth > 0) {
                m_deferred.push_back(id);
                return;
            }
            SendCommand(id);
        },
        Qt::QueuedConnection);
}

void CMDIFrameWnd::UpdateActions(const std::vector<QAction*>& actions) {
    for (QAction* a : actions) {
        const int id = a->data().toInt();
        if (id <= 0) continue;
        const CCmdUI ui = UpdateCommand(id);
        a->setEnabled(ui.m_bEnabled);
        // An item carries a check box only while it is checked: an unchecked one looks like
        // every item that never was.
        if (ui.m_nCheck) {
            a->setCheckable(true);
            a->setChecked(true);
        } else {
            a->setChecked(false);
            a->setCheckable(false);
        }
        if (!ui.m_strText.empty()) {
            const QString old = a->text();
            const qsizetype tab = old.indexOf('\t');
            a->setText(FromCp1252(ui.m_strText) + (tab >= 0 ? old.mid(tab) : QString()));
        }
    }
}

void CMDIFrameWnd::UpdateCommandStates() {
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        const QList<QAction*> list = bar->actions();
        UpdateActions(std::vector<QAction*>(list.begin(), list.end()));
    }
    std::vector<QAction*> menuActions;
    for (auto& [id, a] : m_menuActions)
        if (a) menuActions.push_back(a);
    UpdateActions(menuActions);
    if (m_pPanes) {
        // Each indicator shows its name while its key is locked; blank where the platform
        // does not tell.
        const std::optional<LockKeyState> keys = m_lockKeys ? m_lockKeys() : std::nullopt;
        const bool on[3] = {keys && keys->capsLock, keys && keys->numLock, keys && keys->scrollLock};
        for (size_t i = 1; i < m_pPanes->m_panes.size() && i <= 3; ++i) {
            QLabel* pane = m_pPanes->m_panes[i];
            const QString text = on[i - 1] ? pane->property("indicator").toString() : QString();
            if (pane->text() != text) pane->setText(text);
        }
    }
}

// ---- Accelerators

bool CMDIFrameWnd::TranslateAccelerator(QObject* watched, QEvent* event) {
    if (!m_pAccel || event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    // Each key press is looked at once, at the widget that has the focus.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != this) return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    const int id = MatchKeyPress(*m_pAccel, TranslateKeyEvent(*static_cast<QKeyEvent*>(event)));
    if (id == 0) return false;
    PostCommand(id);
    return true;
}

bool CMDIFrameWnd::eventFilter(QObject* watched, QEvent* event) {
    if (TranslateAccelerator(watched, event)) return true;
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace ko

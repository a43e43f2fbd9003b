#include "app/list_view_host.h"

#include <QVBoxLayout>

#include "app/ko_app.h"
#include "platform/qt/child_frame.h"
#include "platform/qt/mdi_frame.h"

namespace ko {

CListViewHost::CListViewHost(CKoDoc& doc, const QtListView::CoreFactory& makeCore)
    : m_doc(doc), m_pWidget(new QtListView(makeCore, this)) {
    setObjectName("ListView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pWidget);
    setFocusProxy(m_pWidget);
    setMinimumSize(240, 160);
    // Card menus run their commands along the route of the frame the view is in.
    m_pWidget->onTrackPopupMenu = [this](const std::vector<ListMenuItem>& items, QPoint at) {
        auto* frame = dynamic_cast<CMDIFrameWnd*>(window());
        if (!frame) return 0;
        std::vector<MenuEntry> entries;
        for (const ListMenuItem& item : items) entries.push_back({0, item.text, item.id});
        return frame->TrackPopupMenu(entries, at);
    };
    m_pWidget->onOpenStepView = [this](CPerson* person) {
        if (CKoApp* app = RunningApp()) app->OpenStepView(m_doc, person);
    };
    // A step view whose member left the show closes its frame, once the event that told it
    // has been handled.
    m_pWidget->onCloseFrame = [this] {
        if (CMDIChildWnd* frame = GetParentFrame())
            QMetaObject::invokeMethod(frame, [frame] { frame->CloseQuietly(); }, Qt::QueuedConnection);
    };
    m_pWidget->onSetCaption = [this](const QString& caption) {
        if (CMDIChildWnd* frame = GetParentFrame())
            if (frame->windowTitle() != caption) frame->setWindowTitle(caption);
    };
}

CListViewHost::~CListViewHost() {
    // The widget and its core go first, while this view is still whole.
    delete m_pWidget;
    m_pWidget = nullptr;
}

CCardView& CListViewHost::Core() const { return m_pWidget->Core(); }

void CListViewHost::OnInitialUpdate() { Core().OnInitialUpdate(); }

void CListViewHost::OnActivateView(bool active) { Core().OnActivateView(active); }

CCmdTarget* CListViewHost::CommandCore() const { return m_pWidget ? &Core() : nullptr; }

bool CListViewHost::UpdateFrameCaption() {
    if (!m_pWidget) return false;
    Core().UpdateCaption();
    return true;
}

PrintoutKind CListViewHost::PrintKind() const {
    return m_pWidget ? Core().PrintKind() : PrintoutKind::kFormationList;
}

}  // namespace ko

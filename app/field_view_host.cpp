#include "app/field_view_host.h"

#include <QVBoxLayout>

#include "app/ko_app.h"
#include "fieldview/koview.h"
#include "fieldview/qt/qt_field_view.h"
#include "platform/qt/mdi_frame.h"

namespace ko {

CFieldViewHost::CFieldViewHost(CKoDoc& doc) : m_doc(doc), m_pWidget(new QtFieldView(&doc, this)) {
    setObjectName("FieldView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pWidget);
    setFocusProxy(m_pWidget);
    setMinimumSize(240, 160);
    // Posted commands and popup menus go along the route of the frame the view is in.
    m_pWidget->onPostCommand = [this](int id) {
        if (auto* frame = dynamic_cast<CMDIFrameWnd*>(window())) frame->PostCommand(id);
    };
    m_pWidget->onTrackPopupMenu = [this](const std::vector<PopupItem>& items, QPoint at) {
        auto* frame = dynamic_cast<CMDIFrameWnd*>(window());
        if (!frame) return 0;
        std::vector<MenuEntry> entries;
        for (const PopupItem& item : items) entries.push_back({0, item.text, item.id});
        return frame->TrackPopupMenu(entries, at);
    };
    // Window > New Step View: a step view for each person selected in this view; a person's
    // Step View... item selects that person alone first.
    Core().OnCommand(ID_WINDOW_NEW_STEP_VIEW, [this] {
        if (CKoApp* app = RunningApp()) app->OpenStepViews(Core().m_peopleSelection);
    });
    Core().OnUpdateCommand(ID_WINDOW_NEW_STEP_VIEW, [this](CCmdUI& ui) {
        ui.Enable(!Core().Is3DMode() && !Core().m_peopleSelection.empty());
    });
    Core().OnCreate();
}

CFieldViewHost::~CFieldViewHost() {
    // The widget and its core go first, while this view is still whole.
    delete m_pWidget;
    m_pWidget = nullptr;
}

CKoView& CFieldViewHost::Core() const { return m_pWidget->Core(); }

void CFieldViewHost::OnInitialUpdate() { Core().OnInitialUpdate(); }

void CFieldViewHost::OnActivateView(bool active) { Core().OnActivateView(active); }

CCmdTarget* CFieldViewHost::CommandCore() const {
    // None while the widget and its core are being destroyed.
    return m_pWidget ? &Core() : nullptr;
}

}  // namespace ko

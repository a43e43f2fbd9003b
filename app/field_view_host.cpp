#include "app/field_view_host.h"

#include <QVBoxLayout>

#include "fieldview/koview.h"
#include "fieldview/qt/qt_field_view.h"

namespace ko {

CFieldViewHost::CFieldViewHost(CKoDoc& doc) : m_doc(doc), m_pWidget(new QtFieldView(&doc, this)) {
    setObjectName("FieldView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pWidget);
    setFocusProxy(m_pWidget);
    setMinimumSize(240, 160);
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

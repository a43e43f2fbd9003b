// The field view in a child frame: the field view's widget inside the frame's view. The field
// view core answers the commands (CKoView registers them); the host only connects it.
#pragma once

#include "platform/qt/view.h"

namespace ko {

class CKoDoc;
class CKoView;
class QtFieldView;

class CFieldViewHost : public CView {
public:
    explicit CFieldViewHost(CKoDoc& doc);
    ~CFieldViewHost() override;

    CKoView& Core() const;
    QtFieldView* Widget() const { return m_pWidget; }
    CKoDoc& GetDocument() const { return m_doc; }

    void OnInitialUpdate() override;
    void OnActivateView(bool active) override;
    CCmdTarget* CommandCore() const override;

private:

    CKoDoc& m_doc;
    QtFieldView* m_pWidget;
};

}  // namespace ko

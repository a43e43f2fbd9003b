// A list view in a child frame: the list views' widget inside the frame's view, with the
// frame's caption, the card menus and new step views connected to the main frame. The list
// view core answers the commands; the host only connects it.
#pragma once

#include "listviews/qt/qt_list_view.h"
#include "platform/qt/view.h"

namespace ko {

class CKoDoc;

class CListViewHost : public CView {
public:
    CListViewHost(CKoDoc& doc, const QtListView::CoreFactory& makeCore);
    ~CListViewHost() override;

    CCardView& Core() const;
    QtListView* Widget() const { return m_pWidget; }
    CKoDoc& GetDocument() const { return m_doc; }

    void OnInitialUpdate() override;
    void OnActivateView(bool active) override;
    CCmdTarget* CommandCore() const override;
    PrintoutKind PrintKind() const override;
    bool UpdateFrameCaption() override;

private:
    CKoDoc& m_doc;
    QtListView* m_pWidget;
};

}  // namespace ko

// A view that shows the show's title in its window: the stand-in for the kinds of view whose
// own widgets come later (the formation and people lists, the step view).
#pragma once

#include <QString>

#include "model/docview.h"
#include "platform/qt/view.h"

namespace ko {

class CKoDoc;

class CTitleView : public CView, public IDocView {
public:
    CTitleView(CKoDoc& doc, QString kind);
    ~CTitleView() override;

    CKoDoc& GetDocument() const { return m_doc; }

    // The status bar shows the step of the active view.
    void OnInitialUpdate() override;
    void OnActivateView(bool active) override;

    void OnUpdate(IDocView* sender, int hint, const HintObject& object) override;
    void OnShowReplaced() override {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CKoDoc& m_doc;
    QString m_strKind;
};

}  // namespace ko

// The field view's Qt widget: a scroll area that owns the view core, forwards paint, focus,
// scroll and size events to it and carries out what the core asks of its window.
#pragma once

#include <memory>

#include <QAbstractScrollArea>
#include <QTimer>

#include "fieldview/koview.h"
#include "fieldview/view_ports.h"

namespace ko {

class QtFieldView : public QAbstractScrollArea, public IViewWindow {
public:
    explicit QtFieldView(CKoDoc* doc, QWidget* parent = nullptr);
    ~QtFieldView() override;

    CKoView& Core() { return *m_pView; }

    // ---- IViewWindow
    void Invalidate(const CRect* rect, bool erase) override;
    void UpdateWindow() override;
    CSize ScreenSize() const override;
    CPoint GetScrollPosition() const override;
    void SetScrollSizes(CSize total) override;
    bool ScrollBy(CSize amount) override;
    void SetRedraw(bool on) override;
    void PostMaximizeChildFrame() override;
    bool MaximizeParentFrame() override;
    void SetTimer(int id, int ms) override;
    void KillTimer(int id) override;
    void PostAnimationTick() override;
    void ReleaseCapture() override;
    void SetFocus() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateScrollBars();

    QTimer m_animationTimer;  // window timer 1
    std::unique_ptr<CKoView> m_pView;
    CSize m_total{0, 0};
    bool m_bScrolling = false;  // the core is scrolling: it does the rest itself
};

}  // namespace ko

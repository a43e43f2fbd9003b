// The step view's Qt widget: a scroll area that owns the step view core, forwards paint, mouse,
// key and focus events to it, draws the selection band and carries out what the core asks of
// its window.
#pragma once

#include <memory>

#include <QAbstractScrollArea>

#include "listviews/step_view.h"
#include "platform/qt/view.h"

namespace ko {

class QtStepView : public QAbstractScrollArea, public IStepViewHost {
public:
    QtStepView(CKoDoc* doc, CPerson* person, QWidget* parent = nullptr);
    ~QtStepView() override;

    CStepView& Core() { return *m_pView; }

    // ---- IStepViewHost
    void SetScrollSizes(CSize total) override;
    void Invalidate(bool erase) override;
    void InvalidateRect(const CRect& logical, bool erase) override;
    void SetCaption(const std::string& caption) override;
    std::unique_ptr<DrawContext> MeasuringContext() override;
    int TrackPopupMenu(const std::vector<std::pair<int, std::string>>& items,
                       CPoint logical) override;
    void Close() override;

    // The logical point of a point of the window, and back.
    CPoint ToLogical(QPoint client) const;
    QPoint ToClient(CPoint logical) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateScrollBars();
    // Scrolls so the band can reach past the window's edges.
    void AutoScroll(QPoint client);

    std::unique_ptr<CStepView> m_pView;
    CSize m_total;
    bool m_bButtonDown = false;
    CPoint m_ptAnchor;  // logical
    CPoint m_ptLast;    // logical
};

// The step view in a child frame.
class CStepViewWindow : public CView {
public:
    CStepViewWindow(CKoDoc& doc, CPerson* person);

    QtStepView* Widget() const { return m_pWidget; }
    CStepView& Core() const { return m_pWidget->Core(); }

    void OnInitialUpdate() override;
    void OnActivateView(bool active) override;
    CCmdTarget* CommandCore() const override;

private:
    QtStepView* m_pWidget;
};

}  // namespace ko

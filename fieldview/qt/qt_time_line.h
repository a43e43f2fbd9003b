// The Time Line's Qt widget: paints the strip through a drawing context and hands size, move
// and mouse events to the Time Line core. The user cannot close it.
#pragma once

#include <QWidget>

#include "fieldview/timeline.h"

namespace ko {

class QtTimeLine : public QWidget, public ITimeLineWindow {
public:
    explicit QtTimeLine(CTimeLineDlg* timeLine, QWidget* parent = nullptr);
    ~QtTimeLine() override;

    // ---- ITimeLineWindow
    void Invalidate(bool erase) override;
    CRect GetClientRect() const override;
    void SetWindowText(const std::string& text) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    void ForgetTimeLine() override { m_pTimeLine = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CTimeLineDlg* m_pTimeLine;
};

}  // namespace ko

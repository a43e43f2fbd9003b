// A view: the widget in a child frame that shows a document, and the first command target on a
// command's route while its frame is active.
#pragma once

#include <QWidget>

#include "platform/qt/command_target.h"

namespace ko {

class CMDIChildWnd;

class CView : public QWidget, public CCmdTarget {
public:
    explicit CView(QWidget* parent = nullptr) : QWidget(parent) {}

    // Called once, after the view is in its frame and before the frame is shown.
    virtual void OnInitialUpdate() {}
    // The view's frame became (true) or stopped being (false) the active child.
    virtual void OnActivateView(bool active) {}

    // The frame the view lives in (null before it is placed).
    CMDIChildWnd* GetParentFrame() const { return m_pFrame; }
    void SetParentFrame(CMDIChildWnd* frame) { m_pFrame = frame; }

private:
    CMDIChildWnd* m_pFrame = nullptr;
};

}  // namespace ko

// A view: the widget in a child frame that shows a document. While its frame is active, a
// command's route starts at the view's core (the Qt-free class that registers the view's
// commands, such as the field view's CKoView), then the view itself.
#pragma once

#include <QWidget>

#include "platform/base/command_target.h"
#include "platform/base/ports.h"

namespace ko {

class CMDIChildWnd;

class CView : public QWidget, public CCmdTarget {
public:
    explicit CView(QWidget* parent = nullptr) : QWidget(parent) {}

    // Called once, after the view is in its frame and before the frame is shown.
    virtual void OnInitialUpdate() {}
    // The view's frame became (true) or stopped being (false) the active child.
    virtual void OnActivateView(bool active) {}

    // The core that answers the view's commands first; null for a view with no core.
    virtual CCmdTarget* CommandCore() const { return nullptr; }
    // Sets the frame's caption itself and returns true; false leaves the frame the document's
    // title. Asked whenever the document manager titles the frames (a new frame, Save As).
    virtual bool UpdateFrameCaption() { return false; }
    // The kind of printout File > Print makes of the view, whose page setup Print Setup changes
    // while the view is active.
    virtual PrintoutKind PrintKind() const { return PrintoutKind::kField; }

    // The frame the view lives in (null before it is placed).
    CMDIChildWnd* GetParentFrame() const { return m_pFrame; }
    void SetParentFrame(CMDIChildWnd* frame) { m_pFrame = frame; }

private:
    CMDIChildWnd* m_pFrame = nullptr;
};

}  // namespace ko

// A multiple-document child frame: one view of one document inside the main frame's client
// area, with the menu its template names.
#pragma once

#include <functional>

#include <QMdiSubWindow>

#include "platform/base/command_target.h"

namespace ko {

class CView;
struct MenuSpec;

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
public:
    CMDIChildWnd();
    // Deletes the view first, then tells the document manager the frame is gone.
    ~CMDIChildWnd() override;

    // Puts the view in the frame (the frame owns it).
    void SetView(CView* view);
    CView* GetActiveView() const { return m_pView; }

    // The document's command target, next after the view on a command's route.
    void SetDocumentTarget(CCmdTarget* target) { m_pDocTarget = target; }
    CCmdTarget* GetDocumentTarget() const { return m_pDocTarget; }

    void SetMenu(const MenuSpec* menu) { m_pMenu = menu; }
    const MenuSpec* GetMenu() const { return m_pMenu; }

    // Asked before the user closes the frame; false keeps it open. Not asked when the document
    // manager closes the frame itself.
    std::function<bool(CMDIChildWnd*)> onCanClose;
    // The frame and its view are being destroyed.
    std::function<void(CMDIChildWnd*)> onDestroyed;

    // Closes the frame without asking (the document is closing).
    void CloseQuietly();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CView* m_pView = nullptr;
    CCmdTarget* m_pDocTarget = nullptr;
    const MenuSpec* m_pMenu = nullptr;
};

}  // namespace ko

// The open dialog's window as its dialog model sees it: the controls by id, the boxes and
// choosers it owns and the child dialogs it opens. The Qt host implements it over a QDialog; the
// fake host keeps the controls' state in memory. Texts are Windows-1252.
#pragma once

#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/geometry.h"

namespace ko::dlg {

class DialogBase;

class IDialogWindow {
public:
    virtual ~IDialogWindow() = default;

    // Edits, values, buttons: the text (an edit's text; a button's caption).
    virtual std::string GetText(int id) const = 0;
    virtual void SetText(int id, const std::string& text) = 0;
    // Check boxes and radio buttons: 1 checked, 0 not. Setting one radio leaves the others.
    virtual int GetCheck(int id) const = 0;
    virtual void SetCheck(int id, int checked) = 0;
    virtual void Enable(int id, bool enable) = 0;
    virtual bool IsEnabled(int id) const = 0;
    virtual void Show(int id, bool show) = 0;
    // Moves the focus to a control; an edit's text is selected.
    virtual void SetFocus(int id) = 0;
    // The control that has the focus, 0 for none.
    virtual int GetFocus() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;

    // List boxes: the items as shown and the selected row (-1 none).
    virtual void SetListItems(int id, const std::vector<std::string>& items) = 0;
    virtual int GetListSelection(int id) const = 0;
    virtual void SetListSelection(int id, int row) = 0;

    // A modal message box owned by the dialog, no icon; buttons as the message port's
    // (kButtonsOk, kButtonsYesNo). Returns IDOK, IDYES or IDNO.
    virtual int MessageBox(const std::string& text, const std::string& caption, int buttons) = 0;
    // The colour chooser, starting at `color`; false on Cancel (the colour is left).
    virtual bool ChooseColor(COLORREF& color) = 0;
    // The file-open chooser with a filter "Text (*.a)|*.a|All Files (*.*)|*.*", the first
    // filter selected, the default extension and an existing file required; false on Cancel.
    virtual bool ChooseFile(const std::string& filter, const std::string& defaultExt,
                            std::string& path) = 0;
    // Resizable dialogs lay themselves out: the client area's size, and a control's place in
    // it, in pixels from the client area's top left corner.
    virtual CSize GetClientSize() const = 0;
    virtual CRect GetControlRect(int id) const = 0;
    virtual void MoveControl(int id, const CRect& rect) = 0;
    // A child dialog, modal over this one; returns its result.
    virtual int RunChild(DialogBase& child) = 0;
    // Ends the dialog with a result.
    virtual void End(int result) = 0;
};

}  // namespace ko::dlg

// The Qt dialog host: a QDialog laid out from a dialog's template (group boxes, label and field
// rows in template order, OK / Cancel / Help at the bottom, tab order = template order), whose
// controls report to the dialog model: clicks, text changes, focus loss (before the click that
// took the focus is handled), spin directions, list selections. Enter presses the default
// button without moving the focus; Esc and the close box cancel; F1 opens the help. Message
// boxes, choosers and child dialogs are owned by the dialog. Texts are Windows-1252 in the model
// and converted here.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <QDialog>

#include "dialogs/engine/dialog_base.h"
#include "dialogs/engine/dialog_host.h"

class QLabel;

namespace ko::dlg {

class QtDialogWindow : public QDialog, public IDialogWindow {
public:
    QtDialogWindow(DialogBase& dialog, QWidget* parent);
    ~QtDialogWindow() override;

    // Opens the dialog model on this window and runs it modally; returns its result.
    int Run();
    // Opens the dialog model on this window without running it (tests and pictures).
    void Prepare();

    // The widget of a control id (nullptr for none).
    QWidget* Control(int id) const;

    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    int GetCheck(int id) const override;
    void SetCheck(int id, int checked) override;
    void Enable(int id, bool enable) override;
    bool IsEnabled(int id) const override;
    void Show(int id, bool show) override;
    void SetFocus(int id) override;
    int GetFocus() const override;
    void SetCaption(const std::string& caption) override;
    void SetListItems(int id, const std::vector<std::string>& items) override;
    int GetListSelection(int id) const override;
    void SetListSelection(int id, int row) override;
    int MessageBox(const std::string& text, const std::string& caption, int buttons) override;
    bool ChooseColor(COLORREF& color) override;
    bool ChooseFile(const std::string& filter, const std::string& defaultExt,
                    std::string& path) override;
    int RunChild(DialogBase& child) override;
    void End(int result) override;
    CSize GetClientSize() const override;
    CRect GetControlRect(int id) const override;
    // The control leaves the window's layout for good and takes the place given.
    void MoveControl(int id, const CRect& rect) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    QWidget* MakeControl(const ControlDef& def);
    int IdOf(const QWidget* widget) const;

    DialogBase& m_dialog;
    std::map<int, QWidget*> m_controls;
    std::map<int, QLabel*> m_labels;  // the label in front of an edit or value
    std::vector<QWidget*> m_tabOrder;
    bool m_bEnding = false;
};

// Runs every dialog of the program as a QtDialogWindow over the active window.
class QtDialogHost : public IDialogHost {
public:
    int DoModal(DialogBase& dialog) override;
};

// "Text (*.A;*.B)|*.A;*.B|All Files (*.*)|*.*" as a Qt filter, each pattern in both letter cases.
QString QtFileFilter(const std::string& filter);

}  // namespace ko::dlg

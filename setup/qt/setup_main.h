// The installer's main window: a captionless window over most of the desktop, painted with a
// green gradient, the product name and the maker's name, hosting the wizard frame; and the
// About box of its context menu.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QPixmap>

#include "setup/qt/wizard.h"

class QAction;

namespace setup {

// The program's icon (resource 128: Ko's own, platform/qt/app_icon.h) and the welcome picture
// (bitmap 129), drawn by the program.
QIcon SetupIcon();
QPixmap WelcomePicture();

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent);
    void OnInitDialog();
};

class CSetupMain : public QDialog {
public:
    CSetupMain(SetupEnv& env, const Payload& payload);
    ~CSetupMain() override;

    void OnInitDialog();
    // Cancel and Close: see the wizard's completed flag.
    void OnCancel();
    void OnAbout();

    CWizardDlg* Wizard() const { return wizard_; }
    SetupState& State() { return state_; }
    QAction* AboutAction() const { return about_; }

    void reject() override { OnCancel(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CentreWizard();

    SetupState state_;
    CWizardDlg* wizard_ = nullptr;
    QAction* about_ = nullptr;
};

}  // namespace setup

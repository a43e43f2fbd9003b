// The wizard frame and its four pages. The frame holds Back, Next and Cancel and the current
// page; moving between pages destroys the old page and makes the new one. Page 40 installs
// while it is made (setup/install.h).
#pragma once

#include <QWidget>

#include <memory>
#include <string>

#include "setup/install.h"
#include "setup/payload.h"
#include "setup/setup_env.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace setup {

class CSetupMain;
class CWizardDlg;

// What the wizard and its pages share: the environment, the payload and the one destination
// folder of the program.
struct SetupState {
    SetupEnv& env;
    const Payload& payload;
    std::string destination;
    std::string makerAddress = MakerAddress();
};

// A page: a child of the frame with a group box; Enter in it goes to OnOK.
class CWizStepBase : public QWidget {
public:
    CWizStepBase(CWizardDlg& frame, int id, const char* caption);
    // The page that Next and Back lead to; 0 for none.
    virtual int GetNextStep() const = 0;
    virtual int GetPrevStep() const = 0;
    // Runs when the page has been made and shown.
    virtual void OnInitDialog() {}
    // Runs before the page is destroyed.
    virtual void OnDestroy() {}
    // Enter in the page: the frame's Next.
    void OnOK();

    int Id() const { return id_; }
    QGroupBox* Group() const { return group_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    CWizardDlg& frame_;

private:
    int id_;
    QGroupBox* group_;
};

class CWizStep10 : public CWizStepBase {
public:
    explicit CWizStep10(CWizardDlg& frame);
    int GetNextStep() const override { return 20; }
    int GetPrevStep() const override { return 0; }
};

class CWizStep20 : public CWizStepBase {
public:
    explicit CWizStep20(CWizardDlg& frame);
    int GetNextStep() const override;
    int GetPrevStep() const override { return 10; }
    void OnInitDialog() override;
    void OnAcceptClicked();

private:
    QPlainTextEdit* license_;
    QCheckBox* accept_;
};

class CWizStep30 : public CWizStepBase {
public:
    explicit CWizStep30(CWizardDlg& frame);
    int GetNextStep() const override { return 40; }
    int GetPrevStep() const override { return 20; }
    void OnInitDialog() override;
    void OnDestroy() override;
    void OnBrowse();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* folder_;
};

class CWizStep40 : public CWizStepBase, private InstallPage {
public:
    explicit CWizStep40(CWizardDlg& frame);
    int GetNextStep() const override { return 0; }
    int GetPrevStep() const override { return 0; }
    // The installation.
    void OnInitDialog() override;
    const InstallResult& Result() const { return result_; }

private:
    void SetCaption(const std::string& text) override;
    void SetMajor(const std::string& text) override;
    void SetMinor(const std::string& text) override;
    void SetProgress(int percent) override;
    void ShowProgress(bool shown) override;
    void Repaint() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void MarkCompleted() override;

    QLabel* major_;
    QLabel* minor_;
    QProgressBar* progress_;
    InstallResult result_;
};

// The first control inside `parent` that Tab would reach; null when there is none.
QWidget* FirstFocusable(QWidget* parent);

// The page object for ids 10, 20, 30 and 40; none for any other id.
std::unique_ptr<CWizStepBase> CreateWizStep(int id, CWizardDlg& frame);

class CWizardDlg : public QWidget {
public:
    CWizardDlg(CSetupMain& main, SetupState& state);
    ~CWizardDlg() override;

    void OnInitDialog();
    void OnNext();
    void OnBack();
    // Enter on the frame itself does nothing.
    void OnOK() {}
    void UpdateButtons();

    CWizStepBase* CurrentPage() const { return page_; }
    bool IsCompleted() const { return completed_; }
    void SetCompleted();
    // True while page 40 installs: Back, Next and Cancel wait.
    bool IsBusy() const { return busy_; }

    CSetupMain& Main() const { return main_; }
    SetupState& State() const { return state_; }
    QPushButton* BackButton() const { return back_; }
    QPushButton* NextButton() const { return next_; }
    QPushButton* CancelButton() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void GoTo(int id);

    CSetupMain& main_;
    SetupState& state_;
    QWidget* pageArea_;
    QPushButton* back_;
    QPushButton* next_;
    QPushButton* cancel_;
    CWizStepBase* page_ = nullptr;  // owned as a child widget
    bool completed_ = false;
    bool busy_ = false;
};

}  // namespace setup

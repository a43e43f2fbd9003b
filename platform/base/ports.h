// Service ports: what the model and view cores ask of the screen. The Qt side implements them;
// tests use the scripted implementations in platform/base/testing_ports.h.
#pragma once

#include <string>

namespace ko {

// Message box icons and buttons, and the answers, with the platform's values.
enum MessageIcon { kIconNone = 0, kIconStop = 0x10, kIconQuestion = 0x20, kIconExclamation = 0x30,
                   kIconInformation = 0x40 };
enum MessageButtons { kButtonsOk = 0, kButtonsOkCancel = 1, kButtonsYesNoCancel = 3,
                      kButtonsYesNo = 4 };
enum MessageAnswer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class IMessagePort {
public:
    virtual ~IMessagePort() = default;
    // A modal message box; text and caption are Windows-1252. Returns the button pressed.
    virtual int MessageBox(const std::string& text, const std::string& caption, int icon,
                           int buttons) = 0;
};

// The program-wide message port; a default one that answers OK/Yes and prints to stderr is used
// until the application installs its own.
IMessagePort& Messages();
void SetMessagePort(IMessagePort* port);  // nullptr restores the default

// Shorthand for AfxMessageBox-style calls with the program's caption.
int ShowMessage(const std::string& text, int icon = kIconExclamation, int buttons = kButtonsOk,
                const std::string& caption = "Ko");

}  // namespace ko

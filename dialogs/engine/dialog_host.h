// The program's one dialog host: what runs a dialog modally. The application installs the Qt
// host at start-up; tests install the fake host (dialogs/engine/fake_host.h). With none
// installed every dialog is cancelled unopened. Installing a host also answers the dialogs the
// model itself opens (model/doc_dialogs.h) with the real dialogs, run by that host.
#pragma once

namespace ko::dlg {

class DialogBase;

class IDialogHost {
public:
    virtual ~IDialogHost() = default;
    // Builds the dialog's window, opens it and runs it until it ends; returns its result.
    virtual int DoModal(DialogBase& dialog) = 0;
};

IDialogHost& DialogHost();
void SetDialogHost(IDialogHost* host);  // nullptr restores "every dialog is cancelled"

}  // namespace ko::dlg

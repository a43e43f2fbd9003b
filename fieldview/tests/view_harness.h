// The field view as the command tests drive it: the recording host and window, the scripted
// message, status, wait-cursor and dialog ports, a show and its view. A fixture derives from it
// (after ::testing::Test) and adds its own builders; the ports are installed in this order and
// the view goes first.
#pragma once

#include <memory>

#include "dialogs/engine/fake_host.h"
#include "fieldview/koview.h"
#include "fieldview/tests/view_fakes.h"
#include "model/document.h"
#include "platform/base/command_target.h"
#include "platform/base/testing_ports.h"

namespace ko::test {

struct ViewHarness {
    FakeViewHost host;
    testing::RecordingWaitCursor wait;
    testing::RecordingStatus status;
    testing::ScriptedMessages messages;
    dlg::testing::FakeDialogHost dialogHost;
    CKoDoc doc;
    FakeViewWindow window;
    std::unique_ptr<CKoView> view = std::make_unique<CKoView>(&doc, &window);

    // The command's state as a menu would show it.
    bool Enabled(int id) {
        CCmdUI ui(id);
        view->RunUpdate(ui);
        return ui.m_bEnabled;
    }
};

}  // namespace ko::test

// A list view as the command tests drive it: the scripted message, status and dialog ports and
// the clipboards in memory, installed while it lives, a show, and the view on the recording
// window, shown and active. A fixture derives from it and adds its own builders.
#pragma once

#include "dialogs/engine/fake_host.h"
#include "listviews/tests/list_fakes.h"
#include "model/document.h"
#include "platform/base/command_target.h"
#include "platform/base/recording_dc.h"
#include "platform/base/testing_ports.h"

namespace ko::test {

template <class View>
struct ListViewHarness {
    explicit ListViewHarness(CSize client = {640, 480}) {
        window.client = client;
        view.SetWindow(&window);
        RecordingDC dc;
        view.OnShowWindow(&dc);
        view.OnActivateView(true);
    }

    // The command's state as a menu would show it.
    bool Enabled(int id) {
        CCmdUI ui(id);
        view.RunUpdate(ui);
        return ui.m_bEnabled;
    }

    testing::ScriptedMessages messages;
    testing::RecordingStatus status;
    dlg::testing::FakeDialogHost dialogs;
    MemoryClipboards clipboards;
    CKoDoc doc;
    FakeListWindow window;
    View view{&doc};
};

}  // namespace ko::test

// The field view as the tests drive it. `ViewPorts` is the recording host with the scripted
// wait-cursor, status and message ports, installed while it lives. `ViewHarness` adds the scripted
// dialog host, a show and its view with the recording window: a command test's fixture derives
// from it (after ::testing::Test) and adds its own builders. `ViewHarnessWithoutDialogs` installs
// no dialog host, so every dialog is cancelled unopened as in a program without one. The members
// are made in the order they are declared, and the view goes first.
#pragma once

#include <memory>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "fieldview/koview.h"
#include "fieldview/tests/view_fakes.h"
#include "model/document.h"
#include "platform/base/command_target.h"
#include "platform/base/testing_ports.h"

namespace ko::test {

struct ViewPorts {
    FakeViewHost host;
    testing::RecordingWaitCursor wait;
    testing::RecordingStatus status;
    testing::ScriptedMessages messages;
};

// The command's state as a menu would show it.
inline bool Enabled(CKoView& view, int id) {
    CCmdUI ui(id);
    view.RunUpdate(ui);
    return ui.m_bEnabled;
}

// The numbers of the selected people, in the order they were selected.
inline std::vector<int> SelectedIds(const CKoView& view) {
    std::vector<int> ids;
    for (const CPerson* p : view.m_peopleSelection) ids.push_back(p->m_nIdNumber);
    return ids;
}

// When the harness makes its view: at once, or when the fixture has readied the show or the
// tools and calls BuildView().
enum class ViewMade { kAtOnce, kByBuildView };

struct NoDialogHost {};

template <class DialogHost>
struct BasicViewHarness : ViewPorts {
    [[no_unique_address]] DialogHost dialogHost;
    CKoDoc doc;
    FakeViewWindow window;
    std::unique_ptr<CKoView> view;

    explicit BasicViewHarness(ViewMade made = ViewMade::kAtOnce) {
        if (made == ViewMade::kAtOnce) BuildView();
    }

    void BuildView() { view = std::make_unique<CKoView>(&doc, &window); }

    bool Enabled(int id) { return test::Enabled(*view, id); }
};

using ViewHarness = BasicViewHarness<dlg::testing::FakeDialogHost>;
using ViewHarnessWithoutDialogs = BasicViewHarness<NoDialogHost>;

}  // namespace ko::test

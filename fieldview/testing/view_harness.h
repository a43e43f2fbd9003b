// The field view as the tests drive it. `BasicViewPorts<ports>` installs the recording host and
// the scripted ports named while it lives; `BasicViewHarness<ports>` adds a show and its view with
// the recording window, and a fixture derives from it (after ::testing::Test) and adds its own
// builders. `ViewHarness` installs every port, `ViewPorts` all but the dialog host: with none,
// every dialog is cancelled unopened, as in a program without one. The host and the ports are made
// in the order they are declared, before the show, and the view goes first.
#pragma once

#include <memory>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_fakes.h"
#include "model/document.h"
#include "platform/base/command_target.h"
#include "platform/base/testing_ports.h"

namespace ko::test {

// The ports a harness installs beside the host.
enum ViewPortSet : unsigned {
    kWaitCursorPort = 1,
    kStatusPort = 2,
    kMessagePort = 4,
    kDialogPort = 8,
    kServicePorts = kWaitCursorPort | kStatusPort | kMessagePort,
    kAllPorts = kServicePorts | kDialogPort,
    kHostOnly = 0,
};

struct HostPort {
    FakeViewHost host;
};
struct WaitCursorPort {
    testing::RecordingWaitCursor wait;
};
struct StatusPort {
    testing::RecordingStatus status;
};
struct MessagePort {
    testing::ScriptedMessages messages;
};
struct DialogPort {
    dlg::testing::FakeDialogHost dialogHost;
};

// The port when it is asked for, else nothing (and no member of its name).
template <bool kInstalled, class Port>
struct PortIf : Port {};
template <class Port>
struct PortIf<false, Port> {};

template <unsigned kPorts>
struct BasicViewPorts : HostPort,
                        PortIf<(kPorts & kWaitCursorPort) != 0, WaitCursorPort>,
                        PortIf<(kPorts & kStatusPort) != 0, StatusPort>,
                        PortIf<(kPorts & kMessagePort) != 0, MessagePort>,
                        PortIf<(kPorts & kDialogPort) != 0, DialogPort> {};

using ViewPorts = BasicViewPorts<kServicePorts>;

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

template <unsigned kPorts>
struct BasicViewHarness : BasicViewPorts<kPorts> {
    CKoDoc doc;
    FakeViewWindow window;
    std::unique_ptr<CKoView> view;

    explicit BasicViewHarness(ViewMade made = ViewMade::kAtOnce) {
        if (made == ViewMade::kAtOnce) BuildView();
    }

    void BuildView() { view = std::make_unique<CKoView>(&doc, &window); }

    bool Enabled(int id) { return test::Enabled(*view, id); }
};

using ViewHarness = BasicViewHarness<kAllPorts>;

}  // namespace ko::test

/*
 * Tests command routing through a CommandRoute, which walks its targets in order and steps over a
 * null entry. For an id, the first target with a handler runs it. Update asks update handlers in
 * the same order for the enable and check state. Execute returns false for a command that nothing
 * handles or that an update handler disables. Each fixture handler appends "name:id" to the shared
 * log, so a test can read which target ran.
 */
#include "platform/base/command_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ko {
namespace {

// Four targets in route order, each logging the commands it runs.
struct RouteFixture : ::testing::Test {
    CCmdTarget view, child, frame, app;
    std::vector<std::string> log;

    void Handle(CCmdTarget& t, const std::string& name, int id) {
        t.OnCommand(id, [this, name, id] { log.push_back(name + ":" + std::to_string(id)); });
    }
    // The route is built with a null entry between child and frame, and every test expects the
    // route to pass over it.
    CommandRoute Route() { return CommandRoute({&view, &child, nullptr, &frame, &app}); }
};

TEST_F(RouteFixture, FirstHandlerOnTheRouteRuns) {
    Handle(app, "app", 1);
    Handle(frame, "frame", 1);
    Handle(view, "view", 2);
    Handle(app, "app", 2);
    Handle(child, "child", 3);
    Handle(app, "app", 4);
    for (int id : {1, 2, 3, 4}) EXPECT_TRUE(Route().Execute(id));
    EXPECT_EQ(log, (std::vector<std::string>{"frame:1", "view:2", "child:3", "app:4"}));
}

TEST_F(RouteFixture, CommandWithoutHandlerIsDisabledAndDropped) {
    Handle(frame, "frame", 1);
    EXPECT_TRUE(Route().Update(1).m_bEnabled);
    EXPECT_FALSE(Route().Update(99).m_bEnabled);
    EXPECT_FALSE(Route().Execute(99));
    EXPECT_TRUE(log.empty());
}

TEST_F(RouteFixture, FirstUpdateHandlerDecidesEnableAndCheck) {
    Handle(app, "app", 5);
    // The view's update handler disables a command that the application handles.
    view.OnUpdateCommand(5, [](CCmdUI& ui) { ui.Enable(false); });
    frame.OnUpdateCommand(5, [](CCmdUI& ui) { ui.Enable(true); });
    EXPECT_FALSE(Route().Update(5).m_bEnabled);
    EXPECT_FALSE(Route().Execute(5));  // a disabled command does not run
    EXPECT_TRUE(log.empty());

    // An update handler alone (no command handler) leaves the command enabled: it decides.
    child.OnUpdateCommand(6, [](CCmdUI& ui) { ui.SetCheck(1); });
    const CCmdUI ui = Route().Update(6);
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_nCheck, 1);
}

TEST_F(RouteFixture, RangesAndReplacedEntries) {
    frame.OnCommandRange(100, 103, [this](int id) { log.push_back("range:" + std::to_string(id)); });
    // This update handler enables only 100 and 101. So Execute(102) fails even though the range
    // handler covers it, and 104 lies past the range end of 103.
    frame.OnUpdateCommandRange(100, 103, [](CCmdUI& ui) { ui.Enable(ui.m_nID < 102); });
    EXPECT_TRUE(Route().Execute(101));
    EXPECT_FALSE(Route().Execute(102));
    EXPECT_FALSE(Route().Execute(104));
    Handle(frame, "first", 7);
    Handle(frame, "second", 7);
    EXPECT_TRUE(Route().Execute(7));
    EXPECT_EQ(log, (std::vector<std::string>{"range:101", "second:7"}));
}

TEST_F(RouteFixture, HandlerMayReplaceItselfWhileRunning) {
    view.OnCommand(8, [this] {
        log.push_back("old");
        // Registering id 8 again from inside its own running handler must not disturb that call.
        // The second Execute runs the new handler.
        view.OnCommand(8, [this] { log.push_back("new"); });
    });
    Route().Execute(8);
    Route().Execute(8);
    EXPECT_EQ(log, (std::vector<std::string>{"old", "new"}));
}

}  // namespace
}  // namespace ko

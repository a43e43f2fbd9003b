/*
 * Checks that setup::Payload finds an entry by name regardless of case but otherwise needs the
 * exact name, so a shorter name, an empty one or one with a trailing blank finds nothing. It also
 * checks the fake payload's main program and licence, and that a default Payload has no main
 * program.
 */
#include <gtest/gtest.h>

#include "setup/payload.h"
#include "setup/testing/fake_setup_env.h"

namespace {

TEST(Payload, NamesAreFoundWithoutRegardToCase) {
    setup_testing::TestPayload test;
    const setup::Payload& payload = test.payload;
    struct Case {
        const char* name;
        const char* found;  // null: none
    } cases[] = {{"index.html", "index.html"}, {"INDEX.HTML", "index.html"},
                 {"Demo-3.SHO", "demo-3.sho"}, {"index.htm", nullptr},
                 {"", nullptr},                {"index.html ", nullptr}};
    for (const Case& c : cases) {
        const setup::PayloadEntry* entry = payload.Find(c.name);
        if (c.found) {
            ASSERT_NE(entry, nullptr) << c.name;
            // The entry keeps its own spelling, not the one asked for: "INDEX.HTML" finds
            // "index.html".
            EXPECT_STREQ(entry->name, c.found);
        } else {
            EXPECT_EQ(entry, nullptr) << c.name;
        }
    }
    ASSERT_NE(payload.MainProgram(), nullptr);
    EXPECT_STREQ(payload.MainProgram()->name, "korvell");
    EXPECT_EQ(payload.License(), "THE LICENCE\n\nTerms.\n");
    EXPECT_EQ(setup::Payload{}.MainProgram(), nullptr);
}

}  // namespace

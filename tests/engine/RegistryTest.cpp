/*
 * Registers a class that has only static flags, changes them, and checks that the registry reads
 * the live values by "Class.field" name and can put the starting ones back.
 */
#include "engine/Fields.h"
#include "engine/Registry.h"

#include <gtest/gtest.h>

namespace {

// A class with shared flags and no component behaviour.
class Flagged {
public:
    static inline bool lit = true;
    static inline int count = 3;
    static void describe(gk::Fields<Flagged>& f) {
        f.shared("lit", &Flagged::lit);
        f.shared("count", &Flagged::count);
    }
};

// Runs while statics are initialised, before any test body, so the names can already be looked up
// there.
[[maybe_unused]] const bool flaggedRegistered = gk::Registry::get().addFlags<Flagged>("Flagged");

} // namespace

TEST(Registry, SharedFlagsAreReadByNameAndResetToTheirStartingValues) {
    Flagged::lit = false;
    Flagged::count = 9;
    const gk::SharedFlagInfo* lit = gk::Registry::get().shared("Flagged.lit");
    ASSERT_NE(lit, nullptr);
    EXPECT_FALSE(lit->get().boolean);
    EXPECT_EQ(gk::Registry::get().shared("Flagged.count")->get().number, 9);
    gk::Registry::get().resetShared();
    EXPECT_TRUE(Flagged::lit);
    EXPECT_EQ(Flagged::count, 3);
    EXPECT_EQ(gk::Registry::get().find("Flagged"), nullptr) << "flags alone make no scene component";
}

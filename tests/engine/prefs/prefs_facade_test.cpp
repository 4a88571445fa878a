/*
 * Checks that the static Prefs calls reach whichever store was last passed to SetCurrent, and that
 * without one they return defaults and log warnings. Prefs is handed a plain pointer while the
 * test owns the store. That pointer is shared by the whole process, so the fixture resets it after
 * each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "tests/engine/prefs/prefs_test_util.h"
#include "tests/support/harness.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;

class PrefsFacade : public ::testing::Test {
protected:
    // Without this reset the next test would start with a current store, and the first test
    // asserts that there is none.
    void TearDown() override { Prefs::SetCurrent(nullptr); }
};

TEST_F(PrefsFacade, WithoutAStoreGetsGiveDefaultsAndEachWriteWarnsOnce) {
    ASSERT_EQ(Prefs::Current(), nullptr);
    EXPECT_EQ(Prefs::GetInt("money", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("name", "anon"), "anon");
    EXPECT_TRUE(Prefs::GetBool("tutorial", true));
    EXPECT_FALSE(Prefs::HasKey("money"));

    // Capturing starts after the reads, so the warnings counted below belong to the writes.
    LogCapture log;
    Prefs::SetInt("money", 1);
    Prefs::SetFloat("volume", 1);
    Prefs::SetString("name", "x");
    Prefs::SetBool("tutorial", false);
    Prefs::DeleteKey("money");
    { Prefs::Batch batch; }
    // Four setters and one delete make five; the empty batch adds none. SetBool warns once under
    // its own name.
    ASSERT_EQ(CountAtLevel(log, LogLevel::Warning), 5);
    EXPECT_EQ(log.Lines().size(), 5u);
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("SetInt('money')"));
    EXPECT_THAT(log.Lines()[3].text, HasSubstr("SetBool('tutorial')"));
}

TEST_F(PrefsFacade, ReadsAndWritesTheCurrentStore) {
    auto store = PreferenceStore::OpenInMemory();
    Prefs::SetCurrent(store.get());
    EXPECT_EQ(Prefs::Current(), store.get());
    Prefs::SetInt("money", 3);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("name", "Ana");
    Prefs::SetBool("tutorial", true);
    EXPECT_EQ(store->GetInt("money"), 3);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("name"), "Ana");
    EXPECT_TRUE(Prefs::GetBool("tutorial", false));
    Prefs::DeleteKey("money");
    EXPECT_FALSE(Prefs::HasKey("money"));

    Prefs::SetCurrent(nullptr);
    // The store is still alive and holds "Ana", so the default shows that Prefs has let go of it.
    EXPECT_EQ(Prefs::GetString("name", "none"), "none");
}

TEST_F(PrefsFacade, BatchCommitsOnTheCurrentStoreAtScopeEnd) {
    TempDir dir;
    auto store = PreferenceStore::Open(dir.Path());
    auto reader = PreferenceStore::Open(dir.Path());
    Prefs::SetCurrent(store.get());
    {
        Prefs::Batch batch;
        Prefs::SetInt("a", 1);
        Prefs::SetInt("b", 2);
        EXPECT_EQ(store->BatchDepth(), 1);
        // Read through the second connection, since the store itself would see its own pending
        // write.
        EXPECT_FALSE(reader->HasKey("a"));
    }
    EXPECT_EQ(store->BatchDepth(), 0);
    EXPECT_EQ(reader->GetInt("b"), 2);
}

}  // namespace
}  // namespace engine::test

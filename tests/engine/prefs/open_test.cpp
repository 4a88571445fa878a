#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <random>
#include <regex>

#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/prefs_test_util.h"
#include "tests/support/harness.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// A plain SQLite file made with constant SQL, not through the store.
void MakeDb(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// A real store with enough data to span many pages, closed cleanly.
void MakeStore(const fs::path& dir, int keys) {
    auto store = PreferenceStore::Open(dir);
    PreferenceStore::Batch b(*store);
    for (int i = 0; i < keys; ++i)
        store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenFileIsMovedAside : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFileIsMovedAside, StartsEmptyWithOneWarning) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    GetParam().make(dir.Path());
    std::string before = ReadBytes(file);
    ASSERT_FALSE(before.empty());
    std::string walBefore =
        fs::exists(dir.Path() / "prefs.db-wal") ? ReadBytes(dir.Path() / "prefs.db-wal") : "";

    {
        LogCapture log;
        auto store = PreferenceStore::Open(dir.Path());
        ASSERT_THAT(log.Lines(), SizeIs(1));
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_THAT(log.Lines()[0].text, HasSubstr(file.string()));
        EXPECT_THAT(log.Lines()[0].text, HasSubstr("prefs.db.broken-"));
        EXPECT_TRUE(store->All().empty());
        store->SetInt("money", 5);
    }

    auto broken = FilesStartingWith(dir.Path(), "prefs.db.broken-");
    std::sort(broken.begin(), broken.end());
    ASSERT_FALSE(broken.empty());
    EXPECT_TRUE(std::regex_match(broken[0], std::regex(R"(prefs\.db\.broken-\d{8}T\d{6})"))) << broken[0];
    EXPECT_TRUE(ReadBytes(dir.Path() / broken[0]) == before) << "the broken file was changed, not just moved";
    if (!walBefore.empty()) {
        EXPECT_THAT(broken, ElementsAre(broken[0], broken[0] + "-shm", broken[0] + "-wal"));
        EXPECT_TRUE(ReadBytes(dir.Path() / (broken[0] + "-wal")) == walBefore);
    }

    // The new store is a normal one: it persists and opens quietly.
    LogCapture log;
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store->GetInt("money"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFileIsMovedAside,
    ::testing::Values(BrokenCase{"GarbageBytes",
                                 [](const fs::path& d) { WriteBytes(d / "prefs.db", RandomBytes(8192, 1)); }},
                      BrokenCase{"GarbageWithWalAndShm",
                                 [](const fs::path& d) {
                                     WriteBytes(d / "prefs.db", RandomBytes(5000, 2));
                                     WriteBytes(d / "prefs.db-wal", RandomBytes(3000, 3));
                                     WriteBytes(d / "prefs.db-shm", RandomBytes(32768, 4));
                                 }},
                      BrokenCase{"ShorterThanAHeader",
                                 [](const fs::path& d) { WriteBytes(d / "prefs.db", "SQLite format 3"); }},
                      BrokenCase{"TruncatedToHalf",
                                 [](const fs::path& d) {
                                     MakeStore(d, 300);
                                     fs::resize_file(d / "prefs.db", fs::file_size(d / "prefs.db") / 2);
                                 }},
                      BrokenCase{"TruncatedToOnePage",
                                 [](const fs::path& d) {
                                     MakeStore(d, 300);
                                     fs::resize_file(d / "prefs.db", 4096);
                                 }},
                      BrokenCase{"OverwrittenPages",
                                 [](const fs::path& d) {
                                     MakeStore(d, 300);
                                     std::string bytes = ReadBytes(d / "prefs.db");
                                     bytes.replace(4096, 8192, RandomBytes(8192, 5));
                                     WriteBytes(d / "prefs.db", bytes);
                                 }},
                      BrokenCase{"OtherApplicationsDatabase",
                                 [](const fs::path& d) {
                                     MakeDb(d / "prefs.db",
                                            "CREATE TABLE settings (name TEXT PRIMARY KEY, value TEXT);"
                                            "INSERT INTO settings VALUES ('volume', '3');");
                                 }},
                      BrokenCase{
                          "OurTableWithoutTheMarker",
                          [](const fs::path& d) {
                              MakeDb(
                                  d / "prefs.db",
                                  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                                  "ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID;");
                          }},
                      BrokenCase{"MarkerWithOtherColumns",
                                 [](const fs::path& d) {
                                     MakeDb(d / "prefs.db",
                                            "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT);"
                                            "PRAGMA application_id = 1128354393; PRAGMA user_version = 1;");
                                 }},
                      BrokenCase{"NewerSchemaVersion",
                                 [](const fs::path& d) {
                                     MakeStore(d, 3);
                                     MakeDb(d / "prefs.db", "PRAGMA user_version = 2;");
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStoreOpen, EmptyFileIsANewStoreNotABrokenOne) {
    TempDir dir;
    WriteBytes(dir.Path() / "prefs.db", "");
    LogCapture log;
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "prefs.db.broken-").empty());
    store->SetInt("a", 1);
    EXPECT_EQ(PreferenceStore::Open(dir.Path())->GetInt("a"), 1);
}

TEST(PreferenceStoreOpen, CreatesMissingFolders) {
    TempDir dir;
    fs::path data = dir.Path() / "a" / "b";
    PreferenceStore::Open(data)->SetInt("a", 1);
    EXPECT_TRUE(fs::is_regular_file(data / "prefs.db"));
}

TEST(PreferenceStoreOpen, UnwritableFolderThrowsNamingThePathAndReason) {
    TempDir dir;
    fs::path data;
    std::string reason;
    if (geteuid() == 0) {
        // Root ignores permission bits; a folder below a regular file cannot exist.
        WriteBytes(dir.Path() / "file", "x");
        data = dir.Path() / "file" / "sub";
        reason = "Not a directory";
    } else {
        data = dir.Path() / "locked";
        fs::create_directory(data);
        ASSERT_EQ(chmod(data.c_str(), 0500), 0);
        reason = "Permission denied";
    }
    try {
        PreferenceStore::Open(data);
        ADD_FAILURE() << "opened a store in an unwritable folder";
    } catch (const PrefsError& e) {
        EXPECT_THAT(e.what(), HasSubstr(data.string()));
        EXPECT_THAT(e.what(), HasSubstr(reason));
    }
    chmod(data.c_str(), 0700);
}

TEST(PreferenceStoreOpen, DataFolderThatIsAFileThrows) {
    TempDir dir;
    WriteBytes(dir.Path() / "file", "x");
    EXPECT_THROW(PreferenceStore::Open(dir.Path() / "file"), PrefsError);
}

// The child sets values one by one and reports each finished set through a
// pipe; the parent kills it mid-run and every reported value must be on disk.
class PreferenceStoreKill : public ::testing::TestWithParam<int> {};

TEST_P(PreferenceStoreKill, EveryCompletedSetSurvivesSigkill) {
    const int killAfter = GetParam();
    constexpr int kTotal = 5000;
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        try {
            auto store = PreferenceStore::Open(dir.Path());
            for (int i = 0; i < kTotal; ++i) {
                // Alternate kinds and sizes so the kill lands in differently shaped writes.
                if (i % 3 == 0) store->SetInt("n" + std::to_string(i), i);
                if (i % 3 == 1) store->SetFloat("n" + std::to_string(i), static_cast<float>(i) / 4);
                if (i % 3 == 2)
                    store->SetString("n" + std::to_string(i), std::string(50 + i % 5000, 'a' + i % 26));
                char done = 1;
                if (write(fds[1], &done, 1) != 1) _exit(3);
            }
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    close(fds[1]);
    int reported = 0;
    char buf[4096];
    while (reported < killAfter) {
        ssize_t n = read(fds[0], buf, 1);
        if (n <= 0) break;
        reported += static_cast<int>(n);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Reports written before the kill landed count too.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) reported += static_cast<int>(n);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended before the kill, exit " << WEXITSTATUS(status);
    ASSERT_GE(reported, killAfter);

    LogCapture log;
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_TRUE(log.Lines().empty());
    std::vector<int> lost;
    for (int i = 0; i < reported; ++i) {
        std::string key = "n" + std::to_string(i);
        bool ok = i % 3 == 0   ? store->GetInt(key, -1) == i
                  : i % 3 == 1 ? store->GetFloat(key, -1) == static_cast<float>(i) / 4
                               : store->GetString(key) == std::string(50 + i % 5000, 'a' + i % 26);
        if (!ok) lost.push_back(i);
    }
    EXPECT_TRUE(lost.empty()) << lost.size() << " completed sets lost, first " << lost[0];
    // At most the set in flight may also have landed.
    EXPECT_LE(store->All().size(), static_cast<size_t>(reported) + 1);
}

INSTANTIATE_TEST_SUITE_P(KillPoints, PreferenceStoreKill, ::testing::Values(1, 37, 160));

}  // namespace
}  // namespace engine::test

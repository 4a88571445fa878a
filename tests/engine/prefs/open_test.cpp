/*
 * Tests how PreferenceStore::Open treats whatever it finds in prefs.db and its SQLite side files.
 * Damaged or foreign files must be moved aside with one warning and replaced by an empty store,
 * while healthy stores, including those a crash left with a pending write-ahead log, must open
 * silently with their data. Files are prepared by helpers that run a real store or plain SQLite
 * and then alter the bytes on disk. Locks and sudden death need a second process, so those tests
 * fork and synchronise through pipes.
 */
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
    // mt19937 yields the same sequence on every platform, so a seed stands for the same garbage in
    // each run.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// A plain SQLite file made with constant SQL, not through the store.
void MakeDb(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves this helper only; the calling test runs on with the failure recorded.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// A real store with enough data to span many pages, closed cleanly.
void MakeStore(const fs::path& dir, int keys) {
    auto store = PreferenceStore::Open(dir);
    // Declared after the store, so the batch ends before the store closes. With 300 keys the
    // values alone take 60,000 bytes, about 15 pages of 4096.
    PreferenceStore::Batch b(*store);
    for (int i = 0; i < keys; ++i)
        store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

// A real store with bytes at `offset` of prefs.db replaced.
void PatchStore(const fs::path& dir, size_t offset, const std::string& bytes) {
    MakeStore(dir, 300);
    std::string file = ReadBytes(dir / "prefs.db");
    // Overwrites in place, so the length of the file and the bytes around the patch stay as the
    // store wrote them.
    file.replace(offset, bytes.size(), bytes);
    WriteBytes(dir / "prefs.db", file);
}

// A real store with the first `from` in prefs.db's bytes replaced by `to`, of the same length.
void ReplaceInStore(const fs::path& dir, const std::string& from, const std::string& to) {
    MakeStore(dir, 300);
    std::string file = ReadBytes(dir / "prefs.db");
    size_t at = file.find(from);
    // Without a match the store would stay healthy and the case would prove nothing.
    ASSERT_NE(at, std::string::npos) << from;
    // Just the first match changes. Equal lengths matter because SQLite stores sizes and offsets
    // next to the text; a shift would damage far more than the case intends. Turning key10 into
    // key99 leaves one stored key out of order in an otherwise intact page.
    file.replace(at, to.size(), to);
    WriteBytes(dir / "prefs.db", file);
}

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;
};
// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenFileIsMovedAside : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFileIsMovedAside, StartsEmptyWithOneWarning) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    GetParam().make(dir.Path());
    std::string before = ReadBytes(file);
    // An empty file counts as a new store, so a case that produced one would not test damage at
    // all.
    ASSERT_FALSE(before.empty());
    // Stays empty when the case leaves no -wal, and the side-file checks below are then skipped.
    std::string walBefore =
        fs::exists(dir.Path() / "prefs.db-wal") ? ReadBytes(dir.Path() / "prefs.db-wal") : "";

    {
        LogCapture log;
        auto store = PreferenceStore::Open(dir.Path());
        // ASSERT rather than EXPECT, because the next lines index the first log entry.
        ASSERT_THAT(log.Lines(), SizeIs(1));
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_THAT(log.Lines()[0].text, HasSubstr(file.string()));
        EXPECT_THAT(log.Lines()[0].text, HasSubstr("prefs.db.broken-"));
        EXPECT_TRUE(store->All().empty());
        // Written into the replacement store and read back at the end, after the scope has closed
        // it.
        store->SetInt("money", 5);
    }

    auto broken = FilesStartingWith(dir.Path(), "prefs.db.broken-");
    // A name sorts before longer names that begin with it, so the database comes first, then its
    // -shm and -wal.
    std::sort(broken.begin(), broken.end());
    ASSERT_FALSE(broken.empty());
    // regex_match needs the whole name to fit, for example prefs.db.broken-20261222T211500, so a
    // side file in first place would fail.
    EXPECT_TRUE(std::regex_match(broken[0], std::regex(R"(prefs\.db\.broken-\d{8}T\d{6})"))) << broken[0];
    // Comparing inside EXPECT_TRUE keeps kilobytes of binary data out of a failure message.
    EXPECT_TRUE(ReadBytes(dir.Path() / broken[0]) == before) << "the broken file was changed, not just moved";
    if (!walBefore.empty()) {
        // The side files must move under the same new name. Left behind, the old -wal would sit
        // beside the fresh prefs.db.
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
                                     // The header survives, but pages that the remaining half
                                     // refers to are gone.
                                     fs::resize_file(d / "prefs.db", fs::file_size(d / "prefs.db") / 2);
                                 }},
                      BrokenCase{"TruncatedToOnePage",
                                 [](const fs::path& d) {
                                     MakeStore(d, 300);
                                     // Keeps the first page, which holds the header and the
                                     // schema, and drops the pages behind it.
                                     fs::resize_file(d / "prefs.db", 4096);
                                 }},
                      BrokenCase{"OverwrittenPages",
                                 [](const fs::path& d) {
                                     MakeStore(d, 300);
                                     std::string bytes = ReadBytes(d / "prefs.db");
                                     // 8192 bytes from offset 4096 cover the second and third
                                     // page; the first stays intact, so a check of header and
                                     // schema alone would pass.
                                     bytes.replace(4096, 8192, RandomBytes(8192, 5));
                                     WriteBytes(d / "prefs.db", bytes);
                                 }},
                      BrokenCase{"OtherApplicationsDatabase",
                                 [](const fs::path& d) {
                                     // A perfectly sound database can still be refused: its table
                                     // is not the one the store uses.
                                     MakeDb(d / "prefs.db",
                                            "CREATE TABLE settings (name TEXT PRIMARY KEY, value TEXT);"
                                            "INSERT INTO settings VALUES ('volume', '3');");
                                 }},
                      BrokenCase{
                          "OurTableWithoutTheMarker",
                          [](const fs::path& d) {
                              // The columns are right, but application_id is not set, so matching
                              // the table alone does not make the file a store.
                              MakeDb(
                                  d / "prefs.db",
                                  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                                  "ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID;");
                          }},
                      BrokenCase{"MarkerWithOtherColumns",
                                 [](const fs::path& d) {
                                     // The reverse of the case above: the marker is present and
                                     // the columns differ.
                                     MakeDb(d / "prefs.db",
                                            "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT);"
                                            "PRAGMA application_id = 1128354393; PRAGMA user_version = 1;");
                                 }},
                      BrokenCase{"NewerSchemaVersion",
                                 [](const fs::path& d) {
                                     MakeStore(d, 3);
                                     // Built by the store itself and then raised to version 2, so
                                     // the version number is the sole difference.
                                     MakeDb(d / "prefs.db", "PRAGMA user_version = 2;");
                                 }},
                      BrokenCase{"HeaderWriteVersion", [](const fs::path& d) { PatchStore(d, 18, "\x03"); }},
                      BrokenCase{"HeaderReadVersion", [](const fs::path& d) { PatchStore(d, 19, "\x03"); }},
                      BrokenCase{"SchemaFormat", [](const fs::path& d) { PatchStore(d, 47, "\x09"); }},
                      BrokenCase{"PageSize", [](const fs::path& d) { PatchStore(d, 16, "\x03\x00"); }},
                      BrokenCase{"DamagedSchemaText",
                                 [](const fs::path& d) { ReplaceInStore(d, "CREATE TABLE prefs", "CREATE TABLE pr(fs"); }},
                      BrokenCase{"SchemaTextNamesAnotherTable",
                                 [](const fs::path& d) { ReplaceInStore(d, "CREATE TABLE prefs", "CREATE TABLE prefz"); }},
                      BrokenCase{"SchemaTextNamesAnUnknownCollation",
                                 [](const fs::path& d) {
                                     // Both texts are 36 characters long: COLLATE Q takes the room
                                     // of NOT NULL and one of the two spaces. The SQL still
                                     // parses, and what fails is the lookup of the collation.
                                     ReplaceInStore(d, "key TEXT PRIMARY KEY NOT NULL,  kind",
                                                    "key TEXT COLLATE Q PRIMARY KEY, kind");
                                 }},
                      BrokenCase{"RowsOutOfKeyOrder",
                                 [](const fs::path& d) { ReplaceInStore(d, "key10", "key99"); }},
                      BrokenCase{"TriggerOnTheTable",
                                 [](const fs::path& d) {
                                     MakeStore(d, 3);
                                     // Rows, columns and marker are all good here, but with this
                                     // trigger each insert would empty the table.
                                     MakeDb(d / "prefs.db",
                                            "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
                                 }},
                      BrokenCase{"ViewInPlaceOfTheTable",
                                 [](const fs::path& d) {
                                     // The view offers the right name, columns and marker, so
                                     // checking the column list by itself would not tell it from
                                     // the table.
                                     MakeDb(d / "prefs.db",
                                            "CREATE TABLE t (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                                            "ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID;"
                                            "CREATE VIEW prefs AS SELECT * FROM t;"
                                            "PRAGMA application_id = 1128354393; PRAGMA user_version = 1;");
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Copies prefs.db and its -wal while a store still has them open, as a crash
// would leave them: the last `keys` sets are frames in the -wal only.
void CopyLiveStore(const fs::path& dir, int keys) {
    fs::path live = dir / "live";
    auto store = PreferenceStore::Open(live);
    // No batch here, so each set is committed by itself. The case that cuts the log relies on
    // this.
    for (int i = 0; i < keys; ++i) store->SetInt("key" + std::to_string(i), i);
    ASSERT_GT(fs::file_size(live / "prefs.db-wal"), 0u);
    // Copied before the store closes, since closing the last connection moves the log into
    // prefs.db. The -shm is left out; SQLite rebuilds it from the -wal.
    fs::copy_file(live / "prefs.db", dir / "prefs.db");
    fs::copy_file(live / "prefs.db-wal", dir / "prefs.db-wal");
}

struct GoodCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    int keys;  // key0..key<keys-1> must read back
};
void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.name;
}

// Setting a good store aside would lose the player's progress.
class GoodStoreIsKept : public ::testing::TestWithParam<GoodCase> {};

// Opens the prepared store, looks for every expected key, then writes through it and reads that
// value from a second store opened while the first is still in use.
TEST_P(GoodStoreIsKept, OpensQuietlyWithEverySavedKey) {
    TempDir dir;
    GetParam().make(dir.Path());
    LogCapture log;
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "prefs.db.broken-").empty());
    std::vector<int> lost;
    // The fallback -1 keeps a missing key0 apart from its saved value 0.
    for (int i = 0; i < GetParam().keys; ++i)
        if (store->GetInt("key" + std::to_string(i), -1) != i) lost.push_back(i);
    // The message, lost[0] included, is evaluated on failure only, when the list has an entry.
    EXPECT_TRUE(lost.empty()) << lost.size() << " keys lost, first " << lost[0];
    store->SetInt("after", 1);
    EXPECT_EQ(PreferenceStore::Open(dir.Path())->GetInt("after"), 1);
}

void MakeIntStore(const fs::path& dir, int keys) {
    auto store = PreferenceStore::Open(dir);
    PreferenceStore::Batch b(*store);
    // Each value equals its index, which is what GoodStoreIsKept compares against.
    for (int i = 0; i < keys; ++i) store->SetInt("key" + std::to_string(i), i);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodStoreIsKept,
    ::testing::Values(GoodCase{"TenThousandKeys", [](const fs::path& d) { MakeIntStore(d, 10'000); }, 10'000},
                      GoodCase{"WalWithPendingFrames", [](const fs::path& d) { CopyLiveStore(d, 50); }, 50},
                      GoodCase{"WalCutInItsLastFrame",
                               [](const fs::path& d) {
                                   CopyLiveStore(d, 50);
                                   // 100 bytes is less than one log frame, so the last commit
                                   // alone becomes incomplete and is dropped. That was key49; key0
                                   // to key48 remain, hence 49 keys.
                                   fs::resize_file(d / "prefs.db-wal",
                                                   fs::file_size(d / "prefs.db-wal") - 100);
                               },
                               49},
                      GoodCase{"GarbageShmBesideAPendingWal",
                               [](const fs::path& d) {
                                   CopyLiveStore(d, 50);
                                   // The -shm is merely an index into the -wal, so garbage in it
                                   // must not cost any data.
                                   WriteBytes(d / "prefs.db-shm", RandomBytes(32768, 6));
                               },
                               50},
                      GoodCase{"GarbageWalBesideAClosedStore",
                               [](const fs::path& d) {
                                   MakeIntStore(d, 50);
                                   // The 50 keys are already in prefs.db, and random bytes do not
                                   // carry the checksums of a real log, so SQLite has nothing to
                                   // replay from them.
                                   WriteBytes(d / "prefs.db-wal", RandomBytes(5000, 7));
                               },
                               50}),
    [](const auto& info) { return std::string(info.param.name); });

// The child holds the file in the given way until the parent closes the pipe.
class OtherProcess {
public:
    // Returns once the child has reported, so the lock is either held or known to have failed by
    // then. ready carries one byte from the child to the parent; hold_ carries nothing and serves
    // through its closing.
    OtherProcess(const fs::path& file, int flags, const char* sql) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(hold_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            char ok = sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK &&
                      sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
            // _exit skips the exit handlers and buffered output inherited from the test process,
            // which would otherwise run or print twice.
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            // The child has its own copy of the write end. While that stays open, the read below
            // would never see the end of the pipe.
            close(hold_[1]);
            char c;
            // Blocks until the parent closes its end. The connection is deliberately left open
            // meanwhile, since it holds the lock.
            while (read(hold_[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        // With this copy closed, the read below ends when the child dies before reporting, or when
        // fork failed, and does not hang.
        close(ready[1]);
        close(hold_[0]);
        if (read(ready[0], &holding_, 1) != 1) holding_ = 0;
        close(ready[0]);
    }
    ~OtherProcess() {
        // Closing must come before the wait, because the child exits on seeing the pipe close.
        // After waitpid its locks are gone, so the caller can open the file at once.
        close(hold_[1]);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool Holding() const { return holding_ == 1; }

private:
    int hold_[2] = {-1, -1};
    pid_t pid_ = -1;
    char holding_ = 0;
};

TEST(PreferenceStoreOpen, StoreReadByAnotherProcessOpensNormally) {
    TempDir dir;
    MakeIntStore(dir.Path(), 50);
    // BEGIN alone takes no lock in SQLite; the SELECT is what starts the read.
    OtherProcess reader(dir.Path() / "prefs.db", SQLITE_OPEN_READONLY, "BEGIN; SELECT count(*) FROM prefs;");
    ASSERT_TRUE(reader.Holding());
    LogCapture log;
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store->GetInt("key49"), 49);
    store->SetInt("after", 1);
    EXPECT_EQ(store->GetInt("after"), 1);
}

TEST(PreferenceStoreOpen, StoreLockedByAnotherProcessIsAnErrorNotDamage) {
    TempDir dir;
    MakeIntStore(dir.Path(), 50);
    std::string before = ReadBytes(dir.Path() / "prefs.db");
    {
        // The scope ends the other process before the last lines open the store again.
        OtherProcess writer(dir.Path() / "prefs.db", SQLITE_OPEN_READWRITE,
                            "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;");
        ASSERT_TRUE(writer.Holding());
        try {
            PreferenceStore::Open(dir.Path());
            ADD_FAILURE() << "opened a store another process holds exclusively";
        } catch (const PrefsError& e) {
            // A lock says nothing about the state of the file, so it must surface as an error.
            // Setting the file aside would take the data away from the process that holds it.
            EXPECT_THAT(e.what(), HasSubstr("locked"));
        }
    }
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "prefs.db.broken-").empty());
    EXPECT_TRUE(ReadBytes(dir.Path() / "prefs.db") == before);
    EXPECT_EQ(PreferenceStore::Open(dir.Path())->GetInt("key49"), 49);
}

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
    // The temporary store closes at the end of this statement, before the file is looked for.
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
        // Mode 0500 lets the folder be entered and listed, but no prefs.db can be created in it.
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
    // Gives write permission back so that the folder can be cleaned up. For root the path does not
    // exist, the call fails, and the result is ignored.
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

// Forks a writer, kills it after a given number of reported sets and reopens the store. A byte is
// sent after its set has returned, so the number of bytes received is a lower bound on what must
// be on disk.
TEST_P(PreferenceStoreKill, EveryCompletedSetSurvivesSigkill) {
    const int killAfter = GetParam();
    constexpr int kTotal = 5000;
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The store is opened in the child, after the fork, because a SQLite connection must not be
    // carried across one.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        try {
            auto store = PreferenceStore::Open(dir.Path());
            for (int i = 0; i < kTotal; ++i) {
                // Alternate kinds and sizes so the kill lands in differently shaped writes.
                if (i % 3 == 0) store->SetInt("n" + std::to_string(i), i);
                // Quarters have an exact float form in this range, so the parent can compare with
                // ==. For i = 160 the kind is float and the value 40; for i = 5 it is a string of
                // 55 times 'f'.
                if (i % 3 == 1) store->SetFloat("n" + std::to_string(i), static_cast<float>(i) / 4);
                if (i % 3 == 2)
                    store->SetString("n" + std::to_string(i), std::string(50 + i % 5000, 'a' + i % 26));
                char done = 1;
                // Sent after the set has returned. Reporting earlier would count a set that the
                // kill may have cut short.
                if (write(fds[1], &done, 1) != 1) _exit(3);
            }
        } catch (...) {
            // Exit codes 2 and 3 tell a failed store from a failed pipe in the parent's message.
            _exit(2);
        }
        _exit(0);
    }
    // Otherwise the parent would itself keep the pipe open, and the draining loop below would
    // never end.
    close(fds[1]);
    int reported = 0;
    char buf[4096];
    while (reported < killAfter) {
        // One byte at a time, so the kill follows the chosen count closely; a larger read could
        // run far past it.
        ssize_t n = read(fds[0], buf, 1);
        if (n <= 0) break;
        reported += static_cast<int>(n);
    }
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting first means that the child can write no more, so the drain below sees the final
    // count.
    waitpid(pid, &status, 0);
    // Reports written before the kill landed count too.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) reported += static_cast<int>(n);
    close(fds[0]);
    // A child that ended by itself was not interrupted, so the run would say nothing about a
    // crash.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended before the kill, exit " << WEXITSTATUS(status);
    ASSERT_GE(reported, killAfter);

    LogCapture log;
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_TRUE(log.Lines().empty());
    std::vector<int> lost;
    // Rebuilds the value the child wrote for each index; the formulas must stay in step with the
    // child's loop.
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

// All three points lie far below the 5000 sets of a full run, which leaves the child busy when the
// signal comes.
INSTANTIATE_TEST_SUITE_P(KillPoints, PreferenceStoreKill, ::testing::Values(1, 37, 160));

}  // namespace
}  // namespace engine::test

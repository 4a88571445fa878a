/*
 * Puts PreferenceStore through its contract on real files and in memory: values survive closing
 * and reopening, batches commit or roll back as a unit, and failed writes show up as exceptions,
 * one log line and FirstFailure. Tests on disk declare their TempDir before any store, so stores
 * close before the folder object is destroyed. Batch tests open two connections to one folder,
 * because a writer sees its own uncommitted data and only a second connection shows what was
 * committed. Full-disk tests fork a child, lower its file size limit there and report by exit
 * code, after which the parent reopens the same files to check what was saved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>

#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/prefs_test_util.h"
#include "tests/support/harness.h"

namespace engine::test {
namespace {

using namespace std::string_literals;
using Value = std::variant<int, float, std::string>;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The key is a std::string so that bytes after a NUL count: "nul\0key"s holds 7 bytes, where a C
// string would end after 3. The name only labels failures.
struct StoredValue {
    const char* name;
    std::string key;
    Value value;
};

// The list is built on the first call and returned by reference, so begin() and end() taken from
// separate calls belong to the same vector. Keys must stay unique, because the round trip test
// compares the number of stored entries with the number of cases.
const std::vector<StoredValue>& StoredValues() {
    static const std::vector<StoredValue> cases = {
        {"IntZero", "money", 0},
        {"IntNegative", "debt", -1},
        {"IntMax", "max", std::numeric_limits<int>::max()},
        {"IntMin", "min", std::numeric_limits<int>::min()},
        {"FloatFraction", "volume", 0.1f},
        {"FloatMax", "fmax", std::numeric_limits<float>::max()},
        {"FloatDenormal", "tiny", std::numeric_limits<float>::denorm_min()},
        {"FloatInfinity", "inf", -std::numeric_limits<float>::infinity()},
        {"FloatNaN", "nan", std::numeric_limits<float>::quiet_NaN()},
        {"StringEmpty", "empty", ""s},
        {"StringUnicode", "name", "Grüße, 日本語 🎮"s},
        {"StringSqlLike", "sql", R"(it's "x"'); DROP TABLE prefs; --)"s},
        {"StringEmbeddedNul", "nul", "a\0b"s},
        {"StringLong", "long", std::string(200'000, 'x')},
        {"KeyWithQuotes", R"(it's a "key"; DROP TABLE prefs; --)", 7},
        {"KeyUnicode", "ключ-🎮", 8},
        {"KeyEmpty", "", 9},
        {"KeyWithNewline", "line\nbreak", 10},
        {"KeyWithEmbeddedNul", "nul\0key"s, 11},
        {"KeyCaseDiffers", "Money", 12},
        {"KeyLong", std::string(5000, 'k'), 13},
    };
    return cases;
}

// NaN-aware: a stored NaN must come back as NaN.
bool SameValue(const Value& a, const Value& b) {
    // NaN compares unequal to itself, so plain equality would reject the FloatNaN case even after
    // a perfect round trip. This branch needs a float on both sides.
    if (auto* fa = std::get_if<float>(&a); fa && std::holds_alternative<float>(b)) {
        float fb = std::get<float>(b);
        return std::isnan(*fa) ? std::isnan(fb) : *fa == fb;
    }
    // Variants holding different alternatives are unequal, so an int 5 that came back as the float
    // 5 fails here.
    return a == b;
}

// Picks the getter from the kind held by `like`. The defaults -42 and "default" appear nowhere in
// StoredValues, so a failed lookup cannot pass for a stored value.
Value ReadAs(const PreferenceStore& s, const std::string& key, const Value& like) {
    if (std::holds_alternative<int>(like)) return s.GetInt(key, -42);
    if (std::holds_alternative<float>(like)) return s.GetFloat(key, -42.f);
    return s.GetString(key, "default");
}

// A variant holds one alternative at a time, so just one of the three setters runs.
void Store(PreferenceStore& s, const std::string& key, const Value& v) {
    if (auto* i = std::get_if<int>(&v)) s.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
    if (auto* str = std::get_if<std::string>(&v)) s.SetString(key, *str);
}

TEST(PreferenceStoreValues, EveryKindAndKeyRoundTripsThroughReopen) {
    TempDir dir;
    {
        // The inner scope destroys this store before the second one opens, so what is read later
        // has to come from the files.
        auto store = PreferenceStore::Open(dir.Path());
        for (auto& c : StoredValues()) Store(*store, c.key, c.value);
    }
    // Capturing begins after the first store has closed, which ties the empty log to reopening
    // alone.
    LogCapture log;
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_TRUE(log.Lines().empty());
    for (auto& c : StoredValues()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(store->HasKey(c.key));
        EXPECT_TRUE(SameValue(ReadAs(*store, c.key, c.value), c.value));
    }
    // Keys that differ only in case or after a NUL are distinct, and nothing else crept in.
    auto all = store->All();
    // The loop above found every case by key; an equal count then rules out extra entries as well
    // as keys merged into one.
    ASSERT_EQ(all.size(), StoredValues().size());
    for (auto& e : all) {
        auto it = std::find_if(StoredValues().begin(), StoredValues().end(),
                               [&](const StoredValue& c) { return c.key == e.key; });
        // This has to be an ASSERT, since the next line dereferences the iterator.
        ASSERT_NE(it, StoredValues().end()) << e.key;
        EXPECT_TRUE(SameValue(e.value, it->value)) << it->name;
    }
}

TEST(PreferenceStoreValues, EmptyStringViewIsAnEmptyStringNotAbsent) {
    auto store = PreferenceStore::OpenInMemory();
    // A default string_view has a null data pointer as well as length zero, unlike a view of "".
    // It must still store a value.
    store->SetString("k", std::string_view{});
    EXPECT_TRUE(store->HasKey("k"));
    EXPECT_EQ(store->GetString("k", "default"), "");
}

TEST(PreferenceStoreValues, OverwritingWithAnotherKindReplacesTheValue) {
    auto store = PreferenceStore::OpenInMemory();
    store->SetInt("k", 5);
    store->SetString("k", "five");
    // The kind is now string, so the int getter falls back to its default. The old 5 must not live
    // on beside the new value.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "five");
    store->SetFloat("k", 5.5f);
    EXPECT_THAT(store->All(), ElementsAre(PreferenceStore::Entry{"k", 5.5f}));
}

// Every getter against every kind of stored value: only the matching kind reads back.
TEST(PreferenceStoreValues, MissingOrOtherKindReadsAsDefault) {
    auto store = PreferenceStore::OpenInMemory();
    store->SetInt("i", 5);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "x");
    struct Row {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // The diagonal holds the stored values and everything else is the default. No conversion takes
    // place: the int getter on 2.5f gives -1, not 2.
    const Row rows[] = {
        {"i", 5, -1.f, "def"},
        {"f", -1, 2.5f, "def"},
        {"s", -1, -1.f, "x"},
        {"missing", -1, -1.f, "def"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(store->GetInt(r.key, -1), r.asInt);
        EXPECT_EQ(store->GetFloat(r.key, -1.f), r.asFloat);
        EXPECT_EQ(store->GetString(r.key, "def"), r.asString);
    }
    // With no default argument, a missing key reads as the zero value of the getter's type.
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.f);
    EXPECT_EQ(store->GetString("missing"), "");
}

TEST(PreferenceStoreValues, BoolIsTrueOnlyForStoredOne) {
    auto store = PreferenceStore::OpenInMemory();
    struct Case {
        const char* name;
        std::function<void()> store;
        // Reading with both defaults tells a stored false from an unusable value. The int 2 gives
        // false both times, so it counts as false; the string "1" gives false then true, so it
        // counts as absent.
        bool withDefaultFalse, withDefaultTrue;
    };
    // The cases share one key and run in order, so each overwrites the kind left by the one
    // before, and "absent" deletes a value that really exists.
    const Case cases[] = {
        {"one", [&] { store->SetInt("b", 1); }, true, true},
        {"zero", [&] { store->SetInt("b", 0); }, false, false},
        {"two", [&] { store->SetInt("b", 2); }, false, false},
        {"minus one", [&] { store->SetInt("b", -1); }, false, false},
        {"SetBool true", [&] { store->SetBool("b", true); }, true, true},
        {"SetBool false", [&] { store->SetBool("b", false); }, false, false},
        {"absent", [&] { store->DeleteKey("b"); }, false, true},
        {"string 1", [&] { store->SetString("b", "1"); }, false, true},
        {"float 1", [&] { store->SetFloat("b", 1.f); }, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        EXPECT_EQ(store->GetBool("b", false), c.withDefaultFalse);
        EXPECT_EQ(store->GetBool("b", true), c.withDefaultTrue);
    }
    store->SetBool("b", true);
    // A bool is stored as an int, which is why the integer cases above can be read with GetBool.
    EXPECT_EQ(store->GetInt("b"), 1);
}

TEST(PreferenceStoreKeys, DeleteKeyAndDeleteAllPersist) {
    TempDir dir;
    {
        auto store = PreferenceStore::Open(dir.Path());
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetString("c", "3");
        store->DeleteKey("a");
        store->DeleteKey("never set");  // not an error
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("a", -1), -1);
        EXPECT_TRUE(store->HasKey("b"));
    }
    {
        // Each reopening checks the deletion made by the previous store: first the single key,
        // then DeleteAll.
        auto store = PreferenceStore::Open(dir.Path());
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        store->DeleteAll();
        EXPECT_TRUE(store->All().empty());
    }
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_TRUE(store->All().empty());
    store->SetInt("after", 1);  // still usable
    EXPECT_TRUE(store->HasKey("after"));
}

TEST(PreferenceStoreKeys, AllIsSortedByKeyBytes) {
    auto store = PreferenceStore::OpenInMemory();
    // Keys go in unsorted and must come out in unsigned byte order. "B" (0x42) precedes "a"
    // (0x61), and "é" starts with 0xC3 in UTF-8, so it follows "b"; comparing signed chars would
    // put it first. A prefix sorts before longer keys, giving "a", "a\0", "aa".
    for (std::string k : {"b"s, "é"s, "a\0"s, "ab"s, "B"s, ""s, "a"s})
        store->SetInt(k, static_cast<int>(k.size()));
    store->SetString("aa", "s");
    store->SetFloat("0", 0.5f);
    std::vector<std::string> keys;
    for (auto& e : store->All()) keys.push_back(e.key);
    EXPECT_THAT(keys, ElementsAre("", "0", "B", "a", "a\0"s, "aa", "ab", "b", "é"));
    // The positions come from the list above and show that floats and strings are sorted in among
    // the ints.
    EXPECT_EQ(store->All()[1], (PreferenceStore::Entry{"0", 0.5f}));
    EXPECT_EQ(store->All()[5], (PreferenceStore::Entry{"aa", "s"s}));
}

// A second connection to the same file sees only committed writes.
class PreferenceStoreBatch : public ::testing::Test {
protected:
    TempDir dir;
    // Members are built in declaration order and destroyed in reverse, so the folder must stay
    // declared above both stores.
    std::unique_ptr<PreferenceStore> writer = PreferenceStore::Open(dir.Path());
    std::unique_ptr<PreferenceStore> reader = PreferenceStore::Open(dir.Path());
};

TEST_F(PreferenceStoreBatch, PlainWritesAreCommittedAtOnce) {
    writer->SetInt("money", 10);
    EXPECT_EQ(reader->GetInt("money"), 10);
    writer->DeleteKey("money");
    EXPECT_FALSE(reader->HasKey("money"));
}

TEST_F(PreferenceStoreBatch, NestedBatchesCommitWithTheOutermost) {
    writer->BeginBatch();
    writer->SetInt("a", 1);
    writer->BeginBatch();
    writer->SetInt("b", 2);
    // The depth goes 1, 2, 1, 0 over this test, and only the step to 0 publishes anything. This
    // commit leaves the outer batch open, so "a" and "b" both stay hidden from the reader.
    writer->CommitBatch();
    EXPECT_EQ(writer->GetInt("b"), 2);  // the writer sees its own batch
    EXPECT_FALSE(reader->HasKey("a"));
    EXPECT_FALSE(reader->HasKey("b"));
    writer->CommitBatch();
    EXPECT_EQ(reader->GetInt("a"), 1);
    EXPECT_EQ(reader->GetInt("b"), 2);
    EXPECT_EQ(writer->BatchDepth(), 0);
}

TEST_F(PreferenceStoreBatch, ScopeEndCommitsAndAnExceptionRollsBack) {
    {
        PreferenceStore::Batch outer(*writer);
        writer->SetInt("kept", 1);
        try {
            // The inner batch undoes only its own work: "dropped" disappears and the deletion of
            // "kept" is reverted, while the outer batch and its write stay alive.
            PreferenceStore::Batch inner(*writer);
            writer->SetInt("dropped", 1);
            writer->DeleteKey("kept");
            throw std::runtime_error("save failed half way");
        } catch (const std::runtime_error&) {
        }
        // Unwinding destroyed the inner batch before the catch block ran, so this write joins the
        // outer batch.
        writer->SetInt("after", 1);
        EXPECT_FALSE(reader->HasKey("kept"));
    }
    EXPECT_TRUE(reader->HasKey("kept"));
    EXPECT_TRUE(reader->HasKey("after"));
    EXPECT_FALSE(reader->HasKey("dropped"));

    // With no batch around it, the same exception discards everything and brings the depth back to
    // 0.
    try {
        PreferenceStore::Batch b(*writer);
        writer->SetInt("never", 1);
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(writer->HasKey("never"));
    EXPECT_EQ(writer->BatchDepth(), 0);
}

TEST_F(PreferenceStoreBatch, ExplicitCommitAndRollback) {
    PreferenceStore::Batch b(*writer);
    writer->SetInt("a", 1);
    b.Commit();
    EXPECT_EQ(reader->GetInt("a"), 1);
    // A Batch commits once. It stays in scope until the end of the test, so its destructor also
    // runs after the manual batch below.
    EXPECT_THROW(b.Commit(), std::logic_error);

    writer->BeginBatch();
    writer->SetInt("a", 2);
    writer->RollbackBatch();
    // The rollback restores the committed 1 rather than removing the key.
    EXPECT_EQ(writer->GetInt("a"), 1);
    // The rollback closed the only open batch, and at depth 0 there is nothing to commit or roll
    // back.
    EXPECT_THROW(writer->CommitBatch(), std::logic_error);
    EXPECT_THROW(writer->RollbackBatch(), std::logic_error);
}

TEST_F(PreferenceStoreBatch, ClosingInsideABatchRollsBackWithAWarning) {
    LogCapture log;
    writer->BeginBatch();
    writer->SetInt("a", 1);
    // Destroys the store at depth 1. The pending write is dropped, and the one warning is how
    // anyone learns of it.
    writer.reset();
    EXPECT_EQ(CountAtLevel(log, LogLevel::Warning), 1);
    EXPECT_FALSE(reader->HasKey("a"));
    PreferenceStore::Open(dir.Path())->SetInt("b", 1);  // the write lock was released
    EXPECT_TRUE(reader->HasKey("b"));
}

TEST(PreferenceStoreWriteFailure, DeletedFileFailsLoudly) {
    TempDir dir;
    auto store = PreferenceStore::Open(dir.Path());
    store->SetInt("money", 1);
    // On POSIX systems a removed file stays writable through handles that are already open, so a
    // write could appear to succeed and then vanish. std::filesystem::remove returns false for a
    // name that does not exist, so the two side files need not be present.
    for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm"})
        std::filesystem::remove(dir.Path() / f);
    LogCapture log;
    try {
        store->SetInt("money", 2);
        ADD_FAILURE() << "a write into a deleted file reported success";
    } catch (const PrefsError& e) {
        EXPECT_THAT(e.what(), HasSubstr((dir.Path() / "prefs.db").string()));
        EXPECT_THAT(e.what(), HasSubstr("deleted"));
    }
    EXPECT_EQ(CountAtLevel(log, LogLevel::Error), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    // An ASSERT, because the next line dereferences the result. FirstFailure must carry the very
    // text that was logged.
    ASSERT_TRUE(store->FirstFailure());
    EXPECT_EQ(*store->FirstFailure(), log.Lines()[0].text);

    // Later writes fail too, plain or batched, without repeating the line.
    EXPECT_THROW(store->SetInt("other", 3), PrefsError);
    // A batch ending at its scope cannot throw, so the exception has to come from the constructor
    // or from the write. Either way the depth must be 0 afterwards.
    EXPECT_THROW(
        {
            PreferenceStore::Batch b(*store);
            store->SetString("quit time", "now");
        },
        PrefsError);
    EXPECT_EQ(store->BatchDepth(), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(*store->FirstFailure(), log.Lines()[0].text);
}

TEST(PreferenceStoreWriteFailure, NoFailureIsReportedForAHealthyStore) {
    TempDir dir;
    auto store = PreferenceStore::Open(dir.Path());
    {
        PreferenceStore::Batch b(*store);
        store->SetInt("a", 1);
    }
    store->SetInt("b", 2);
    // One write went through a scoped batch and one stood alone; success on either path must leave
    // this unset.
    EXPECT_FALSE(store->FirstFailure());
}

// Runs body in a child process (so its file size limit stays there) and
// returns its exit code.
int InChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Stays 100 when the body throws, which is apart from the codes the tests return
        // themselves.
        int code = 100;
        try {
            code = body();
        } catch (...) {
        }
        // _exit skips the exit handlers, static destructors and stdio buffers copied from the
        // parent. Locals of the body, such as its store, have already been destroyed by now.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A real "disk full": files may not grow past `bytes` until the limit is raised.
void LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // get EFBIG instead of dying
    // Only the soft limit drops. The hard limit stays at infinity, so a later call in the same
    // process can raise the soft one again. The limit applies to each file, not to their sum.
    rlimit limit{bytes, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Large enough to hit the 256 KiB limit quickly: 33 values make 264,000 bytes against 262,144. The
// 60 writes of the batch tests come to 480,000.
const std::string kBig(8000, 'v');

TEST(PreferenceStoreWriteFailure, FullDiskThrowsOnceAndKeepsEarlierWrites) {
    TempDir dir;
    int code = InChild([&] {
        auto store = PreferenceStore::Open(dir.Path());
        // Lowered after opening, so that it is a write that fails and not the creation of the
        // database.
        LimitFileSize(256 * 1024);
        LogCapture log;
        try {
            for (int i = 0; i < 1000; ++i) store->SetString("k" + std::to_string(i), kBig);
            return 10;
        } catch (const PrefsError& e) {
            if (std::string(e.what()).find("prefs.db") == std::string::npos) return 11;
        }
        return CountAtLevel(log, LogLevel::Error) == 1 && log.Lines().size() == 1 ? 0 : 12;
    });
    ASSERT_EQ(code, 0) << "10: never failed, 11: message without the file, 12: not one error line";

    // Whatever was saved before the failure is whole, in order, with nothing after it.
    auto store = PreferenceStore::Open(dir.Path());
    size_t saved = store->All().size();
    EXPECT_GT(saved, 0u);
    // The child stopped at its first failure, so 3 saved entries must be k0, k1 and k2; a gap
    // would read as empty. Keys are built by number because All() sorts "k10" before "k2".
    for (size_t i = 0; i < saved; ++i) EXPECT_EQ(store->GetString("k" + std::to_string(i)), kBig) << i;
}

TEST(PreferenceStoreWriteFailure, FailedBatchCommitThrowsAndSavesNoneOfIt) {
    TempDir dir;
    int code = InChild([&] {
        auto store = PreferenceStore::Open(dir.Path());
        store->SetInt("before", 1);
        LimitFileSize(256 * 1024);
        LogCapture log;
        store->BeginBatch();
        // These writes sit outside the try block, so the failure has to wait for CommitBatch; one
        // thrown here would end the child with code 100.
        for (int i = 0; i < 60; ++i) store->SetString("b" + std::to_string(i), kBig);
        try {
            store->CommitBatch();
            return 10;
        } catch (const PrefsError&) {
        }
        // A failed commit also ends the batch: the depth is 0 without any call to RollbackBatch.
        if (CountAtLevel(log, LogLevel::Error) != 1 || store->BatchDepth() != 0) return 11;
        if (store->HasKey("b0")) return 12;
        // The line says what was lost.
        if (log.Lines()[0].text.find("60 writes: 'b0', 'b1'") == std::string::npos) return 13;
        LimitFileSize(RLIM_INFINITY);  // space again: the store carries on
        store->SetInt("after", 1);
        return 0;
    });
    ASSERT_EQ(code, 0) << "10: commit succeeded, 11: not one error or still in the batch, 12: batch kept, "
                          "13: the line does not name the lost keys";

    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_EQ(store->GetInt("before"), 1);
    EXPECT_EQ(store->GetInt("after"), 1);
    EXPECT_FALSE(store->HasKey("b0"));
}

// A batch that ends at its scope cannot throw; the run must still learn of it.
TEST(PreferenceStoreWriteFailure, BatchFailingInItsDestructorIsKeptAsTheFirstFailure) {
    TempDir dir;
    int code = InChild([&] {
        auto store = PreferenceStore::Open(dir.Path());
        LimitFileSize(256 * 1024);
        LogCapture log;
        {
            PreferenceStore::Batch b(*store);
            for (int i = 0; i < 60; ++i) store->SetString("b" + std::to_string(i), kBig);
        }
        // The batch destructor has already run and swallowed the error, so FirstFailure is the
        // only way left for code to detect it. An exception escaping the destructor would
        // terminate the child and give a negative code.
        if (!store->FirstFailure()) return 10;
        if (log.Lines().size() != 1 || *store->FirstFailure() != log.Lines()[0].text) return 11;
        LimitFileSize(RLIM_INFINITY);
        store->SetInt("after", 1);
        // A later success must not clear or replace the recorded failure.
        return *store->FirstFailure() == log.Lines()[0].text ? 0 : 12;
    });
    ASSERT_EQ(code, 0) << "10: no failure kept, 11: not the one logged line, 12: overwritten by a success";
    EXPECT_EQ(PreferenceStore::Open(dir.Path())->GetInt("after"), 1);
}

std::vector<std::string> Listing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration order is unspecified, so sorting is what makes comparison with a fixed
    // list possible.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PreferenceStoreDataDir, WriteCheckLeavesNothingBehind) {
    TempDir dir;
    PreferenceStore::PrepareDataDir(dir.Path());
    EXPECT_TRUE(Listing(dir.Path()).empty());

    // On a full disk the check fails, naming why, and still leaves nothing.
    int code = InChild([&] {
        // With a limit of 0 a file can still be created but not one byte written, so a check that
        // merely creates a file would pass. The write fails with EFBIG, whose system text is "File
        // too large".
        LimitFileSize(0);
        try {
            PreferenceStore::PrepareDataDir(dir.Path());
            return 10;
        } catch (const PrefsError& e) {
            return std::string(e.what()).find("File too large") != std::string::npos ? 0 : 11;
        }
    });
    EXPECT_EQ(code, 0) << "10: a full disk passed the check, 11: the error does not say why";
    EXPECT_TRUE(Listing(dir.Path()).empty());
}

TEST(PreferenceStoreDataDir, WriteCheckFollowsNoLinkInTheFolder) {
    TempDir dir, elsewhere;
    WriteBytes(elsewhere.Path() / "precious", "keep me");
    // Both names are links to a file outside the folder. Opening one for writing in the usual way
    // would follow it and change "precious".
    for (const char* name : {".write-test", ".prefs-write-check"})
        std::filesystem::create_symlink(elsewhere.Path() / "precious", dir.Path() / name);
    PreferenceStore::Open(dir.Path())->SetInt("a", 1);
    EXPECT_EQ(ReadBytes(elsewhere.Path() / "precious"), "keep me");
    // The links must survive too, not just their target. The temporary store closed at the end of
    // its statement, so only prefs.db is expected beside them.
    EXPECT_THAT(Listing(dir.Path()), ElementsAre(".prefs-write-check", ".write-test", "prefs.db"));
}

}  // namespace
}  // namespace engine::test

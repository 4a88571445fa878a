#include "engine/prefs/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/log_text.h"

// Durability: WAL with synchronous=FULL. A commit has written its WAL frames
// with write() before it returns, so a SIGKILL right after it cannot lose
// them; NORMAL would already give that. FULL also fsyncs the WAL on every
// commit, so a power cut or OS crash cannot roll back a save the game has
// already acted on (NORMAL can lose everything since the last checkpoint
// there). The price is one fsync per write, which is why saves use a Batch.

namespace engine {
namespace fs = std::filesystem;

namespace {

// Marks the file as ours; user_version is the schema version.
constexpr int kApplicationId = 1128354393;  // "CARY"
constexpr int kSchemaVersion = 1;

// The two PRAGMA numbers repeat kApplicationId and kSchemaVersion.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL CHECK (kind IN (1, 2, 3)),"
    "  ival INTEGER,"
    "  fval REAL,"
    "  sval TEXT"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1128354393;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// Column name, declared type and primary-key position, in order.
const std::vector<std::string> kExpectedColumns = {"key TEXT 1", "kind INTEGER 0", "ival INTEGER 0",
                                                   "fval REAL 0", "sval TEXT 0"};

enum Kind : int { kInt = 1, kFloat = 2, kString = 3 };

using Value = std::variant<int, float, std::string>;

// Thrown while opening when the file is not a usable preference database.
struct BrokenFile {
    std::string reason;
};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Leaves a cached statement ready for the next use, however this one ends.
class Use {
public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    sqlite3_stmt* s_;
};

std::string OsReason(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// SQLite's message, plus the OS reason when the failure came from the OS.
std::string Reason(sqlite3* db, int rc) {
    std::string r = sqlite3_errmsg(db);
    switch (rc & 0xff) {
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            if (int e = sqlite3_system_errno(db); e != 0) r += " (" + OsReason(e) + ")";
            break;
        default:
            break;
    }
    return r;
}

using prefs_detail::AppendQuotedKey;
using prefs_detail::QuoteKey;

std::string PathText(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    return buf;
}

int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // An empty view may have a null data(), which SQLite would bind as NULL.
    return sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::optional<Value> Decode(sqlite3_stmt* s, int col) {
    switch (sqlite3_column_int(s, col)) {
        case kInt: {
            if (sqlite3_column_type(s, col + 1) != SQLITE_INTEGER) return std::nullopt;
            sqlite3_int64 v = sqlite3_column_int64(s, col + 1);
            if (v < INT_MIN || v > INT_MAX) return std::nullopt;
            return Value(std::in_place_type<int>, static_cast<int>(v));
        }
        case kFloat: {
            // SQLite stores NaN as NULL.
            if (sqlite3_column_type(s, col + 2) == SQLITE_NULL)
                return Value(std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN());
            double d = sqlite3_column_double(s, col + 2);
            if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return std::nullopt;
            return Value(std::in_place_type<float>, static_cast<float>(d));
        }
        case kString: {
            if (sqlite3_column_type(s, col + 3) == SQLITE_NULL) return std::nullopt;
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col + 3));
            int n = sqlite3_column_bytes(s, col + 3);
            return Value(std::in_place_type<std::string>, t ? std::string(t, static_cast<size_t>(n)) : "");
        }
        default:
            return std::nullopt;
    }
}

// ------------------------------------------------------------------ opening

// Failures of the machine rather than of the file: the store may be fine,
// so setting it aside would lose saved progress.
bool IsEnvironmentFailure(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
        case SQLITE_NOLFS:
            return true;
        case SQLITE_READONLY:
            // Plain READONLY comes from the file's own header (write version);
            // the extended codes from a read-only -shm, folder or moved file.
            return rc != SQLITE_READONLY;
        default:
            return false;
    }
}

// Any other failure to open or verify the file means it is not a store we can use.
[[noreturn]] void OpenFailed(sqlite3* db, int rc, const fs::path& file) {
    if (!IsEnvironmentFailure(rc)) throw BrokenFile{sqlite3_errmsg(db)};
    throw PrefsError(fmt::format("prefs: cannot open {}: {}", PathText(file), Reason(db, rc)));
}

// Runs constant SQL; returns the first column of each row.
std::vector<std::string> Query(sqlite3* db, const char* sql, const fs::path& file) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtHandle st(raw);
    if (rc != SQLITE_OK) OpenFailed(db, rc, file);
    std::vector<std::string> rows;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        rows.emplace_back(t ? t : "");
    }
    if (rc != SQLITE_DONE) OpenFailed(db, rc, file);
    return rows;
}

int QueryInt(sqlite3* db, const char* sql, const fs::path& file) {
    auto rows = Query(db, sql, file);
    return rows.empty() ? 0 : std::atoi(rows[0].c_str());
}

// True for a new, empty file; throws BrokenFile for someone else's schema.
bool IsEmptyDatabase(sqlite3* db, const fs::path& file) {
    int appId = QueryInt(db, "PRAGMA application_id", file);
    int version = QueryInt(db, "PRAGMA user_version", file);
    int objects = QueryInt(db, "SELECT count(*) FROM sqlite_master", file);
    if (appId == 0 && version == 0 && objects == 0) return true;
    if (appId != kApplicationId)
        throw BrokenFile{fmt::format("not a preference database (application id {})", appId)};
    if (version != kSchemaVersion)
        throw BrokenFile{fmt::format("schema version {}, expected {}", version, kSchemaVersion)};
    auto columns = Query(db,
                         "SELECT name || ' ' || upper(type) || ' ' || pk FROM pragma_table_info('prefs') "
                         "ORDER BY cid",
                         file);
    if (columns != kExpectedColumns) throw BrokenFile{"table prefs is missing or has other columns"};
    // A trigger or view of someone else's would act on every write.
    auto schema = Query(db, "SELECT type || ' ' || name FROM sqlite_master ORDER BY name", file);
    if (schema != std::vector<std::string>{"table prefs"})
        throw BrokenFile{fmt::format("{} schema objects besides table prefs", schema.size() - 1)};
    return false;
}

void CreateSchema(sqlite3* db, const fs::path& file) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) {
        std::string reason = Reason(db, rc);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw PrefsError(fmt::format("prefs: cannot create the tables in {}: {}", PathText(file), reason));
    }
}

// Opens and checks the database; a file that is not ours throws BrokenFile
// before anything in it, or in its -wal file, has been changed.
DbHandle OpenDb(const fs::path& file, bool onDisk) {
    sqlite3* raw = nullptr;
    std::string name = onDisk ? reinterpret_cast<const char*>(file.u8string().c_str()) : ":memory:";
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    if (!raw) throw PrefsError(fmt::format("prefs: cannot open {}: out of memory", PathText(file)));
    if (rc != SQLITE_OK) OpenFailed(raw, rc, file);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);  // another reader (a debug tool) may hold a lock briefly
    // Closing would otherwise checkpoint and delete the -wal, even a broken one we want to keep.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // SQLite quietly falls back to read-only for a write-protected file.
    if (onDisk && sqlite3_db_readonly(raw, "main") == 1)
        throw PrefsError(fmt::format("prefs: cannot write {}: {}", PathText(file), OsReason(EACCES)));
    // quick_check misses rows out of key order, which make lookups miss
    // saved keys; the full check costs a few milliseconds at our size.
    auto check = Query(raw, "PRAGMA integrity_check(1)", file);
    if (check.empty() || check[0] != "ok")
        throw BrokenFile{"integrity check failed: " + (check.empty() ? std::string("no result") : check[0])};
    bool empty = IsEmptyDatabase(raw, file);
    // The file was writable above, so read-only now is its header's write
    // version: every save would fail.
    if (onDisk && sqlite3_db_readonly(raw, "main") == 1)
        throw BrokenFile{"its header does not allow writing"};

    if (onDisk) {
        auto mode = Query(raw, "PRAGMA journal_mode = WAL", file);
        if (mode.empty() || mode[0] != "wal")
            Log::Warningf("prefs: {} cannot use WAL here, using journal mode {}", PathText(file),
                          mode.empty() ? "?" : mode[0]);
    }
    if (empty) CreateSchema(raw, file);
    Query(raw, "PRAGMA synchronous = FULL", file);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return db;
}

fs::path MoveAside(const fs::path& file) {
    std::string stamp = Timestamp();
    fs::path aside;
    std::error_code ec;
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".broken-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        if (!fs::exists(fs::symlink_status(aside, ec))) break;
    }
    fs::rename(file, aside, ec);
    if (ec)
        throw PrefsError(fmt::format("prefs: {} is unreadable and cannot be moved aside: {}", PathText(file),
                                     ec.message()));
    // A leftover log or journal would be replayed into the new file.
    for (const char* suffix : PreferenceStore::kSideFileSuffixes) {
        fs::path from = file, to = aside;
        from += suffix;
        to += suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, to, ec);
        if (ec)
            throw PrefsError(fmt::format("prefs: cannot move {} aside: {}", PathText(from), ec.message()));
    }
    return aside;
}

}  // namespace

// ------------------------------------------------------------------ store

struct PreferenceStore::Impl {
    enum S {
        Get,
        Has,
        Set,
        Delete,
        DeleteAll,
        All,
        Begin,
        Commit,
        Rollback,
        Savepoint,
        Release,
        RollbackTo,
        Count
    };

    DbHandle db;
    fs::path file;
    bool onDisk;
    StmtHandle stmts[Count];
    int depth = 0;
    // The open transaction was rolled back under a batch (by SQLite, after an
    // I/O error); the batch's remaining writes must not pretend to succeed.
    bool batchLost = false;
    // How many writes the outermost batch holds (and the first few keys,
    // quoted; the strings keep their capacity), and the count at each inner
    // batch's start, so a failed commit can say what it lost.
    static constexpr size_t kShown = 5;
    size_t batchCount = 0;
    std::vector<std::string> batchShown;
    std::vector<size_t> batchMarks;
    // prefs.db was deleted or moved: every later write fails without a new line.
    bool fileGone = false;
    mutable std::optional<std::string> firstFailure;

    Impl(DbHandle d, fs::path f, bool disk) : db(std::move(d)), file(std::move(f)), onDisk(disk) {
        static const char* const kSql[Count] = {
            "SELECT kind, ival, fval, sval FROM prefs WHERE key = ?1",
            "SELECT 1 FROM prefs WHERE key = ?1",
            "INSERT OR REPLACE INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)",
            "DELETE FROM prefs WHERE key = ?1",
            "DELETE FROM prefs",
            "SELECT key, kind, ival, fval, sval FROM prefs ORDER BY key",
            "BEGIN IMMEDIATE",
            "COMMIT",
            "ROLLBACK",
            "SAVEPOINT batch",
            "RELEASE batch",
            "ROLLBACK TO batch",
        };
        for (int i = 0; i < Count; ++i) {
            sqlite3_stmt* s = nullptr;
            int rc = sqlite3_prepare_v3(db.get(), kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
            stmts[i].reset(s);
            if (rc != SQLITE_OK)
                throw PrefsError(
                    fmt::format("prefs: cannot prepare queries on {}: {}", Where(), Reason(db.get(), rc)));
        }
    }

    ~Impl() {
        if (depth > 0)
            Log::Warningf("prefs: {} closed inside {} open batch(es); their writes were rolled back", Where(),
                          depth);
        for (auto& s : stmts) s.reset();  // before the connection closes
    }

    sqlite3_stmt* operator[](S s) const { return stmts[s].get(); }
    std::string Where() const { return onDisk ? PathText(file) : std::string(":memory:"); }

    // Logs one error line (unless `logged` says a line already covers it)
    // and throws. Const: a failed read counts as a failure too.
    [[noreturn]] void Fail(const std::string& message, bool logged = false) const {
        if (!logged) Log::Error(message);
        if (!firstFailure) firstFailure = message;
        throw PrefsError(message);
    }

    // True when the statement yielded a row, false when it had none.
    // `key` is null for a read of every key.
    bool Fetch(sqlite3_stmt* s, const std::string_view* key) const {
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail(fmt::format("prefs: cannot read {} from {}: {}", key ? QuoteKey(*key) : "the keys", Where(),
                         Reason(db.get(), rc)));
    }

    std::optional<Value> Lookup(std::string_view key) const {
        sqlite3_stmt* s = (*this)[Get];
        Use use(s);
        if (int rc = BindText(s, 1, key); rc != SQLITE_OK)
            Fail(fmt::format("prefs: cannot read {}: {}", QuoteKey(key), Reason(db.get(), rc)));
        if (!Fetch(s, &key)) return std::nullopt;
        return Decode(s, 0);
    }

    // Runs a bound write statement; `what` names it for the error line,
    // `target` (a quoted key) for a failed batch's.
    // What a write was doing, put into words only when it fails: a good
    // write allocates nothing.
    struct Doing {
        const char* verb;
        std::string_view key;  // quoted after the verb when not empty
        const Impl* commit = nullptr;  // a batch's commit, with its contents
        std::string Text() const {
            if (commit) return "commit a batch (" + commit->BatchContents() + ")";
            std::string out = verb;
            if (!key.empty()) {
                out += ' ';
                AppendQuotedKey(out, key);
            }
            return out;
        }
    };

    void NoteBatchWrite(std::string_view label, bool quote) {
        if (batchCount < kShown) {
            if (batchShown.size() <= batchCount) batchShown.emplace_back();
            std::string& slot = batchShown[batchCount];
            slot.clear();
            if (quote)
                AppendQuotedKey(slot, label);
            else
                slot.append(label);
        }
        ++batchCount;
    }

    void Write(sqlite3_stmt* s, int bindRc, const Doing& what, std::string_view label, bool quote = true) {
        if (fileGone) FailGone(what);
        if (batchLost)
            Fail(fmt::format("prefs: cannot {}: its batch was rolled back after an earlier error", what.Text()));
        int rc = bindRc == SQLITE_OK ? sqlite3_step(s) : bindRc;
        if (rc != SQLITE_DONE) {
            std::string reason = Reason(db.get(), rc);
            if (depth > 0 && sqlite3_get_autocommit(db.get())) batchLost = true;
            CheckFileStillThere(what);
            Fail(fmt::format("prefs: cannot {} in {}: {}", what.Text(), Where(), reason));
        }
        if (depth == 0)
            CheckFileStillThere(what);
        else
            NoteBatchWrite(label, quote);
    }

    // A deleted prefs.db keeps taking writes through the open handle, into a
    // file nobody will read again.
    void CheckFileStillThere(const Doing& what) {
        if (!onDisk) return;
        int moved = 0;
        if (sqlite3_file_control(db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
            bool logged = fileGone;
            fileGone = true;
            FailGone(what, logged);
        }
    }

    [[noreturn]] void FailGone(const Doing& what, bool logged = true) const {
        Fail(fmt::format("prefs: cannot {}: {} was deleted or moved while the game was running", what.Text(),
                         Where()),
             logged);
    }

    // "3 writes: 'a', 'b', 'c'", cut after a few keys.
    std::string BatchContents() const {
        std::string out = fmt::format("{} write{}", batchCount, batchCount == 1 ? "" : "s");
        for (size_t i = 0; i < batchCount && i < kShown; ++i) out += (i ? ", " : ": ") + batchShown[i];
        if (batchCount > kShown) out += fmt::format(" and {} more", batchCount - kShown);
        return out;
    }

    // Runs a constant statement; on failure returns the error code and, in
    // `reason`, what went wrong (read before the statement is reset).
    int Run(S which, std::string* reason = nullptr) {
        sqlite3_stmt* s = (*this)[which];
        Use use(s);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return SQLITE_OK;
        if (reason) *reason = Reason(db.get(), rc);
        return rc;
    }

    // After a failed batch statement: drop the whole transaction so the
    // connection is usable again.
    void AbandonTransaction() {
        if (!sqlite3_get_autocommit(db.get())) Run(Rollback);
        batchLost = depth > 0;
    }

    void SetRow(std::string_view key, Kind kind, auto bindValue) {
        sqlite3_stmt* s = (*this)[Set];
        Use use(s);
        int rc = BindText(s, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, kind);
        if (rc == SQLITE_OK) rc = bindValue(s);
        Write(s, rc, Doing{"set", key}, key);
    }
};

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::PrepareDataDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        throw PrefsError(
            fmt::format("prefs: cannot create the data directory {}: {}", PathText(dir), ec.message()));
    if (!fs::is_directory(dir, ec))
        throw PrefsError(
            fmt::format("prefs: cannot use the data directory {}: {}", PathText(dir), OsReason(ENOTDIR)));
    // SQLite's errors would not say why; a real file does. Unnamed, it leaves
    // nothing behind even if we are killed here, and follows no link.
    int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string name = (dir / ".prefs-write-check-XXXXXX").string();
        fd = ::mkstemp(name.data());  // a new name, removed at once
        if (fd >= 0) ::unlink(name.c_str());
    }
    int err = errno;
    // A full disk still lets a file be made; one byte needs space.
    if (fd >= 0 && ::write(fd, "x", 1) != 1) {
        err = errno;
        ::close(fd);
        fd = -1;
    }
    if (fd < 0)
        throw PrefsError(
            fmt::format("prefs: cannot write to the data directory {}: {}", PathText(dir), OsReason(err)));
    ::close(fd);
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& dataDir) {
    PrepareDataDir(dataDir);
    fs::path file = dataDir / kFileName;
    DbHandle db;
    try {
        db = OpenDb(file, true);
    } catch (const BrokenFile& broken) {
        fs::path aside = MoveAside(file);
        Log::Warningf(
            "prefs: {} is not a readable preference database ({}); moved it to {} and started empty",
            PathText(file), broken.reason, PathText(aside.filename()));
        try {
            db = OpenDb(file, true);
        } catch (const BrokenFile& again) {
            throw PrefsError(fmt::format("prefs: cannot start a new {}: {}", PathText(file), again.reason));
        }
    }
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(std::make_unique<Impl>(std::move(db), file, true)));
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    fs::path file = ":memory:";
    DbHandle db;
    try {
        db = OpenDb(file, false);
    } catch (const BrokenFile& broken) {
        throw PrefsError("prefs: cannot start an in-memory store: " + broken.reason);
    }
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(std::make_unique<Impl>(std::move(db), file, false)));
}

const fs::path& PreferenceStore::File() const {
    return impl_->file;
}

const std::optional<std::string>& PreferenceStore::FirstFailure() const {
    return impl_->firstFailure;
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
    auto v = impl_->Lookup(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    auto v = impl_->Lookup(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    auto v = impl_->Lookup(key);
    if (v && std::holds_alternative<std::string>(*v)) return std::move(std::get<std::string>(*v));
    return std::string(def);
}

bool PreferenceStore::GetBool(std::string_view key, bool def) const {
    auto v = impl_->Lookup(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) == 1 : def;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    sqlite3_stmt* s = (*impl_)[Impl::Has];
    Use use(s);
    if (int rc = BindText(s, 1, key); rc != SQLITE_OK)
        impl_->Fail(fmt::format("prefs: cannot read {}: {}", QuoteKey(key), Reason(impl_->db.get(), rc)));
    return impl_->Fetch(s, &key);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    impl_->SetRow(key, kInt, [&](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    impl_->SetRow(key, kFloat, [&](sqlite3_stmt* s) { return sqlite3_bind_double(s, 4, static_cast<double>(value)); });
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    impl_->SetRow(key, kString, [&](sqlite3_stmt* s) { return BindText(s, 5, value); });
}

void PreferenceStore::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* s = (*impl_)[Impl::Delete];
    Use use(s);
    impl_->Write(s, BindText(s, 1, key), Impl::Doing{"delete", key}, key);
}

void PreferenceStore::DeleteAll() {
    sqlite3_stmt* s = (*impl_)[Impl::DeleteAll];
    Use use(s);
    impl_->Write(s, SQLITE_OK, Impl::Doing{"delete all keys", {}}, "every key", false);
}

std::vector<PreferenceStore::Entry> PreferenceStore::All() const {
    sqlite3_stmt* s = (*impl_)[Impl::All];
    Use use(s);
    std::vector<Entry> out;
    while (impl_->Fetch(s, nullptr)) {
        auto v = Decode(s, 1);
        if (!v) continue;
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        int n = sqlite3_column_bytes(s, 0);
        out.push_back({k ? std::string(k, static_cast<size_t>(n)) : std::string(), std::move(*v)});
    }
    return out;
}

// ------------------------------------------------------------------ batches

int PreferenceStore::BatchDepth() const {
    return impl_->depth;
}

void PreferenceStore::BeginBatch() {
    Impl& m = *impl_;
    if (m.depth == 0) {
        m.batchLost = false;
        m.batchCount = 0;
        m.batchMarks.clear();
    }
    std::string reason;
    if (!m.batchLost && m.Run(m.depth == 0 ? Impl::Begin : Impl::Savepoint, &reason) != SQLITE_OK)
        m.Fail(fmt::format("prefs: cannot start a batch in {}: {}", m.Where(), reason));
    m.batchMarks.push_back(m.batchCount);
    ++m.depth;
}

void PreferenceStore::CommitBatch() {
    Impl& m = *impl_;
    if (m.depth == 0) throw std::logic_error("PreferenceStore::CommitBatch without BeginBatch");
    --m.depth;
    m.batchMarks.pop_back();
    if (m.depth > 0 && !m.batchLost) {
        if (std::string reason; m.Run(Impl::Release, &reason) != SQLITE_OK) {
            m.AbandonTransaction();
            m.Fail(fmt::format("prefs: cannot commit a batch in {}: {}", m.Where(), reason));
        }
        return;
    }
    const Impl::Doing what{"commit", {}, &m};
    if (m.batchLost) {
        if (m.depth == 0) m.batchLost = false;
        m.Fail(fmt::format("prefs: cannot {} in {}: it was rolled back after an earlier error", what.Text(),
                           m.Where()));
    }
    if (std::string reason; m.Run(Impl::Commit, &reason) != SQLITE_OK) {
        m.AbandonTransaction();
        m.Fail(fmt::format("prefs: cannot {} in {}: {}", what.Text(), m.Where(), reason));
    }
    m.CheckFileStillThere(what);
}

void PreferenceStore::RollbackBatch() {
    Impl& m = *impl_;
    if (m.depth == 0) throw std::logic_error("PreferenceStore::RollbackBatch without BeginBatch");
    --m.depth;
    m.batchCount = m.batchMarks.back();
    m.batchMarks.pop_back();
    if (m.batchLost) {
        if (m.depth == 0) m.batchLost = false;
        return;
    }
    std::string reason;
    int rc = m.Run(m.depth == 0 ? Impl::Rollback : Impl::RollbackTo, &reason);
    if (rc == SQLITE_OK && m.depth > 0) rc = m.Run(Impl::Release, &reason);
    if (rc != SQLITE_OK) {
        Log::Errorf("prefs: cannot roll back a batch in {}: {}", m.Where(), reason);
        m.AbandonTransaction();
    }
}

PreferenceStore::Batch::Batch(PreferenceStore& store)
    : store_(&store), exceptionsAtStart_(std::uncaught_exceptions()) {
    store_->BeginBatch();
}

PreferenceStore::Batch::~Batch() {
    if (done_) return;
    try {
        if (std::uncaught_exceptions() > exceptionsAtStart_)
            store_->RollbackBatch();
        else
            store_->CommitBatch();
    } catch (const PrefsError&) {
        // Already logged and kept in FirstFailure(); a destructor cannot throw it.
    } catch (const std::logic_error& e) {
        Log::Errorf("prefs: batch ended out of order: {}", e.what());
    }
}

void PreferenceStore::Batch::Commit() {
    if (done_) throw std::logic_error("PreferenceStore::Batch committed twice");
    done_ = true;
    store_->CommitBatch();
}

}  // namespace engine

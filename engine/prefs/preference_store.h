#pragma once
// The game's save data: a key-value store of ints, floats and strings in
// <dataDir>/prefs.db (SQLite, WAL). Every set is on disk when it returns.
// One store is used from one thread (the main thread).
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Saving is impossible: the data folder cannot be used, or a write failed.
class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PreferenceStore {
public:
    // The store's file in the data directory, and the files SQLite keeps beside it.
    static constexpr const char* kFileName = "prefs.db";
    static constexpr const char* kSideFileSuffixes[] = {"-wal", "-shm", "-journal"};

    // Creates dataDir if needed. Throws PrefsError when the folder cannot be
    // created or written. A prefs.db that fails to open or to pass the full
    // integrity check, or is not our schema, is moved aside to
    // prefs.db.broken-<timestamp> (with its -wal and -shm files) and an
    // empty store is started, with one warning line. A failure of the
    // machine (locked by another process, out of memory, disk I/O) throws
    // PrefsError and leaves the file as it is.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir);
    // The folder part of Open, for callers that need the folder before the
    // store: creates dataDir if needed and proves a byte can be written
    // there, leaving no file behind. Throws PrefsError naming the folder.
    static void PrepareDataDir(const std::filesystem::path& dataDir);
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A missing key, or a key holding another kind of value, reads as def.
    // A failed read logs one error line and throws PrefsError.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    // Booleans are ints: true exactly when the stored int is 1.
    bool GetBool(std::string_view key, bool def) const;
    bool HasKey(std::string_view key) const;

    // Each write is committed at once (or with the enclosing batch). A failed
    // write logs one error line and throws PrefsError; a failed batch commit
    // names the keys it could not save.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);  // NaN reads back as NaN; -0 as 0
    void SetString(std::string_view key, std::string_view value);
    void SetBool(std::string_view key, bool value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes between the outermost BeginBatch and its CommitBatch form one
    // transaction; inner pairs nest. RollbackBatch drops the writes since the
    // matching BeginBatch. Commit/Rollback without a Begin throw std::logic_error.
    void BeginBatch();
    void CommitBatch();
    void RollbackBatch();
    int BatchDepth() const;

    // Commits at the end of its scope, or rolls back when the scope is left
    // by an exception. Commit() commits early and throws if that fails; the
    // destructor can only log the failure.
    class Batch {
    public:
        explicit Batch(PreferenceStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void Commit();

    private:
        PreferenceStore* store_;
        int exceptionsAtStart_;
        bool done_ = false;
    };

    struct Entry {
        std::string key;
        std::variant<int, float, std::string> value;
        bool operator==(const Entry&) const = default;
    };
    // Every entry, sorted by key (byte order).
    std::vector<Entry> All() const;

    // prefs.db, or ":memory:".
    const std::filesystem::path& File() const;

    // The error line of the first read or write that failed since Open, also
    // one only a Batch's destructor saw, so a run can end with an error even
    // when no PrefsError reached its caller. After prefs.db is deleted or
    // moved away, later writes throw without logging another line.
    const std::optional<std::string>& FirstFailure() const;

private:
    struct Impl;
    explicit PreferenceStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

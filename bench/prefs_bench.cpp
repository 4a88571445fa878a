#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/preference_store.h"

namespace {

namespace fs = std::filesystem;

// A store of `keys` saved ints, as the game keeps a few hundred, in a fresh
// folder removed with the fixture.
class StoreOnDisk {
public:
    explicit StoreOnDisk(int keys) {
        char name[] = "/tmp/carryall-bench-XXXXXX";
        dir_ = mkdtemp(name);
        auto store = engine::PreferenceStore::Open(dir_);
        engine::PreferenceStore::Batch batch(*store);
        for (int i = 0; i < keys; ++i) store->SetInt("item_" + std::to_string(i), i);
    }
    ~StoreOnDisk() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& Dir() const { return dir_; }

private:
    fs::path dir_;
};

// What the game pays at start: opening and verifying its store.
void BM_PrefsOpen(benchmark::State& state) {
    StoreOnDisk disk(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::PreferenceStore::Open(disk.Dir()));
}
BENCHMARK(BM_PrefsOpen)->Arg(300)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The two checks alone, each on a new connection as at open: the full check
// is what catches rows out of key order.
void RunCheck(benchmark::State& state, const char* pragma) {
    StoreOnDisk disk(static_cast<int>(state.range(0)));
    std::string file = (disk.Dir() / "prefs.db").string();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, pragma, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
}
void BM_PrefsQuickCheck(benchmark::State& state) {
    RunCheck(state, "PRAGMA quick_check");
}
void BM_PrefsIntegrityCheck(benchmark::State& state) {
    RunCheck(state, "PRAGMA integrity_check(1)");
}
BENCHMARK(BM_PrefsQuickCheck)->Arg(300)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefsIntegrityCheck)->Arg(300)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

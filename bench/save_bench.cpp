// The cost of writing a record through the save store: SaveData of a record like the resource
// store's (31 resource types, each an amount and a discovered flag), envelope and flush included,
// beside a bare SQLite write-and-commit of the same stored text into a store set up the same way
// (WAL, synchronous=FULL). Also the envelope alone and LoadSaveData.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/settings.h"
#include "engine/storage/preferences.h"
#include "framework/save/md5_encryptor.h"
#include "framework/save/o_serializer.h"
#include "framework/save/save_manager.h"
#include "bench/ratio_reporter.h"
#include "bench/resource_record.h"
#include "bench/scratch_folder.h"

ENGINE_REGISTER_RECORD(bench::ResourceRecord, "Bench.ResourceRecord");

namespace {

using Brindle::SaveManager::SaveManager;

// The stored text of the record, as the store writes it.
std::string EnvelopeOf(const bench::ResourceRecord& r) {
    Brindle::SaveManager::Utilities::OSerializer serializer;
    Brindle::SaveManager::Utilities::Md5Encryptor cipher(Brindle::SaveManager::kDefaultPassPhrase);
    return cipher.Encrypt(*serializer.Serialize(engine::RecordPtr::View(r)));
}

void BM_BareSqliteWriteCommit(benchmark::State& state) {
    const bench::ScratchFolder dir("sqlite");
    sqlite3* db = nullptr;
    sqlite3_open((dir.path() + "/bare.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE t (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* set = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?1, 0, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &set, nullptr);
    // Two texts taken in turn: SQLite skips a write that changes nothing, and the store's writes
    // change something each time.
    bench::ResourceRecord r = bench::MakeResourceRecord();
    const std::string a = EnvelopeOf(r);
    r.resources[5].amount += 1;
    const std::string b = EnvelopeOf(r);
    bool flip = false;
    for (auto _ : state) {
        const std::string& text = (flip = !flip) ? a : b;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(set, 1, "ResourceData", -1, SQLITE_STATIC);
        sqlite3_bind_text(set, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_step(set);
        sqlite3_reset(set);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["bytes"] = static_cast<double>(a.size());
    sqlite3_finalize(set);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteWriteCommit)->Unit(benchmark::kMicrosecond);

void BM_EnvelopeOnly(benchmark::State& state) {
    bench::ResourceRecord r = bench::MakeResourceRecord();
    for (auto _ : state) {
        r.resources[5].amount += 1;
        benchmark::DoNotOptimize(EnvelopeOf(r));
    }
}
BENCHMARK(BM_EnvelopeOnly)->Unit(benchmark::kMicrosecond);

struct Store {
    engine::Engine e;
    SaveManager* store = nullptr;
    bench::ScratchFolder dir;
    explicit Store(const char* name) : dir(name) {
        e.dataPath = dir.path();
        store = engine::GameObject::Create("Save")->AddComponent<SaveManager>();
    }
};

void BM_SaveData(benchmark::State& state) {
    Store s("save");
    bench::ResourceRecord r = bench::MakeResourceRecord();
    for (auto _ : state) {
        r.resources[5].amount += 1;  // the store writes what changed, as after a pickup
        s.store->SaveData("ResourceData", r);
    }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

void BM_LoadSaveData(benchmark::State& state) {
    Store s("load");
    s.store->SaveData("ResourceData", bench::MakeResourceRecord());
    for (auto _ : state) {
        auto loaded = s.store->LoadSaveData<bench::ResourceRecord>("ResourceData");
        if (!loaded) state.SkipWithError("the record did not load");
        benchmark::DoNotOptimize(loaded.value());
    }
}
BENCHMARK(BM_LoadSaveData)->Unit(benchmark::kMicrosecond);

}  // namespace

// Prints SaveData against the bare write-and-commit after the usual table.
int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("SaveData / bare SQLite write-and-commit", "BM_SaveData", "BM_BareSqliteWriteCommit");
    });
}

// The prefs store's cost per call: a write is one committed SQLite transaction into the WAL
// (aimed at <= ~50 us); a read is served from the store's copy in memory, with no system call
// (aimed at <= 0.1 us).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/SqlitePrefsStore.hpp"

namespace {

namespace fs = std::filesystem;

// A store in a fresh directory under $TMPDIR (or /tmp), removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string tmpl = (fs::temp_directory_path() / "tw-bench-prefs-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    store_ = tw::SqlitePrefsStore::open(dir_);
    // Keys beside the measured one, so lookups walk a realistic B-tree rather than a single row.
    for (int i = 0; i < 200; ++i) store_->setInt("KEY_" + std::to_string(i), i);
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  tw::PrefsStore& operator*() { return *store_; }
  [[nodiscard]] bool persistent() const { return dynamic_cast<tw::SqlitePrefsStore*>(store_.get()) != nullptr; }

 private:
  fs::path dir_;
  std::unique_ptr<tw::PrefsStore> store_;
};

void BM_PrefsSetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.persistent()) state.SkipWithError("store fell back to memory");
  int value = 0;
  for (auto _ : state) (*store).setInt("LEVEL_INDEX", ++value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.persistent()) state.SkipWithError("store fell back to memory");
  (*store).setInt("LEVEL_INDEX", 7);
  for (auto _ : state) benchmark::DoNotOptimize((*store).getInt("LEVEL_INDEX"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

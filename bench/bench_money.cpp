// What durability costs a delivery: one payment at a point with a region
// statistic (the ledger, the totals, the fleet save, the statistic and the
// one flush of the preference store) beside one bare fsync of a small file,
// both in a folder of their own under the working directory, so that they
// meet the same disk. The payment should cost at most 1.5 times the fsync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "depot/in_game_train_builder_source.h"
#include "economy/in_game_financials_cargo_reciever.h"
#include "economy/qvr_in_game_data_collector.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"

namespace {

// A folder under the working directory, removed at the end of the run.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::current_path() / "kestrune-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void BM_DeliveryPayment(benchmark::State& state) {
  BenchDir dir;
  engine::Engine::Get().Reset();
  engine::PlayerPrefs::Open(dir / "prefs.sqlite");
  engine::GameObject* fleet = engine::CreateGameObject("Fleet");
  fleet->AddComponent<Ostrevan::Kestrune::InGameTrainBuilderSource>();
  engine::GameObject* station = engine::CreateGameObject("Power Station");
  auto* collector = station->AddComponent<QVR_InGameDataCollector>();
  collector->regionName = "Kestrune";
  collector->prefID = "CoalDelivered";
  auto* reciever = station->AddComponent<InGameFinancialsCargoReciever>();
  reciever->inGameDataCollector = collector;
  engine::Engine::Get().Step(1.0f / 60);
  reciever->ReceiveCargo(Ostrevan::Kestrune::CargoType::Coal, 40);  // the store's first rows
  for (auto _ : state) reciever->ReceiveCargo(Ostrevan::Kestrune::CargoType::Coal, 40);
  engine::PlayerPrefs::Close();
  engine::Engine::Get().Reset();
}
BENCHMARK(BM_DeliveryPayment)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FsyncSmallFile(benchmark::State& state) {
  BenchDir dir;
  const std::string path = dir / "small";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot create the file");
    return;
  }
  char record[64] = "InGameFinancials_BankBalance=404000";
  int n = 0;
  for (auto _ : state) {
    record[sizeof record - 2] = static_cast<char>('0' + (n++ % 10));
    if (::pwrite(fd, record, sizeof record, 0) != static_cast<ssize_t>(sizeof record) || ::fsync(fd) != 0) {
      state.SkipWithError("write or fsync failed");
      break;
    }
  }
  ::close(fd);
}
BENCHMARK(BM_FsyncSmallFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

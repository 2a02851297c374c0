// What durability costs a delivery: one payment at a point with a region
// statistic (the ledger, the totals, the fleet save, the statistic and the
// one flush of the preference store) beside one bare fsync of a small file,
// both in a folder of their own under the working directory, so that they
// meet the same disk. The payment should cost at most 1.5 times the fsync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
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

// The payment point of a power station that counts towards a region
// statistic, with the fleet source the payment stores.
InGameFinancialsCargoReciever* MakeStation(const BenchDir& dir) {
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
  // A store that earlier runs have used, as a player's is after the first
  // session: its rows exist and its log file has reached its size.
  for (int i = 0; i < 150; ++i) reciever->ReceiveCargo(Ostrevan::Kestrune::CargoType::Coal, 40);
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(dir / "prefs.sqlite");
  return reciever;
}

void CloseStation() {
  engine::PlayerPrefs::Close();
  engine::Engine::Get().Reset();
}

// A small file rewritten in place and synced, as a store of one record would.
class SmallFile {
 public:
  explicit SmallFile(const std::string& path) : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {}
  ~SmallFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  bool WriteAndSync() {
    record_[sizeof record_ - 2] = static_cast<char>('0' + (n_++ % 10));
    return ::pwrite(fd_, record_, sizeof record_, 0) == static_cast<ssize_t>(sizeof record_) && ::fsync(fd_) == 0;
  }

 private:
  int fd_;  // no unit
  int n_ = 0;  // no unit: writes so far
  char record_[64] = "InGameFinancials_BankBalance=404000";  // no unit
};

void BM_DeliveryPayment(benchmark::State& state) {
  BenchDir dir;
  InGameFinancialsCargoReciever* reciever = MakeStation(dir);
  for (auto _ : state) reciever->ReceiveCargo(Ostrevan::Kestrune::CargoType::Coal, 40);
  CloseStation();
}
BENCHMARK(BM_DeliveryPayment)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FsyncSmallFile(benchmark::State& state) {
  BenchDir dir;
  SmallFile file(dir / "small");
  if (!file.ok()) {
    state.SkipWithError("cannot create the file");
    return;
  }
  for (auto _ : state) {
    if (!file.WriteAndSync()) {
      state.SkipWithError("write or fsync failed");
      break;
    }
  }
}
BENCHMARK(BM_FsyncSmallFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Both in turn within each iteration, so that they meet the disk in the same
// state: a shared disk's fsync can swing between tenths of a millisecond and
// several milliseconds from one second to the next. Counters give each one's
// mean and the payment's cost in fsyncs.
void BM_PaymentThenFsync(benchmark::State& state) {
  BenchDir dir;
  InGameFinancialsCargoReciever* reciever = MakeStation(dir);
  SmallFile file(dir / "small");
  if (!file.ok()) {
    state.SkipWithError("cannot create the file");
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration payment{}, fsync{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    reciever->ReceiveCargo(Ostrevan::Kestrune::CargoType::Coal, 40);
    const auto t1 = Clock::now();
    if (!file.WriteAndSync()) {
      state.SkipWithError("write or fsync failed");
      break;
    }
    const auto t2 = Clock::now();
    payment += t1 - t0;
    fsync += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double paymentUs = std::chrono::duration<double, std::micro>(payment).count() / n;
  const double fsyncUs = std::chrono::duration<double, std::micro>(fsync).count() / n;
  state.counters["payment_us"] = paymentUs;
  state.counters["fsync_us"] = fsyncUs;
  state.counters["payment_in_fsyncs"] = paymentUs / fsyncUs;
  CloseStation();
}
BENCHMARK(BM_PaymentThenFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The inventory file: writing and reading a fleet of 10,000 vehicles in
// memory, per vehicle, and in the same run Mono's binary formatter on the
// same fleet through the depot tests' C# peer (its own in-process loop,
// timed by the peer), with the ratio of the two.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "depot/inventory_format.h"
#include "depot/mono/fleet_text.h"
#include "platform/store/files.h"

namespace bench {

using Ostrevan::Kestrune::InventoryData;

constexpr int kVehicles = 10000;

// A fleet bought one vehicle at a time from a catalogue of a dozen models.
InventoryData TenThousand() {
  static const char* const kModels[] = {"DL-300", "DL-450", "Steam-2-6-0", "HOP-2",  "HOP-3",   "TANK-Oil",
                                        "TANK-Fuel", "Flat-40", "Box-50", "Gravel-1", "Ore-Hop", "Coach-1"};
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  InventoryData data;
  for (int k = 0; k < kVehicles; ++k) {
    std::string id(8, 'A');
    for (int i = 7, v = k * 7919 + 13; i >= 0; --i, v /= 62) id[static_cast<size_t>(i)] = kAlphabet[v % 62];
    data.Add({kModels[k % 12], id});
  }
  return data;
}

void BM_InventoryWrite(benchmark::State& state) {
  const InventoryData fleet = TenThousand();
  for (auto _ : state) {
    std::string bytes = Ostrevan::Kestrune::EncodeInventory(fleet);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["per_vehicle"] =
      benchmark::Counter(kVehicles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InventoryWrite)->Unit(benchmark::kMillisecond);

void BM_InventoryRead(benchmark::State& state) {
  const std::string bytes = Ostrevan::Kestrune::EncodeInventory(TenThousand());
  for (auto _ : state) {
    auto read = Ostrevan::Kestrune::DecodeInventory(bytes);
    if (!read.ok()) state.SkipWithError(read.Message().c_str());
    benchmark::DoNotOptimize(read.data.sRVObjects->data());
  }
  state.counters["per_vehicle"] =
      benchmark::Counter(kVehicles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InventoryRead)->Unit(benchmark::kMillisecond);

// Keeps the fastest time per vehicle of each benchmark, in ns: of its runs,
// or of its medians when only aggregates are reported.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type != Run::RT_Iteration && !median) || run.iterations == 0) continue;
      const double ns = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations) / kVehicles;
      const std::string name = run.run_name.str();
      auto [it, added] = best.try_emplace(name, ns);
      if (!added) it->second = std::min(it->second, ns);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> best;  // ns per vehicle by benchmark name
};

#ifndef KESTRUNE_NO_FLEET_PEER
// Mono's figures for the same fleet, ns per vehicle by "write" and "read";
// empty when the peer fails.
std::map<std::string, double> MonoFigures(int rounds) {
  std::map<std::string, double> figures;
  const std::string text = (std::filesystem::temp_directory_path() / ("kestrune-fleet-" + std::to_string(::getpid()) + ".txt")).string();
  if (!engine::Files::WriteAllBytesAtomic(text, Ostrevan::Kestrune::testing::FleetText(TenThousand(), true)))
    return figures;
  const std::string command = std::string("'") + KESTRUNE_MONO + "' '" + KESTRUNE_FLEET_PEER + "' bench '" + text +
                              "' " + std::to_string(rounds);
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char name[64];
    double ns = 0;
    while (std::fscanf(pipe, "%63s %lf", name, &ns) == 2) figures[name] = ns;
    if (::pclose(pipe) != 0) figures.clear();
  }
  std::filesystem::remove(text);
  return figures;
}
#endif

}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
#ifdef KESTRUNE_NO_FLEET_PEER
  std::printf("Mono: not found at configure time, no ratio\n");
#else
  const auto mono = bench::MonoFigures(30);
  if (mono.empty()) {
    std::printf("Mono: the peer failed, no ratio\n");
    return 1;
  }
  const struct {
    const char* ours;
    const char* theirs;
  } pairs[] = {{"BM_InventoryWrite", "write_ns_per_vehicle"}, {"BM_InventoryRead", "read_ns_per_vehicle"}};
  for (const auto& pair : pairs) {
    const auto ours = reporter.best.find(pair.ours);
    const auto theirs = mono.find(pair.theirs);
    if (ours == reporter.best.end() || theirs == mono.end()) continue;
    std::printf("%s: ours %.1f ns per vehicle, Mono's formatter %.1f ns, Mono / ours = %.1f\n", pair.ours,
                ours->second, theirs->second, theirs->second / ours->second);
  }
#endif
  return 0;
}

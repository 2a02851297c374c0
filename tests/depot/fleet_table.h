#pragma once
// The table of fleets that the Mono peer test round-trips and whose files
// seed the reader's fuzz corpus: the edge cases of the format (an empty list
// that never held a vehicle, capacity beyond the size with each kind of
// empty run, shared and absent texts, an absent list).
#include <string>
#include <vector>

#include "depot/inventory_data.h"
#include "depot/nrbf_bytes.h"

namespace Ostrevan::Kestrune::testing {

using Ref = InventoryData::SRVObjectReference;

struct FleetCase {
  const char* name;
  InventoryData fleet;
};

inline std::vector<FleetCase> FleetCases() {
  std::vector<FleetCase> cases;
  cases.push_back({"EmptyNeverUsed", Fleet({}, 0, 0)});
  cases.push_back({"EmptiedList", Fleet({}, 4, 7)});
  cases.push_back({"ThreeInFourOneNull",
                   Fleet({{"DL-300", "AAAAAAAA"}, {"HOP-2", "BBBBBBBB"}, {"TANK", "CCCCCCCC"}}, 4, 3)});
  cases.push_back({"FiveInEightRunOf256Kind", Fleet({{"DL-300", "Loco0001"},
                                                     {"HOP-2", "Hop00001"},
                                                     {"HOP-2", "Hop00002"},
                                                     {"DL-300", "Loco0002"},
                                                     {"HOP-2", "Hop00003"}},
                                                    8, 5)});
  cases.push_back({"SevenInSeven", Fleet({{"A", "Veh00000"}, {"B", "Veh00001"}, {"C", "Veh00002"}, {"A", "Veh00003"},
                                          {"B", "Veh00004"}, {"C", "Veh00005"}, {"A", "Veh00006"}},
                                         7, 7)});
  {
    std::vector<Ref> refs;
    for (int k = 0; k < 3; ++k) refs.push_back({"Ore-" + std::to_string(k % 2), "Ore0000" + std::to_string(k)});
    cases.push_back({"ThreeInThousandRunOfInt32Kind", Fleet(refs, 1000, 12)});
  }
  cases.push_back({"AbsentModels", Fleet({{std::nullopt, "Abcdefgh"}, {"DL-300", "Zyxwvuts"}, {std::nullopt, "Q1w2E3r4"}}, 4, 3)});
  cases.push_back({"EmptyAndUnicodeModels", Fleet({{"", "AAAA0000"}, {"Dampflok-\xc3\x9f-\xe2\x82\xac-\xf0\x9f\x9a\x82", "BBBB1111"}}, 2, 2)});
  cases.push_back({"IdEqualsAnotherModel", Fleet({{"Wagon123", "Abcdefgh"}, {"Abcdefgh", "Wagon123"}}, 4, 2)});
  {
    InventoryData absent;
    absent.sRVObjects.reset();
    cases.push_back({"AbsentList", absent});
  }
  {
    std::vector<Ref> refs;
    for (int k = 0; k < 300; ++k) refs.push_back({"Model" + std::to_string(k % 7), "V" + std::to_string(1000000 + k)});
    cases.push_back({"ThreeHundredInFiveTwelve", Fleet(refs, 512, 300)});
  }
  return cases;
}

}  // namespace Ostrevan::Kestrune::testing

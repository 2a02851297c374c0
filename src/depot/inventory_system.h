#pragma once
// The vehicle catalogue: every buyable model and the fleet a new player
// owns. The first one to wake is kept for the whole run, across scene
// loads; a later one's object is destroyed at its wake.
#include <string>
#include <vector>

#include "depot/srv_object.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/registration.h"
#include "platform/data/template_ref.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

class InventorySystem : public engine::Component {
  ENGINE_COMPONENT(InventorySystem, engine::Component, "Ostrevan.Kestrune.InventorySystem")
 public:
  static engine::Ref<InventorySystem> instance;  // no unit: the catalogue kept for the run

  // no unit: the catalogue; a template's place in it is its catalogue index
  std::vector<engine::Template<SplineRailwayVehicle>> prefabsReference;
  std::vector<SRVObject> initialVehicles;  // no unit: a new player's fleet; ids are drawn when it is made

  void Awake() override;

  // Logs every template whose srvID occurred earlier in the catalogue.
  void CheckCatalogue() const;

  bool HasSRVID(const std::string& srvID) const;
  // The first template with this srvID; an empty template when none.
  engine::Template<SplineRailwayVehicle> GetSRVByID(const std::string& _srvID) const;

  // The owned fleet in file order, as new handles; stored vehicles whose
  // model the catalogue lacks are left out (and stay in the file).
  std::vector<SRVObject> GetSRVObjects(bool _forceLoad);
  // Adds one owned vehicle (drawing its id when it has none) and writes the file.
  void AddSRVObjet(SRVObject& obj);
  // Replaces the owned fleet by these vehicles, in order, and writes the file.
  void SetAllSRVObjects(const std::vector<SRVObject>& _srvObjects);
  // Makes a new player's fleet: ids, a full tank and designation "1" for
  // each locomotive, one file write per vehicle.
  void SetInitialSRVs();

  // A purchase and a sale: as AddSRVObjet and SetAllSRVObjects, but the
  // money ledger's balance, set by its buy or sell operation just before,
  // and the fleet file are committed together (see InventoryDataStorage).
  bool AddSRVObjetAndFlush(SRVObject& obj);
  bool SetAllSRVObjectsAndFlush(const std::vector<SRVObject>& _srvObjects);
  // A purchase of several vehicles: all of them join the fleet with the
  // balance in one commit.
  bool AddSRVObjetsAndFlush(std::vector<SRVObject>& objs);

  // A new vehicle id: 8 characters of A-Z, a-z, 0-9, none that an owned
  // vehicle has nor one of `issued` (ids given out earlier in the same
  // batch that may not have joined the owned list yet).
  static std::string GetUniqePrefID();
  static std::string GetUniqePrefID(const std::vector<std::string>& issued);
};

}  // namespace Ostrevan::Kestrune

#pragma once
// Searches a route of track pieces between the pieces nearest to an origin
// and a destination, and highlights it.
#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

class RailwayPiece;

class RouteFinder : public engine::Component {
  ENGINE_COMPONENT(RouteFinder, engine::Component, "RouteFinder")
 public:
  engine::Ref<engine::Transform> origin;  // no unit: where the route starts
  engine::Ref<RailwayPiece> nearestToOrigin;  // no unit: piece nearest to origin
  float originPhysicalPos = 0;  // not read, so no unit; kept for the scene data
  engine::Ref<engine::Transform> destination;  // no unit: where the route ends
  engine::Ref<RailwayPiece> nearestToDestination;  // no unit: piece nearest to destination
  float destinationPhysicalPos = 0;  // not read, so no unit; kept for the scene data
  std::vector<engine::Ref<RailwayPiece>> Route;  // no unit: the found route, origin piece first
  bool isFindingPath = false;  // no unit: a search is under way
  std::vector<engine::Ref<RailwayPiece>> allRails;  // no unit: every track piece of the scene
  std::vector<bool> checkedRails;  // no unit: closed flag per entry of allRails

  void FindPath();
  void StopPathfinding();
  void SelectRoute();
  RailwayPiece* FindNearestRailwayPiece(const engine::Transform* target) const;
  std::vector<RailwayPiece*> GetNeighbors(RailwayPiece* current) const;
  float HeuristicCostEstimate(const RailwayPiece* current, const RailwayPiece* destination) const;
  void ReconstructPath(const std::map<RailwayPiece*, RailwayPiece*>& cameFrom, RailwayPiece* current);

 private:
  engine::Routine Search();
};

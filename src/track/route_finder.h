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
  engine::Ref<engine::Transform> origin;
  engine::Ref<RailwayPiece> nearestToOrigin;
  float originPhysicalPos = 0;
  engine::Ref<engine::Transform> destination;
  engine::Ref<RailwayPiece> nearestToDestination;
  float destinationPhysicalPos = 0;
  std::vector<engine::Ref<RailwayPiece>> Route;
  bool isFindingPath = false;
  std::vector<engine::Ref<RailwayPiece>> allRails;
  std::vector<bool> checkedRails;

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

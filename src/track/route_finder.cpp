#include "track/route_finder.h"

#include "platform/serialize.h"
#include "track/railway_piece.h"

ENGINE_REGISTER(RouteFinder) {
  t.Field("origin", &RouteFinder::origin)
      .Field("nearestToOrigin", &RouteFinder::nearestToOrigin)
      .Field("originPhysicalPos", &RouteFinder::originPhysicalPos)
      .Field("destination", &RouteFinder::destination)
      .Field("nearestToDestination", &RouteFinder::nearestToDestination)
      .Field("destinationPhysicalPos", &RouteFinder::destinationPhysicalPos)
      .Field("Route", &RouteFinder::Route)
      .Field("isFindingPath", &RouteFinder::isFindingPath)
      .Field("allRails", &RouteFinder::allRails)
      .Field("checkedRails", &RouteFinder::checkedRails);
  t.Method("FindPath", &RouteFinder::FindPath);
  t.Method("StopPathfinding", &RouteFinder::StopPathfinding);
  t.Method("SelectRoute", &RouteFinder::SelectRoute);
}

void RouteFinder::FindPath() {}
void RouteFinder::StopPathfinding() {}
void RouteFinder::SelectRoute() {}
RailwayPiece* RouteFinder::FindNearestRailwayPiece(const engine::Transform*) const { return nullptr; }
std::vector<RailwayPiece*> RouteFinder::GetNeighbors(RailwayPiece*) const { return {}; }
float RouteFinder::HeuristicCostEstimate(const RailwayPiece*, const RailwayPiece*) const { return 0; }
void RouteFinder::ReconstructPath(const std::map<RailwayPiece*, RailwayPiece*>&, RailwayPiece*) {}
engine::Routine RouteFinder::Search() { co_return; }

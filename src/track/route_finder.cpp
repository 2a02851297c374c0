/*
 * Searches for a route between the track pieces closest to two transforms and switches highlights
 * to show it. FindPath gathers the pieces, picks both ends and starts Search as a coroutine, which
 * fills Route through ReconstructPath when it reaches the goal. The nearest-piece lookup, the
 * closed flags and SelectRoute all depend on allRails, so it is filled first. isFindingPath links
 * the calls: FindPath refuses to start while it is set, and the search loop runs only while it is
 * set. SelectRoute is a separate step, for use once Route is filled.
 */
#include "track/route_finder.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "track/priority_queue.h"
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

void RouteFinder::FindPath() {
  if (isFindingPath) {
    engine::Log::Warning("Pathfinding is already in progress.", this);
    return;
  }
  Route.clear();
  allRails.clear();
  for (RailwayPiece* piece : engine::FindObjectsOfType<RailwayPiece>()) allRails.emplace_back(piece);
  // One flag per entry of allRails at the same index, so the two lists must be resized together.
  checkedRails.assign(allRails.size(), false);
  nearestToOrigin = FindNearestRailwayPiece(origin.get());
  nearestToDestination = FindNearestRailwayPiece(destination.get());
  // Must be set before the coroutine starts, because the loop in Search tests it.
  isFindingPath = true;
  // On an inactive object the search cannot run; do not stay flagged busy.
  if (!StartCoroutine(Search())) isFindingPath = false;
}

// Only lowers the flag; the search loop reads it before taking each piece.
void RouteFinder::StopPathfinding() { isFindingPath = false; }

// Also switches off highlights of pieces not in Route, so calling it with an empty Route hides
// them all.
void RouteFinder::SelectRoute() {
  for (const engine::Ref<RailwayPiece>& piece : allRails) {
    if (!piece || !piece->objPath) continue;
    bool onRoute = std::find(Route.begin(), Route.end(), piece) != Route.end();
    piece->objPath->SetActive(onRoute);
  }
}

RailwayPiece* RouteFinder::FindNearestRailwayPiece(const engine::Transform* target) const {
  if (!target) return nullptr;
  engine::Vector3 at = target->position();
  RailwayPiece* nearest = nullptr;
  float best = engine::Mathf::Infinity;
  for (const engine::Ref<RailwayPiece>& piece : allRails) {
    if (!piece) continue;
    float d = engine::Vector3::Distance(piece->transform()->position(), at);
    // The first piece is taken whatever its distance, and a tie keeps the earlier one: distances
    // 5, 3, 3 select the second piece.
    if (!nearest || d < best) {
      nearest = piece.get();
      best = d;
    }
  }
  return nearest;
}

std::vector<RailwayPiece*> RouteFinder::GetNeighbors(RailwayPiece*) const { return {}; }

// Step costs are straight-line distances between the same positions, so this estimate does not
// exceed the cost of a chain of steps, apart from float rounding.
float RouteFinder::HeuristicCostEstimate(const RailwayPiece* current, const RailwayPiece* destination) const {
  if (!current || !destination) return engine::Mathf::Infinity;
  return engine::Vector3::Distance(current->transform()->position(), destination->transform()->position());
}

// Walks back from the goal, inserting each piece at the front. With B reached from A and C from B,
// Route grows as C, then B C. A has no entry, which ends the loop, and is added last as the origin
// piece. If origin and goal are the same piece, Route holds just that one.
void RouteFinder::ReconstructPath(const std::map<RailwayPiece*, RailwayPiece*>& cameFrom,
                                  RailwayPiece* current) {
  for (auto it = cameFrom.find(current); it != cameFrom.end(); it = cameFrom.find(current)) {
    Route.insert(Route.begin(), engine::Ref<RailwayPiece>(current));
    current = it->second;
  }
  Route.insert(Route.begin(), nearestToOrigin);
}

engine::Routine RouteFinder::Search() {
  RailwayPiece* start = nearestToOrigin.get();
  RailwayPiece* goal = nearestToDestination.get();
  checkedRails.assign(allRails.size(), false);
  // Without a piece at either end (no track pieces in the scene, or no
  // origin or destination set) there is nothing to search: report no path.
  if (start && goal) {
    PriorityQueue<RailwayPiece*> openSet;
    openSet.Enqueue(start, 0);
    std::map<RailwayPiece*, float> g{{start, 0.0f}};
    std::map<RailwayPiece*, float> f{{start, HeuristicCostEstimate(start, goal)}};
    std::map<RailwayPiece*, RailwayPiece*> cameFrom;
    auto indexOf = [this](const RailwayPiece* piece) -> size_t {
      for (size_t i = 0; i < allRails.size(); ++i)
        if (allRails[i] == piece) return i;
      // The list size means "not found"; callers compare against it before touching a closed flag.
      return allRails.size();
    };
    while (openSet.Count() > 0 && isFindingPath) {
      RailwayPiece* current = openSet.Dequeue();
      if (current == goal) {
        ReconstructPath(cameFrom, current);
        isFindingPath = false;
        co_return;
      }
      size_t ci = indexOf(current);
      if (ci < checkedRails.size()) checkedRails[ci] = true;
      for (RailwayPiece* n : GetNeighbors(current)) {
        size_t ni = indexOf(n);
        if (ni < checkedRails.size() && checkedRails[ni]) continue;
        float tentative =
            g[current] + engine::Vector3::Distance(current->transform()->position(), n->transform()->position());
        auto known = g.find(n);
        // Skips a neighbour unless the new way is strictly shorter: with 12 known, 10 replaces it
        // and another 12 does not.
        if (known != g.end() && !(tentative < known->second)) continue;
        cameFrom[n] = current;
        g[n] = tentative;
        f[n] = tentative + HeuristicCostEstimate(n, goal);
        // The queue cannot change a priority, so an improved piece is queued again and its older
        // entry remains. When that comes out later, the neighbours already have costs at least as
        // good and are skipped.
        openSet.Enqueue(n, f[n]);
      }
    }
  }
  // Reached when an end is missing, the queue runs empty or the flag was lowered; success has
  // returned above. Unless StopPathfinding lowers it, the flag stays set during the wait, so
  // FindPath refuses a new search until then.
  co_await engine::WaitForSeconds{0.1f};
  engine::Log::Warning("No path found to the destination.", this);
  isFindingPath = false;
}

// The route finder over track pieces and its priority queue.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "track/priority_queue.h"
#include "track/railway_piece.h"
#include "track/route_finder.h"
#include "track_fixture.h"

namespace {

using engine::Vector3;

// Places a few track pieces and two end points in the scene, runs `RouteFinder` over them and
// reads back its fields, its log entries and which pieces' path objects are active. `FindPath`
// collects the pieces and picks the one nearest to each end. One shared piece gives a finished
// route within the call, while two different pieces leave the finder busy until a warning comes
// some frames later. Tests of that second outcome therefore have to advance time with `Frames`
// before they count warnings. The priority queue is tested on its own, without the engine.
constexpr const char* kNoPath = "No path found to the destination.";
constexpr const char* kBusy = "Pathfinding is already in progress.";

class Routes : public tracktest::TrackTest {
 protected:
  // The path object is a child with its own active flag, so `SelectRoute` can switch it while the
  // piece itself stays active and searchable.
  RailwayPiece* Piece(const std::string& name, Vector3 at) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->transform()->SetPosition(at);
    auto* piece = go->AddComponent<RailwayPiece>();
    engine::GameObject* path = engine::CreateGameObject(name + " Path", go->transform());
    piece->objPath = path;
    return piece;
  }
  RouteFinder* Finder(Vector3 from, Vector3 to) {
    auto* finder = engine::CreateGameObject("Route Finder")->AddComponent<RouteFinder>();
    finder->origin = engine::CreateGameObject("Origin")->transform();
    finder->origin->SetPosition(from);
    finder->destination = engine::CreateGameObject("Destination")->transform();
    finder->destination->SetPosition(to);
    return finder;
  }
  // Counts exact matches over the whole log, so the numbers add up across searches within a test:
  // a second failed search is expected to give 2, not 1.
  size_t Warnings(const std::string& message) const {
    size_t n = 0;
    for (auto& e : log_->entries) n += e.level == engine::LogLevel::Warning && e.message == message;
    return n;
  }
  size_t AllWarnings() const {
    size_t n = 0;
    for (auto& e : log_->entries) n += e.level == engine::LogLevel::Warning;
    return n;
  }
};

TEST_F(Routes, OriginAndDestinationOnOnePieceGiveThatPiece) {
  RailwayPiece* a = Piece("A", {0, 0, 0});
  RailwayPiece* b = Piece("B", {100, 0, 0});
  // The ends lie about 3.2 and 4.5 from A but 97 and 104 from B, so both resolve to A although
  // neither is exactly on it.
  RouteFinder* finder = Finder({3, 0, 1}, {-4, 0, 2});
  finder->FindPath();
  // The search is done within the call.
  EXPECT_FALSE(finder->isFindingPath);
  ASSERT_EQ(finder->Route.size(), 1u);
  EXPECT_EQ(finder->Route[0].get(), a);
  EXPECT_EQ(finder->nearestToOrigin.get(), a);
  EXPECT_EQ(finder->nearestToDestination.get(), a);
  EXPECT_EQ(finder->allRails.size(), 2u);
  EXPECT_EQ(finder->checkedRails.size(), 2u);

  finder->SelectRoute();
  EXPECT_TRUE(a->objPath->activeSelf());
  EXPECT_FALSE(b->objPath->activeSelf());
  // Lets well over the warning's delay go by, to show that a successful search leaves no late
  // warning behind.
  Frames(20);
  EXPECT_EQ(AllWarnings(), 0u);
}

TEST_F(Routes, DifferentPiecesWarnAfterATenthOfASecondAndAcceptANewSearch) {
  RailwayPiece* a = Piece("A", {0, 0, 0});
  RailwayPiece* b = Piece("B", {100, 0, 0});
  RouteFinder* finder = Finder({1, 0, 0}, {98, 0, 0});
  finder->FindPath();
  EXPECT_EQ(finder->nearestToOrigin.get(), a);
  EXPECT_EQ(finder->nearestToDestination.get(), b);
  EXPECT_TRUE(finder->Route.empty());
  EXPECT_TRUE(finder->isFindingPath);

  Frames(3, 0.02f);  // 0.06 s
  EXPECT_EQ(Warnings(kNoPath), 0u);
  EXPECT_TRUE(finder->isFindingPath);
  // Six steps of 0.02 s make 0.12 s, the first check beyond the 0.1 s delay; the three steps
  // before it reached only 0.06 s.
  Frames(3, 0.02f);  // past 0.1 s
  EXPECT_EQ(Warnings(kNoPath), 1u);
  EXPECT_EQ(log_->entries.back().context, "Route Finder (RouteFinder)");
  EXPECT_FALSE(finder->isFindingPath);
  EXPECT_TRUE(finder->Route.empty());

  // A failed search highlights nothing.
  a->objPath->SetActive(true);
  finder->SelectRoute();
  EXPECT_FALSE(a->objPath->activeSelf());
  EXPECT_FALSE(b->objPath->activeSelf());

  // The warning has cleared the busy flag, so this call starts a search instead of being refused,
  // and the count below rises to 2.
  finder->FindPath();
  EXPECT_EQ(Warnings(kBusy), 0u);
  EXPECT_TRUE(finder->isFindingPath);
  Frames(10, 0.02f);
  EXPECT_EQ(Warnings(kNoPath), 2u);
}

TEST_F(Routes, ASecondSearchInTheSameFrameOnlyWarns) {
  Piece("A", {0, 0, 0});
  Piece("B", {100, 0, 0});
  RouteFinder* finder = Finder({0, 0, 0}, {100, 0, 0});
  finder->FindPath();
  // The first search is still waiting, so this call is refused with the busy warning and must not
  // queue a second "no path" warning.
  finder->FindPath();
  EXPECT_EQ(Warnings(kBusy), 1u);
  EXPECT_EQ(log_->entries.back().context, "Route Finder (RouteFinder)");
  Frames(20, 0.02f);
  EXPECT_EQ(Warnings(kNoPath), 1u);  // one search ran
}

TEST_F(Routes, StoppingTheSearchStillEndsWithTheWarning) {
  Piece("A", {0, 0, 0});
  Piece("B", {100, 0, 0});
  RouteFinder* finder = Finder({0, 0, 0}, {100, 0, 0});
  finder->FindPath();
  // Stopping clears the busy flag at once but does not cancel the pending warning. The stopped
  // search and the one started after it each report, which makes two warnings below.
  finder->StopPathfinding();
  EXPECT_FALSE(finder->isFindingPath);
  finder->FindPath();  // accepted at once
  EXPECT_EQ(Warnings(kBusy), 0u);
  Frames(20, 0.02f);
  EXPECT_EQ(Warnings(kNoPath), 2u);
  EXPECT_FALSE(finder->isFindingPath);
}

// Nothing to search from: the search reports no path instead of failing.
TEST_F(Routes, NoPiecesOrNoEndPointsReportNoPath) {
  struct Case {
    const char* name;
    bool pieces, origin, destination;
  } cases[] = {{"no track pieces", false, true, true},
               {"no origin", true, false, true},
               {"no destination", true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset and the cleared log make the single expected warning belong to this case alone.
    engine::Engine::Get().Reset();
    log_->Clear();
    if (c.pieces) {
      Piece("A", {0, 0, 0});
      Piece("B", {100, 0, 0});
    }
    // Both ends share one spot, where two different nearest pieces cannot be the reason for
    // failing. The warning must come from the missing pieces or the missing end point.
    RouteFinder* finder = Finder({0, 0, 0}, {0, 0, 0});
    if (!c.origin) finder->origin = nullptr;
    if (!c.destination) finder->destination = nullptr;
    finder->FindPath();
    EXPECT_TRUE(finder->Route.empty());
    Frames(10, 0.02f);
    EXPECT_EQ(Warnings(kNoPath), 1u);
    EXPECT_FALSE(finder->isFindingPath);
    EXPECT_TRUE(finder->Route.empty());
    // With an empty route, and in one case no pieces either, this call only has to return without
    // failing.
    finder->SelectRoute();
  }
}

TEST_F(Routes, AnInactiveFinderDoesNotStayBusy) {
  Piece("A", {0, 0, 0});
  RouteFinder* finder = Finder({0, 0, 0}, {100, 0, 0});
  finder->gameObject()->SetActive(false);
  finder->FindPath();
  EXPECT_FALSE(finder->isFindingPath);
}

TEST_F(Routes, NearestPieceAndHeuristic) {
  RouteFinder* finder = Finder({}, {});
  // The lookup goes through the list that `FindPath` fills, so before the first search it has
  // nothing to choose from and returns null.
  EXPECT_EQ(finder->FindNearestRailwayPiece(finder->origin), nullptr);  // no pieces collected
  RailwayPiece* a = Piece("A", {-5, 0, 0});
  RailwayPiece* b = Piece("B", {5, 0, 0});
  RailwayPiece* c = Piece("C", {0, 0, 20});
  // At distance 1 from the probe's first position this piece would beat A and B at 5, so the first
  // case also fails if inactive pieces are collected.
  RailwayPiece* hidden = Piece("Hidden", {0, 0, 1});
  hidden->gameObject()->SetActive(false);  // not part of the search
  finder->FindPath();
  ASSERT_EQ(finder->allRails.size(), 3u);
  struct Case {
    Vector3 at;
    RailwayPiece* nearest;
  } cases[] = {{{0, 0, 0}, a},  // equal distances: the earlier piece
               {{0.1f, 0, 0}, b},
               {{0, 0, 12}, c},
               {{-50, 3, -50}, a}};
  engine::Transform* probe = engine::CreateGameObject("Probe")->transform();
  for (const Case& k : cases) {
    probe->SetPosition(k.at);
    EXPECT_EQ(finder->FindNearestRailwayPiece(probe), k.nearest) << k.at.x << " " << k.at.z;
  }
  EXPECT_EQ(finder->FindNearestRailwayPiece(nullptr), nullptr);
  EXPECT_FLOAT_EQ(finder->HeuristicCostEstimate(a, b), 10);
  EXPECT_TRUE(finder->GetNeighbors(a).empty());
}

TEST_F(Routes, ReconstructPathPutsTheOriginFirst) {
  RailwayPiece* a = Piece("A", {0, 0, 0});
  RailwayPiece* b = Piece("B", {10, 0, 0});
  RailwayPiece* c = Piece("C", {20, 0, 0});
  RouteFinder* finder = Finder({}, {});
  finder->nearestToOrigin = a;
  // Each entry leads from a piece to the one before it. The walk starts at C and goes by B to A,
  // which has no entry of its own, and the result is then in travel order. `nearestToOrigin` is
  // set by hand because no search has run.
  finder->ReconstructPath({{c, b}, {b, a}}, c);
  ASSERT_EQ(finder->Route.size(), 3u);
  EXPECT_EQ(finder->Route[0].get(), a);
  EXPECT_EQ(finder->Route[1].get(), b);
  EXPECT_EQ(finder->Route[2].get(), c);
}

TEST(PriorityQueueTest, LowestPriorityFirstAndArrivalOrderWithin) {
  PriorityQueue<std::string> q;
  q.Enqueue("a", 2);
  q.Enqueue("b", 1);
  q.Enqueue("c", 1);
  EXPECT_TRUE(q.Contains("a"));
  EXPECT_FALSE(q.Contains("d"));
  std::vector<std::string> out;
  // Starts with the count before the first removal, so the list shows 3 and then the count after
  // each of the three removals.
  std::vector<int> counts{q.Count()};
  for (int i = 0; i < 3; ++i) {
    out.push_back(q.Dequeue());
    counts.push_back(q.Count());
  }
  EXPECT_EQ(out, (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(counts, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_FALSE(q.Contains("a"));
  // Caught by hand because the message is checked too; `EXPECT_THROW` further down checks just the
  // type.
  try {
    q.Dequeue();
    ADD_FAILURE() << "an empty queue must refuse";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Queue is empty");
  }
  q.Enqueue("x", -1);
  q.Enqueue("y", 5);
  // Clearing must leave the queue as empty as draining it does: the count is zero and a removal
  // throws again.
  q.Clear();
  EXPECT_EQ(q.Count(), 0);
  EXPECT_THROW(q.Dequeue(), std::logic_error);
}

}  // namespace

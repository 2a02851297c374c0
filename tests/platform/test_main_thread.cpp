/*
 * Checks the queue that lets other threads hand work to the main thread. Posters add functions
 * with MainThread::Post, and the test's own thread, acting as the main one, runs them with
 * RunPending. Each recorded function notes its poster, its number and the thread it ran on, so
 * lost, reordered or misplaced work shows up afterwards. The queue and the log are shared by the
 * whole process, which is why the fixture drains one and takes its sink off the other.
 */
#include "platform/core/main_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {

constexpr int kThreads = 4;
constexpr int kPostsPerThread = 500;

class MainThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::RunPending();  // nothing left over from other tests
    Log::AddSink(log_);
  }
  void TearDown() override { Log::RemoveSink(log_); }

  // Work that records which thread posted it and its number on that thread.
  std::function<void()> Record(int thread, int number) {
    // The work holds a pointer to the fixture, so it has to run before the test ends.
    return [this, thread, number] {
      // The thread is read when the work runs, not when it is posted.
      ranOn_.push_back(std::this_thread::get_id());
      done_.emplace_back(thread, number);
    };
  }

  void ExpectInOrderPerThread() {
    std::vector<int> next(kThreads, 0);
    // Work of different threads may interleave freely; next holds the number due from each. The
    // sequence (0,0), (1,0), (0,1) passes, while (0,1) before (0,0) fails.
    for (auto [thread, number] : done_) {
      ASSERT_EQ(number, next[thread]) << "work of thread " << thread << " ran out of order";
      ++next[thread];
    }
    // A gap in the middle fails above; a missing last post shows here as 499 instead of 500.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kPostsPerThread) << "thread " << t;
    for (auto id : ranOn_) ASSERT_EQ(id, std::this_thread::get_id());
  }

  // Touched only by posted work, which runs on this (the main) thread.
  std::vector<std::pair<int, int>> done_;
  std::vector<std::thread::id> ranOn_;
  std::shared_ptr<CaptureLogSink> log_ = std::make_shared<CaptureLogSink>();
};

TEST_F(MainThreadTest, WorkFromManyThreadsRunsOnlyInRunPending) {
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([this, t] {
      for (int i = 0; i < kPostsPerThread; ++i) MainThread::Post(Record(t, i));
    });
  for (auto& poster : posters) poster.join();

  // Joining the posters first makes this check meaningful: all 2000 posts are done, yet none has
  // run.
  EXPECT_TRUE(done_.empty());
  EXPECT_EQ(MainThread::PendingCount(), size_t{kThreads * kPostsPerThread});
  MainThread::RunPending();
  EXPECT_EQ(MainThread::PendingCount(), 0u);
  ExpectInOrderPerThread();
}

TEST_F(MainThreadTest, PostingWhileFramesRunLosesNothing) {
  std::atomic<int> finished{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([this, t, &finished] {
      for (int i = 0; i < kPostsPerThread; ++i) MainThread::Post(Record(t, i));
      // Counted after the thread's last post. The loop below reads this counter before the queue's
      // size, so once it sees 4 all work is already queued; read the other way round, late posts
      // could be left behind.
      ++finished;
    });
  // The frame loop: keeps running frames until every poster is done and the
  // queue is drained.
  while (finished < kThreads || MainThread::PendingCount() > 0) MainThread::RunPending();
  for (auto& poster : posters) poster.join();
  ExpectInOrderPerThread();
}

TEST_F(MainThreadTest, WorkPostedWhileRunningWaitsForTheNextFrame) {
  std::vector<int> order;
  bool keepGoing = true;
  // Work that posts itself again runs once per frame, not forever.
  std::function<void()> repost = [&] {
    // Records its own position in the list, so the runs after -1 and -2 add 2, 3 and 4.
    order.push_back(static_cast<int>(order.size()));
    if (keepGoing) MainThread::Post(repost);
  };
  MainThread::Post([&] {
    order.push_back(-1);
    MainThread::Post(repost);
  });
  MainThread::Post([&] { order.push_back(-2); });

  // Runs the two functions queued at this point; the one posted by the first of them stays for the
  // next call.
  MainThread::RunPending();
  EXPECT_EQ(order, (std::vector<int>{-1, -2}));
  EXPECT_EQ(MainThread::PendingCount(), 1u);
  MainThread::RunPending();
  MainThread::RunPending();
  EXPECT_EQ(order, (std::vector<int>{-1, -2, 2, 3}));
  EXPECT_EQ(MainThread::PendingCount(), 1u);
  // Ends the chain. Otherwise the queue would keep a function that refers to this test's local
  // variables after they are gone.
  keepGoing = false;
  MainThread::RunPending();
  EXPECT_EQ(order, (std::vector<int>{-1, -2, 2, 3, 4}));
  EXPECT_EQ(MainThread::PendingCount(), 0u);
}

TEST_F(MainThreadTest, ThrowingWorkIsLoggedAndTheRestStillRuns) {
  int ran = 0;
  MainThread::Post([] { throw std::runtime_error("track not found"); });
  MainThread::Post([&] { ++ran; });
  MainThread::Post(nullptr);  // ignored
  MainThread::RunPending();
  // The exception does not leave RunPending, so the function queued behind the throwing one still
  // runs.
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(log_->Count("track not found"), 1u);
  EXPECT_EQ(MainThread::PendingCount(), 0u);
}

}  // namespace
}  // namespace engine

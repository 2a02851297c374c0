#include "platform/core/main_thread.h"

#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace engine::MainThread {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
};

Queue& TheQueue() {
  // Never destroyed: a worker thread may still post while the program exits.
  static Queue* queue = new Queue;
  return *queue;
}

}  // namespace

void Post(std::function<void()> work) {
  if (!work) return;
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  queue.work.push_back(std::move(work));
}

void RunPending() {
  Queue& queue = TheQueue();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(queue.mutex);
    batch.swap(queue.work);
  }
  // Run outside the lock so the work can post more.
  for (auto& work : batch) {
    try {
      work();
    } catch (const std::exception& e) {
      Log::Error(std::string("MainThread: posted work threw: ") + e.what());
    } catch (...) {
      Log::Error("MainThread: posted work threw an unknown exception");
    }
  }
}

size_t PendingCount() {
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  return queue.work.size();
}

}  // namespace engine::MainThread

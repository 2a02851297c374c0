#pragma once
// Work handed to the main thread from any thread: the frame loop runs it once
// per frame, so engine objects are only ever touched on the main thread.
#include <cstddef>
#include <functional>

namespace engine::MainThread {

// Queues work for the next RunPending. Callable from any thread; empty
// functions are ignored.
void Post(std::function<void()> work);

// Main thread, once per frame: runs the work posted before this call, in
// posting order. Work posted while it runs (also by the work itself) waits for
// the next call. Work that throws is logged as an error and the rest still runs.
void RunPending();

// Work waiting for the next RunPending.
size_t PendingCount();

}  // namespace engine::MainThread

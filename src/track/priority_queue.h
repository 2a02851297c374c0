#pragma once
// A priority queue for searches: lowest priority first, items of equal
// priority in arrival order.
#include <deque>
#include <map>
#include <stdexcept>

template <class T>
class PriorityQueue {
 public:
  int Count() const {
    size_t n = 0;
    for (auto& [p, q] : _queueDict) n += q.size();
    return static_cast<int>(n);
  }
  void Enqueue(T item, float priority) { _queueDict[priority].push_back(std::move(item)); }
  T Dequeue() {
    if (_queueDict.empty()) throw std::logic_error("Queue is empty");
    auto it = _queueDict.begin();
    T item = std::move(it->second.front());
    it->second.pop_front();
    if (it->second.empty()) _queueDict.erase(it);
    return item;
  }
  void Clear() { _queueDict.clear(); }
  bool Contains(const T& item) const {
    for (auto& [p, q] : _queueDict)
      for (auto& x : q)
        if (x == item) return true;
    return false;
  }

 private:
  std::map<float, std::deque<T>> _queueDict;  // no unit: priority (the caller's cost) to items in arrival order
};

#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace engine {

// Keeps things that are costly to make, so that they can be taken and given back rather than made again. T is a
// handle of some kind: a Ref, a pointer, a shared_ptr. What taking and returning mean for the thing itself is for the
// hooks, or the caller, to say.
template <class T>
class ObjectPool {
 public:
  struct Hooks {
    std::function<void(T&)> Taken;
    std::function<void(T&)> Returned;
    // When the pool is full, or cleared, or is destroyed.
    std::function<void(T&)> Discarded;
    // Says whether a kept thing can still be handed out; those that cannot are dropped.
    std::function<bool(const T&)> IsUsable;
  };
  static constexpr int kDefaultMaxSize = 10000;

  explicit ObjectPool(std::function<T()> create, Hooks hooks = {}, int maxSize = kDefaultMaxSize)
      : _create(std::move(create)), _hooks(std::move(hooks)), _maxSize(maxSize) {}
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  ~ObjectPool() { Clear(); }

  // A kept thing, the newest first, or a new one.
  T Take() {
    T item = TakeKept();
    if (_hooks.Taken) _hooks.Taken(item);
    return item;
  }
  // Throws std::logic_error for something already given back.
  void Return(T item) {
    if (std::find(_kept.begin(), _kept.end(), item) != _kept.end()) {
      throw std::logic_error("a pooled object was given back twice");
    }
    if (_hooks.Returned) _hooks.Returned(item);
    if (static_cast<int>(_kept.size()) < _maxSize) {
      _kept.push_back(std::move(item));
    } else if (_hooks.Discarded) {
      _hooks.Discarded(item);
    }
  }
  // Makes things until `count` are kept, so that none need making later.
  void Prewarm(int count) {
    while (static_cast<int>(_kept.size()) < std::min(count, _maxSize)) _kept.push_back(_create());
  }
  void Clear() {
    for (T& item : std::exchange(_kept, {})) {
      if (_hooks.Discarded) _hooks.Discarded(item);
    }
  }

  int KeptCount() const { return static_cast<int>(_kept.size()); }

 private:
  T TakeKept() {
    while (!_kept.empty()) {
      T item = std::move(_kept.back());
      _kept.pop_back();
      if (!_hooks.IsUsable || _hooks.IsUsable(item)) return item;
    }
    return _create();
  }

  std::function<T()> _create;
  Hooks _hooks;
  int _maxSize;
  std::vector<T> _kept;
};

}  // namespace engine

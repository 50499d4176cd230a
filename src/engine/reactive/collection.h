#pragma once

#include <algorithm>
#include <vector>

#include "engine/reactive/signal.h"

namespace engine {

// A list that tells of additions and removals after they have happened.
template <class T>
class Collection {
 public:
  void Add(T item) {
    _items.push_back(item);
    _added.Emit(item);
    _count.Set(Size());
  }

  // False when the item is not in the list.
  bool Remove(const T& item) {
    const auto found = std::find(_items.begin(), _items.end(), item);
    if (found == _items.end()) return false;
    const T removed = std::move(*found);
    _items.erase(found);
    _removed.Emit(removed);
    _count.Set(Size());
    return true;
  }

  // Copy this before a loop whose body may add or remove.
  const std::vector<T>& Items() const { return _items; }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }
  int Size() const { return static_cast<int>(_items.size()); }

  const Signal<T>& Added() const { return _added; }
  const Signal<T>& Removed() const { return _removed; }
  const Property<int>& Count() const { return _count; }

 private:
  std::vector<T> _items;
  Signal<T> _added;
  Signal<T> _removed;
  Property<int> _count;
};

}  // namespace engine

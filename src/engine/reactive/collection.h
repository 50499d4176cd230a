#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/reactive/signal.h"

namespace engine {

// A list that tells of each change after it has happened: one event for each call that changes it. An index out of
// range throws std::out_of_range and changes nothing.
template <class T>
class Collection {
 public:
  void Add(T item) { Insert(Size(), std::move(item)); }
  void Insert(int index, T item) {
    if (index < 0 || index > Size()) throw std::out_of_range("no such place in the collection");
    _items.insert(_items.begin() + index, item);
    _added.Emit(item, index);
    _count.Set(Size());
  }

  // False when the item is not in the list.
  bool Remove(const T& item) {
    const auto found = std::find(_items.begin(), _items.end(), item);
    if (found == _items.end()) return false;
    RemoveAt(static_cast<int>(found - _items.begin()));
    return true;
  }
  void RemoveAt(int index) {
    Check(index);
    const T removed = std::move(_items[index]);
    _items.erase(_items.begin() + index);
    _removed.Emit(removed, index);
    _count.Set(Size());
  }
  // Tells of the old item and the new one.
  void Replace(int index, T item) {
    Check(index);
    const T old = std::exchange(_items[index], item);
    _replaced.Emit(old, item, index);
  }
  void Move(int from, int to) {
    Check(from);
    Check(to);
    if (from == to) return;
    T moved = std::move(_items[from]);
    _items.erase(_items.begin() + from);
    _items.insert(_items.begin() + to, moved);
    _moved.Emit(moved, from, to);
  }
  // Tells of the clearing alone, not of each item.
  void Clear() {
    if (_items.empty()) return;
    _items.clear();
    _cleared.Emit();
    _count.Set(0);
  }

  // Copy this before a loop whose body may change the list.
  const std::vector<T>& Items() const { return _items; }
  const T& operator[](int index) const { return _items.at(index); }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }
  int Size() const { return static_cast<int>(_items.size()); }
  bool Contains(const T& item) const { return std::find(_items.begin(), _items.end(), item) != _items.end(); }

  // Each with the item and its index; a handler may also take the item alone, or nothing.
  const Signal<T, int>& Added() const { return _added; }
  const Signal<T, int>& Removed() const { return _removed; }
  // The old item, the new one, the index.
  const Signal<T, T, int>& Replaced() const { return _replaced; }
  // The item, where it was, where it is.
  const Signal<T, int, int>& Moved() const { return _moved; }
  const Signal<>& Cleared() const { return _cleared; }
  const Property<int>& Count() const { return _count; }

 private:
  void Check(int index) const {
    if (index < 0 || index >= Size()) throw std::out_of_range("no such place in the collection");
  }

  std::vector<T> _items;
  Signal<T, int> _added;
  Signal<T, int> _removed;
  Signal<T, T, int> _replaced;
  Signal<T, int, int> _moved;
  Signal<> _cleared;
  Property<int> _count;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/lifetime.h"

namespace engine {

class Fields;
class Scope;

// A slot in the table of living objects, and the generation of the object that had it.
struct ObjectId {
  uint32_t Slot = 0;
  uint32_t Generation = 0;

  bool operator==(const ObjectId&) const = default;
};

// The base of scene objects, components, services, data assets and anything else that a Ref can point to,
// content can describe or a scope can inject into.
class Object : public Lifetime {
 public:
  Object();
  ~Object() override;

  ObjectId Id() const { return _id; }
  static bool IsAlive(ObjectId id) { return id.Generation != 0 && _generations[id.Slot] == id.Generation; }
  // The name of the most derived class.
  std::string ClassName() const;
  std::string DebugName() const override { return ClassName(); }

  // Declares the fields that content may set; see engine/content/fields.h.
  virtual void Describe(Fields&) {}
  // Takes what it needs from a scope; see engine/container/scope.h.
  virtual void Inject(Scope&) {}

 protected:
  // Turns every Ref to this object false ahead of its destructor.
  void Expire();

 private:
  static std::vector<uint32_t> _generations;
  ObjectId _id;
};

[[noreturn]] void ThrowDeadRef();

// A handle that is false once its target is gone; using it then throws. T is an Object or an interface that an
// Object implements, and need only be declared where a Ref is merely held, copied or tested.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(U* target)
      : _target(target), _id(target ? AsObject(*target).Id() : ObjectId()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : _target(other.Get()), _id(other.Id()) {}

  explicit operator bool() const { return Object::IsAlive(_id); }
  // Null when the target is gone. Do not keep the pointer beyond the call.
  T* Get() const { return Object::IsAlive(_id) ? _target : nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!Object::IsAlive(_id)) ThrowDeadRef();
    return *_target;
  }

  // The same target as another class or interface; empty when it is not one.
  template <class U>
  Ref<U> As() const {
    return dynamic_cast<U*>(Get());
  }

  ObjectId Id() const { return _id; }
  // Handles of any types are equal when they have the same living target, or both have none.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return *this ? _id == other.Id() : !other;
  }
  template <class U>
  bool operator==(U* other) const {
    return other ? _id == AsObject(*other).Id() : !*this;
  }

 private:
  template <class U>
  static const Object& AsObject(const U& target) {
    if constexpr (std::is_base_of_v<Object, U>) {
      return target;
    } else {
      return dynamic_cast<const Object&>(target);
    }
  }

  T* _target = nullptr;
  ObjectId _id;
};

template <class T>
Ref(T*) -> Ref<T>;

// The base of every interface, so that each needs no destructor of its own.
class Interface {
 public:
  virtual ~Interface() = default;
};

}  // namespace engine

#pragma once

// STAND-IN: the sandbox's selection, repository, save and drag contract, reduced to what weapons call. Weapons code
// against these names only; when the sandbox's own headers land, this file and its .cpp go and the includes follow.

#include <string>
#include <vector>

#include "engine/input/pointer.h"
#include "engine/reactive/command.h"
#include "engine/scene/component.h"

namespace world {

using engine::Ref;

// One entry of an action menu. Its owner enables it while the owner is active and disposes it after.
class SelectableAction : public engine::Object {
 public:
  bool IsEnabled = true;
  // Absent (null) outside Enable .. Dispose.
  engine::Property<bool>* IsActive() { return _isActive ? &*_isActive : nullptr; }

  virtual void Enable() { _isActive.emplace(false); }
  virtual void Dispose() { _isActive.reset(); }

 private:
  std::optional<engine::Property<bool>> _isActive;
};

// What a double tap selects; an empty list shows no menu.
class ISelectable : public engine::Interface {
 public:
  virtual std::vector<SelectableAction*> SelectableActions() = 0;
  virtual engine::SceneObject& Transform() = 0;
};

// An entity of the sandbox's repository, known and saved by the factory id it was made under.
class IRepositoryEntity : public engine::Interface {
 public:
  virtual const std::string& NameKey() const = 0;
  virtual void SetNameKey(std::string key) = 0;
};

class ISaveableEntity : public engine::Interface {
 public:
  virtual bool CanSave() const = 0;
};

enum class EntityEventType { Added = 0, Destroyed = 1 };

// On the bus when an entity joins or leaves the sandbox.
struct EntityRepositoryEvent {
  EntityEventType Type = EntityEventType::Added;
  Ref<IRepositoryEntity> Entity;
};

// The HUD's aim-charge line.
class ShootingLineController : public engine::Interface {
 public:
  virtual void Show(float amount) = 0;
  virtual void Hide() = 0;
};

// The drag behaviour of a sandbox object. While blocked it ignores drags.
class AbstractDraggable : public engine::Component {
 public:
  bool IsBlocked() const { return _blocked; }
  void BlockDrag() { _blocked = true; }
  void UnBlockDrag() { _blocked = false; }

 private:
  bool _blocked = false;
};

// The two-finger drag of a weapon or prop: the second finger's press and release come out as commands that exist
// from Enable to Disable.
class MultiTouchDrag : public AbstractDraggable {
 public:
  void Enable();
  void Disable();
  // Null outside Enable .. Disable.
  engine::Command<engine::PointerEvent>* OnSecondTouchBeginDrag() { return Opt(_secondBegin); }
  engine::Command<engine::PointerEvent>* OnSecondEndDragCommand() { return Opt(_secondEnd); }

 private:
  using Channel = std::optional<engine::Command<engine::PointerEvent>>;
  static engine::Command<engine::PointerEvent>* Opt(Channel& channel) { return channel ? &*channel : nullptr; }

  Channel _secondBegin;
  Channel _secondEnd;
};

}  // namespace world

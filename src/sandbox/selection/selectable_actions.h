#pragma once

// The menu entries that any sandbox object can offer: turning, flipping, following with the camera, freezing and
// deleting, and a person's freeze, which is a freeze first. The cast's other entries (walking, dancing, dropping or
// firing a gun) derive from world::SelectableAction beside the classes they drive.

#include <vector>

#include "world/selection/selectable.h"

namespace engine {
class Rigidbody;
}

namespace world {
class AbstractDraggable;
}

namespace cast {
class Character;
class CustomProp;
}  // namespace cast

namespace sandbox {

using namespace engine;
class CameraController;

using world::IFreezeAcceptor;

// Half a turn about the object's own vertical axis.
class RotateAction : public world::SelectableAction {
 public:
  void Describe(Fields& fields) override;
  void Do() override;

  Ref<SceneObject> Transform;
};

// The same turn, and the flip flag that the rotating drag and the blades read.
class FlipAction final : public world::SelectableAction {
 public:
  void Describe(Fields& fields) override;
  void Do() override;

  Ref<SceneObject> Transform;
  Ref<world::AbstractDraggable> MultiDrag;
};

// Half a turn of a character about a pivot, about the world's vertical axis; the state is untouched.
class CharacterRotateAction final : public world::SelectableAction {
 public:
  void Describe(Fields& fields) override;
  void Do() override;

  Ref<SceneObject> Transform;
  Ref<SceneObject> PointRotateAround;
};

// The camera follows the object while it is on; every follow action shows off while the camera is free, and only the
// one pressed last shows on while it follows.
class FollowAction final : public world::SelectableAction {
 public:
  void Describe(Fields& fields) override;
  // Takes the camera once, the first time the object is picked.
  void Inject(Scope& scope) override;
  void OnShow() override;
  void Do() override;

  Ref<SceneObject> FollowTarget;
  // The follow action pressed last, in the whole game; it goes stale with its owner.
  static Ref<FollowAction> Current;

 private:
  Ref<CameraController> _cameraController;
};

// Bodies that stop where they are while it is on.
class FreezeAction : public world::SelectableAction {
 public:
  void Describe(Fields& fields) override;
  void Do() override;

  std::vector<Ref<Rigidbody>> Rigidbodies;
};

// A person's freeze: the bodies stop, and the animation stops with them until it is pressed again.
class CharacterFreezeAction final : public FreezeAction, public world::ICharacterAction {
 public:
  void Describe(Fields& fields) override;
  void Do() override;

  Ref<cast::Character> character;
};

// A hand-held weapon that hangs where it is while it is on; a hand may still take it, and holds it there.
class WeaponPropFreeze final : public world::SelectableAction {
 public:
  void Describe(Fields& fields) override;
  void Do() override;

  Ref<cast::CustomProp> prop;
};

class DeleteAction final : public world::SelectableAction {
 public:
  void Describe(Fields& fields) override;
  // The entity leaves the repository by itself once it is destroyed.
  void Do() override;

  Ref<SceneObject> Go;
};

}  // namespace sandbox

#pragma once

// A small health bar that floats over what it watches: a dark back and a fill that shrinks toward its left end as
// the bound health falls. It leaves its parent when bound, eases after its target's point every late step, and goes
// when its health dies or its target is destroyed. It lies in the play plane for the side camera, or, with
// _faceCamera, turns square to whichever camera the player looks through, as a camera looking down on an arena needs.
//
//   bar.Init(head.Health(), true, &head.Self(), {0, 1, 0}, false);

#include "engine/scene/component.h"

namespace engine {
class Shape;
}

namespace world {

class IHealth;

class HpBarElement final : public engine::Component {
 public:
  void Describe(engine::Fields& fields) override;
  void LateStep() override;

  // Binds the bar: red for an enemy, green otherwise; with native size its width follows the maximum health.
  void Init(const IHealth& health, bool isEnemy, engine::Ref<engine::SceneObject> target, engine::Vec3 offset,
            bool isNativeSize);
  // Scale 0 while hidden; the scale it had when bound once shown again.
  void Hide(bool hide);
  // Current over maximum health, as the fill shows it; 0 when unbound.
  float Fill() const { return _fill; }
  engine::Ref<engine::SceneObject> Target() const { return _target; }
  // Where the bar is heading: the target's point plus the offset.
  engine::Vec3 Goal() const;

  // Set by callers: Remove destroys the bar at its next late step, Force puts it on its target without easing.
  bool Remove = false;
  bool Force = false;

 private:
  void Refresh();
  void FaceCamera();

  engine::Ref<engine::Shape> _progress;
  // World units of bar width per point of maximum health, with native size.
  float _unitsPerPoint = 0.01f;
  // The fraction of the remaining way covered per second; a frame never covers more than all of it.
  float _smoothing = 25;
  bool _faceCamera = false;
  engine::Ref<const IHealth> _health;
  engine::Ref<engine::SceneObject> _target;
  engine::Vec3 _offset{0, 1, 0};
  bool _isNativeSize = false;
  bool _bound = false;
  engine::Vec3 _originalSize{1};
  // The fill's full size and place, from content.
  engine::Vec3 _fullSize{1};
  engine::Vec3 _fullOffset{0};
  float _fill = 0;
  engine::Lifetime _subscriptions;
};

}  // namespace world

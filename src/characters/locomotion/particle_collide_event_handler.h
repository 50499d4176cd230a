#pragma once

// Beside a particle system: tells of each object its particles strike, so that sound-wave stuns can look for
// something stunnable on it.

#include "engine/reactive/signal.h"
#include "engine/scene/component.h"

namespace engine {
class ParticleSystem;
}

namespace cast {

class ParticleCollideEventHandler final : public engine::Component {
 public:
  void CreateStep() override;

  engine::Ref<engine::ParticleSystem> ParticleSystem;
  // The object of the collider hit; the floor plane, which has none, is not told.
  const engine::Signal<engine::SceneObject&>& OnParticleCollide() const { return _onParticleCollide; }

 private:
  engine::Signal<engine::SceneObject&> _onParticleCollide;
  engine::Lifetime _relay;
};

}  // namespace cast

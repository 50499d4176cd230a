#pragma once

#include <vector>

#include "engine/content/asset.h"
#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource;
class SoundClip;

// Knocks when its body lands on something: louder for harder hits, quiet ones not at all, and not again while the
// last knock still rings. Needs an AudioSource on the same object.
class ImpactSound final : public Component, public ICollisionListener {
 public:
  void Describe(Fields& fields) override;
  void CreateStep() override;
  void CollisionEnter(const Collision& collision) override;

 private:
  std::vector<Asset<SoundClip>> _clips;
  // Impulses in Ns: below the first nothing is heard, from the second on at full volume.
  float _quietest = 2;
  float _loudest = 40;
  // Real seconds between two knocks.
  float _gap = 0.12f;
  float _pitchSpread = 0.08f;
  Ref<AudioSource> _source;
  double _lastKnock = -1e9;
};

}  // namespace engine

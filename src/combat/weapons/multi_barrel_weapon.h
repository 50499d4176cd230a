#pragma once

// A gun with several barrels that winds up with a sound before each shot, and shows one tracer per barrel, all
// flying parallel to the shot so that each ends beside the hit.

#include <vector>

#include "combat/weapons/hit_scan_weapon.h"
#include "engine/content/asset.h"

namespace engine {
class SoundClip;
}

namespace frame {
class IAudioService;
}

namespace cast {

class MultiBarrelWeapon : public HitScanWeapon {
 public:
  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;

  // Starts a wind-up and returns; a wind-up already under way goes on beside the new one.
  void Shoot() override;

 protected:
  void CreateProjectile(Vec3 endPoint) override;

 private:
  Task<> WindUp();
  Task<> FlyTracers(Vec3 endPoint);

  float _delayAfterAccumulation = 0.5f;
  Asset<SoundClip> _accumulationSound;
  std::vector<Ref<SceneObject>> _origins;
  Ref<frame::IAudioService> _audioService;
};

}  // namespace cast

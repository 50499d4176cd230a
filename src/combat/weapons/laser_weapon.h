#pragma once

// A gun whose shot shows as a beam of light, with an optional second beam from another emitter that meets the first
// at the hit.

#include "combat/weapons/hit_scan_weapon.h"

namespace cast {

class LaserWeapon : public HitScanWeapon {
 public:
  void Describe(Fields& fields) override;

 protected:
  void CreateProjectile(Vec3 endPoint) override;

 private:
  Task<> FlyBeams(Vec3 endPoint);

  Ref<SceneObject> _additionalProjectile;
};

}  // namespace cast

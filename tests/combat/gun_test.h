#pragma once

#include "combat/weapons/hit_scan_weapon.h"
#include "support/world_test.h"
#include "world/damage/char_provider.h"

namespace cast {

// Something a shot can hit, which keeps every record it takes. With a character id it stands for a body part.
class ShotTarget final : public Component, public IDamagable, public ICharProvider {
 public:
  void Describe(Fields& fields) override;
  void GetDamage(DamageArgs& args) override { Records.push_back(args); }
  world::HitScanBlocking HitScanBlocking() const override { return _blocking; }
  uint32_t CharacterId() const override { return static_cast<uint32_t>(_characterId); }

  std::vector<DamageArgs> Records;

 private:
  world::HitScanBlocking _blocking = world::HitScanBlocking::Weak;
  int _characterId = 0;
};

// Guns held still at (0, 5, 0), their barrels along +x, and targets on the line of fire.
class HitScan : public WorldTest {
 protected:
  static constexpr float kLine = 5.06f;

  Ref<HitScanWeapon> Gun(std::string fields = "", std::string base = "weapons/pistol") {
    return Make(fmt::format(R"({{"extends": "{}", "components": {{"Rigidbody": {{"kinematic": true}},
                                 "HitScanWeapon": {{{}}}}}}})",
                            base, fields),
                {.Position = Vec3(0, 5, 0)})
        ->Get<HitScanWeapon>();
  }

  // A half-unit box at x on the line of fire; with `body` it is a free rigid body.
  Ref<ShotTarget> Target(float x, std::string fields = "", bool body = false) {
    const std::string rigidbody = body ? R"("Rigidbody": {"useGravity": false, "interpolate": false},)" : "";
    return Make(fmt::format(R"({{"components": {{{} "BoxCollider": {{"size": 0.5}}, "ShotTarget": {{{}}}}}}})",
                            rigidbody, fields),
                {.Position = Vec3(x, kLine, 0)})
        ->Get<ShotTarget>();
  }

  static std::vector<size_t> Counts(const std::vector<Ref<ShotTarget>>& targets) {
    std::vector<size_t> counts;
    for (const Ref<ShotTarget>& target : targets) counts.push_back(target->Records.size());
    return counts;
  }
};

}  // namespace cast

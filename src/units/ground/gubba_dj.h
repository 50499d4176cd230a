#pragma once

// The DJ: a hopper in headphones. While it wears them no stun reaches it; they fly off once its head has been hurt
// down to their health level, and from then on it is stunned like any ground unit. The rest is the hopper's.

#include "units/ground/gubba.h"
#include "units/ground/health_attachment.h"

namespace cast {

class GubbaDJ final : public Gubba {
 public:
  void Describe(Fields& fields) override;
  // The ears are looked at after every record the unit itself receives.
  void GetDamage(world::DamageArgs& args) override;
  void Stun(float power, world::StunType type) override;

  bool WearsEars() const { return _earsDefence; }

 private:
  void CheckDropPart();
  void DropPart(const HealthAttachment& attachment);

  HealthAttachment _ears;
  bool _earsDefence = true;
};

}  // namespace cast

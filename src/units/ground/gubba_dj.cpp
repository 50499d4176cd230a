#include "units/ground/gubba_dj.h"

#include "engine/content/fields.h"
#include "units/flying/unit_effects.h"
#include "units/ground/zorbin_head.h"

namespace cast {

REGISTER_TYPE(GubbaDJ);

void GubbaDJ::Describe(Fields& fields) {
  Gubba::Describe(fields);
  REQUIRED_FIELD(_ears);
}

void GubbaDJ::GetDamage(world::DamageArgs& args) {
  Gubba::GetDamage(args);
  CheckDropPart();
}

void GubbaDJ::Stun(float power, world::StunType type) {
  if (_earsDefence) return;
  Gubba::Stun(power, type);
}

void GubbaDJ::CheckDropPart() {
  if (!_earsDefence) return;
  if (_ears.HealthLevel >= _head->Health().HealthPercent()) DropPart(_ears);
}

void GubbaDJ::DropPart(const HealthAttachment& attachment) {
  _earsDefence = false;
  // The piece runs on the unit, so a unit destroyed mid-fall takes its ears along.
  Run(FlingPart(&Self(), attachment.Transform));
}

}  // namespace cast

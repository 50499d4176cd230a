/*
 * Binds the tuning of blades and targets to their data fields and checks the values that the stab
 * code divides its behaviour by.
 */
#include "combat/stabbing/stab_settings.h"

#include "engine/content/fields.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(StabberSettings);
REGISTER_TYPE(StabbableSettings);

namespace {
const std::vector<Vec2> kFlat{{0, 1}, {1, 1}};
}

void StabberSettings::Describe(Fields& fields) {
  FIELD(AngleThreshold);
  FIELD(Sharpness);
  FIELD(UnstabThreshold);
  FIELD(UnstabDelay);
  FIELD(AllowedStabs);
  FIELD(PerpendicularThreshold);
  fields.Check(AllowedStabs > 0, "a blade must hold at least one stab");
  // The trackers multiply dampers by 1 - Sharpness: at 0.3, a damper of 1000 acts as 700, and
  // above 1 the factor would turn negative.
  fields.Check(Sharpness >= 0 && Sharpness <= 1, "sharpness is a fraction of the damper, 0 to 1");
}

// Gives settings made in code, which read no fields, the same flat curve.
StabbableSettings::StabbableSettings() { InnerDamperCurve.Keys = kFlat; }

void StabbableSettings::Describe(Fields& fields) {
  FIELD(CanBeImpaled);
  FIELD(RequiredVelocity);
  FIELD(OuterShellDamper);
  FIELD(OuterShellThickness);
  FIELD(Damper);
  FIELD(UseDamperCurve);
  FIELD(InnerDamperCurve);
  FIELD(LimitStabDepth);
  FIELD(StabDepthLimit);
  FIELD(CanLock);
  FIELD(LockVelocity);
  FIELD(LockTime);
  FIELD(UnlockForce);
  FIELD(ManyFullStabs);
  FIELD(FullStabDepth);
  FIELD(FullStabResetDepth);
  if (InnerDamperCurve.Keys.empty()) InnerDamperCurve.Keys = kFlat;
  fields.Check(FullStabResetDepth <= FullStabDepth, "a full stab resets at a depth no deeper than it is told");
}

}  // namespace cast

/*
 * Loads the aiming rig's goals and holsters from content, with the second hand optional.
 */
#include "modes/survival/survival_ik.h"

#include "engine/content/fields.h"

namespace modes::survival {

REGISTER_TYPE(SimpleIK);

void SimpleIK::Describe(Fields& fields) {
  RigGroup::Describe(fields);
  REQUIRED_FIELD(HeadTarget);
  REQUIRED_FIELD(HandTarget);
  FIELD(SecondHandTarget);
  REQUIRED_FIELD(HeadHolster);
  REQUIRED_FIELD(HandHolster);
  FIELD(SecondHandHolster);
  FIELD(_handLift);
  FIELD(_handAside);
  FIELD(_secondHandAside);
  // Each `!` turns a reference into a yes or no, so both set or both empty passes and one alone is
  // refused.
  fields.Check(!SecondHandTarget == !SecondHandHolster, "a second hand's goal comes with its holster");
}

}  // namespace modes::survival

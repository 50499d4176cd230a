/*
 * Loads a breakable piece, requiring its model object and rejecting a health share outside 0..1.
 */
#include "units/ground/health_attachment.h"

#include "engine/content/fields.h"

namespace cast {

void HealthAttachment::Describe(Fields& fields) {
  REQUIRED_FIELD(Transform);
  FIELD(HealthLevel);
  fields.Check(HealthLevel >= 0 && HealthLevel <= 1, "a piece breaks off at a share of the head's health, 0..1");
}

}  // namespace cast

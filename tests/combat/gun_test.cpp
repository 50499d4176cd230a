/*
 * Lets a scene text create a ShotTarget by name and set its blocking and character id.
 */
#include "combat/gun_test.h"

#include "engine/content/fields.h"

namespace cast {

void ShotTarget::Describe(Fields& fields) {
  FIELD(_blocking);
  FIELD(_characterId);
}
REGISTER_TYPE(ShotTarget);

}  // namespace cast

/*
 * Chooses by straight distance between sending the head and teleporting, waits for the chosen move
 * to end, and reports Success either way.
 */
#include "characters/glimba/glimba_avoid_obstacle.h"

#include "characters/glimba/glimba_character.h"
#include "engine/content/fields.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(GlimbaAvoidObstacle);

void GlimbaAvoidObstacle::Describe(Fields& fields) {
  FIELD(_tvHeadDistance);
  REQUIRED_FIELD(_teleportAvoidObstacle);
  fields.Check(_tvHeadDistance >= 0, "a head's reach cannot be negative");
}

Task<NodeStatus> GlimbaAvoidObstacle::Avoid(Ref<Character> character, BTreeTarget target,
                                            Ref<MonsterCharacterController> controller) const {
  const Ref<GlimbaCharacter> glimba = character.As<GlimbaCharacter>();
  // Strictly nearer: at the default 6, a target 5.9 away gets the head and one at 6 a teleport, as
  // does a null target or another kind of character.
  if (glimba && target.Transform &&
      Length(character->Body().Position() - target.Transform->Position()) < _tvHeadDistance) {
    co_await glimba->KillEnemy(target);
    co_return NodeStatus::Success;
  }
  co_await _teleportAvoidObstacle->Avoid(character, target, controller);
  co_return NodeStatus::Success;
}

}  // namespace cast

/*
 * Passes on the particle system's collisions as the scene objects that were struck, leaving out
 * hits without a collider; on an object without a particle system it stays silent.
 */
#include "characters/locomotion/particle_collide_event_handler.h"

#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(ParticleCollideEventHandler);

void ParticleCollideEventHandler::CreateStep() {
  ParticleSystem = Self().Get<engine::ParticleSystem>();
  if (!ParticleSystem) return;
  ParticleSystem->Collided().Subscribe(_relay, [this](const ParticleHit& hit) {
    if (hit.Collider) _onParticleCollide.Emit(hit.Collider->Self());
  });
}

}  // namespace cast

/*
 * Shared base behaviour of sandbox objects: injection stores the effect and audio services and
 * arms the Destroyed message, and the other methods answer save and drag queries and give
 * subclasses a damage record for a fast collision.
 */
#include "world/objects/abstract_object.h"

#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/physics/collision.h"
#include "engine/reactive/message_bus.h"
#include "engine/scene/scene_object.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "world/drag/abstract_draggable.h"

namespace world {

void AbstractObject::Describe(engine::Fields& fields) {
  FIELD(_health);
  FIELD(_draggable);
}

void AbstractObject::Inject(engine::Scope& scope) {
  _vfxFactory = scope.Find<frame::IVFXFactory>();
  _audioService = scope.Find<frame::IAudioService>();
  _injected = true;
  // Runs last, so a subclass can already use both services here, though either may be empty.
  OnInject();
}

bool AbstractObject::CanSave() const { return !Self().IsDoomed() && IsActiveAndEnabled(); }

engine::Ref<IDraggable> AbstractObject::Drag() const { return _draggable.As<IDraggable>(); }

void AbstractObject::DestroyStep() {
  if (_injected) engine::Bus().Publish(EntityRepositoryEvent{EntityEventType::Destroyed, this});
}

std::optional<DamageArgs> AbstractObject::HardKnock(const engine::Collision& collision, float speed) {
  static constexpr float kKnockDamage = 999;
  // Only the length of the relative velocity counts, not its direction. With speed 10, a collision
  // at exactly 10 gives nothing and one at 10.5 gives the record.
  if (glm::length(collision.RelativeVelocity) <= speed) return std::nullopt;
  const engine::Vec3 point = collision.Contacts.empty() ? Self().Position() : collision.Contacts.front().Point;
  return DamageArgs(kKnockDamage, this, point, HitType::HitObject);
}

}  // namespace world

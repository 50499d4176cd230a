#include "world/objects/abstract_object.h"

#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/reactive/message_bus.h"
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
  OnInject();
}

bool AbstractObject::CanSave() const { return !Self().IsDoomed() && IsActiveAndEnabled(); }

engine::Ref<IDraggable> AbstractObject::Drag() const { return _draggable.As<IDraggable>(); }

void AbstractObject::DestroyStep() {
  if (_injected) engine::Bus().Publish(EntityRepositoryEvent{EntityEventType::Destroyed, this});
}

}  // namespace world

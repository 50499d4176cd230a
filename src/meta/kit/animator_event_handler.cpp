/*
 * Finds its animator as the model is created and passes on the text of the events named
 * kDispatcher; with no animator, creation fails with an exception.
 */
#include "meta/kit/animator_event_handler.h"

#include "engine/animation/animator.h"
#include "engine/content/fields.h"

namespace meta {

REGISTER_TYPE(AnimatorEventHandler);

void AnimatorEventHandler::Describe(Fields& fields) { FIELD(_animator); }

void AnimatorEventHandler::CreateStep() {
  if (!_animator) _animator = Self().Get<Animator>();
  if (!_animator) throw std::runtime_error("an animation-event relay needs an Animator beside it");
  // Events of other names are dropped here.
  _animator->Events().Subscribe(*this, [this](const AnimationEvent& event) {
    if (event.Name == kDispatcher) EventDispatcher(event.String);
  });
}

}  // namespace meta

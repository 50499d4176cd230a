#pragma once

// The relay of a model's animation moments: a clip's event named "EventDispatcher" (set by its designer, or added
// while the game runs) reaches `animationEvent` as its text, in the order the animator tells them, so that code which
// is no component of the model (a hero's attack, a back weapon) can react to a moment by name. It ends every
// subscription when the model is destroyed.

#include <string>
#include <string_view>

#include "engine/reactive/command.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
}

namespace meta {

using namespace engine;

class AnimatorEventHandler final : public Component {
 public:
  // The name the clips' events call.
  static constexpr std::string_view kDispatcher = "EventDispatcher";

  void Describe(Fields& fields) override;
  void CreateStep() override;
  void DestroyStep() override { animationEvent.Dispose(); }

  void EventDispatcher(const std::string& animationName) { animationEvent.Execute(animationName); }

  Command<std::string> animationEvent;

 private:
  // The animator beside it unless the content names another.
  Ref<Animator> _animator;
};

}  // namespace meta

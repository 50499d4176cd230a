#pragma once

// The advert network stand-in's card: a plain panel of our own over everything while the stand-in shows an advert,
// with a close button that ends it early, as a player may.

#include "engine/scene/component.h"

namespace engine {
class Button;
}

namespace frame {

using engine::Ref;
using engine::SceneObject;

class AdMediator;

class AdCard final : public engine::Component {
 public:
  void Describe(engine::Fields& fields) override;
  void Inject(engine::Scope& scope) override;
  void StartStep() override;
  // Every frame, also while the game is paused for the advert.
  void FrameStep() override;

 private:
  Ref<SceneObject> _card;
  Ref<engine::Button> _close;
  Ref<AdMediator> _mediator;
};

}  // namespace frame

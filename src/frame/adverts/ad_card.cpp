/*
 * Shows the card while the mediator reports an advert, and passes a click on the close button to
 * the mediator.
 */
#include "frame/adverts/ad_card.h"

#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "frame/adverts/ad_mediator.h"

namespace frame {

REGISTER_TYPE(AdCard);

void AdCard::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(_card);
  REQUIRED_FIELD(_close);
}

void AdCard::Inject(engine::Scope& scope) { _mediator = &scope.Get<AdMediator>(); }

void AdCard::StartStep() {
  _card->SetActive(false);
  _close->Clicked().Subscribe(*this, [this] {
    // The card is not hidden here; FrameStep does that once IsShowing turns false.
    if (_mediator) _mediator->CloseCard();
  });
}

void AdCard::FrameStep() {
  const bool showing = _mediator && _mediator->IsShowing();
  if (_card->IsActiveSelf() != showing) _card->SetActive(showing);
}

}  // namespace frame

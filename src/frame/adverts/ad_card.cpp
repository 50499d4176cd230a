#include "frame/adverts/ad_card.h"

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

void AdCard::StartStep() {
  _card->SetActive(false);
  _close->Clicked().Subscribe(*this, [] { engine::SystemOf<AdMediator>().CloseCard(); });
}

void AdCard::FrameStep() {
  const bool showing = engine::SystemOf<AdMediator>().IsShowing();
  if (_card->IsActiveSelf() != showing) _card->SetActive(showing);
}

}  // namespace frame

/*
 * Fills the level menu and starts the chosen level. Start builds the content in order: a holder
 * with a level element for each template, then columns of event cards, then the promo tile moved
 * to the end. EventSlots pairs the configured events with their live controllers, and
 * AddEventCards lays out what it returns. A click on a level element sets the autosave preference
 * and hands its scene to the loader.
 */
#include "meta/menu/choose_level.h"

#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "frame/data/events_data.h"
#include "frame/events/event_element_controller.h"
#include "frame/prefs/player_prefs.h"
#include "frame/services/progression.h"
#include "frame/services/scene_loader.h"
#include "frame/services/tickets.h"
#include "frame/windows/window_messages.h"
#include "meta/events/event_cards.h"
#include "meta/shop/shop.h"

namespace meta {

REGISTER_TYPE(LevelElement);
REGISTER_TYPE(ChooseLevelView);
REGISTER_TYPE(GameVariant);

void LevelElement::Describe(Fields& fields) {
  REQUIRED_FIELD(SceneToLoad);
  REQUIRED_FIELD(Button);
  FIELD(Blocked);
  FIELD(Preview);
}

void LevelElement::SetUp(frame::ISceneLoaderService& loader) {
  _loader = &loader;
  // Each call adds a click handler, so an element is set up once, right after it is instantiated.
  Button->Clicked().Subscribe(*this, [this] {
    // Every level starts once afresh rather than from the sandbox's autosave.
    Prefs().SetInt(frame::Consts::AUTO_SAVE_KEY, 1);
    if (_loader) _loader->LoadScene(SceneToLoad);
  });
}

void LevelElement::Block() {
  if (Blocked) Blocked->SetActive(true);
}

void GameVariant::Describe(Fields& fields) {
  REQUIRED_FIELD(Button);
  REQUIRED_FIELD(Blocker);
  FIELD(Preview);
  FIELD(ButtonIco);
  FIELD(Name);
  FIELD(BlockColor);
}

void GameVariant::Block() {
  Blocker->SetActive(true);
  // The tint needs an image on the button's own object; without one the blocker alone marks the
  // variant.
  if (const Ref<ui::Image> image = Button->Self().Get<ui::Image>()) image->SetTint(BlockColor);
}

void ChooseLevelView::LevelViewData::Describe(Fields& fields) {
  FIELD(ElementsData);
  FIELD(EventsCount);
  fields.Check(EventsCount >= 0, "EventsCount must not be negative");
}

void ChooseLevelView::Describe(Fields& fields) {
  REQUIRED_FIELD(Content);
  REQUIRED_FIELD(BigElement);
  REQUIRED_FIELD(LoadData);
  FIELD(ButtonsTransform);
  FIELD(SmallEventElement);
  FIELD(SmallEvent);
  FIELD(PromoElement);
  FIELD(PromData);
  // With no event slots the two templates may be left out, as AddEventCards then instantiates
  // neither.
  fields.Check(LoadData.EventsCount == 0 || (SmallEventElement && SmallEvent),
               "event slots need SmallEventElement and SmallEvent");
}

std::vector<frame::EventElementController*> EventSlots(const frame::IMiniGameEventsData& data,
                                                       const frame::IEventsService& events, int count) {
  std::vector<frame::EventElementController*> slots;
  const auto& controllers = events.EventElementControllers();
  // Bounded by both the count and the list: a count of 4 over 3 infos looks at 3. An event without
  // a controller uses up its place, so one missing out of 3 leaves 2 slots.
  for (int i = 0; i < count && i < static_cast<int>(data.EventInfos.size()); ++i) {
    const std::string& key = data.EventInfos[i].PrefsKey;
    const auto found = controllers.find(key);
    if (found == controllers.end()) {
      LogWarning("the menu skips event {}: it has no controller", key);
      continue;
    }
    // A borrowed pointer: the controller stays owned by the events service's map.
    slots.push_back(found->second.get());
  }
  return slots;
}

void ChooseLevelController::Start() {
  _progressionService.ShowChallengesTutorial = true;
  for (const Template& level : View->LoadData.ElementsData) {
    const Ref<SceneObject> holder = View->BigElement.Instantiate({.Parent = View->Content});
    level.Instantiate<LevelElement>({.Parent = holder})->SetUp(_sceneLoaderService);
  }
  AddEventCards();
  if (View->PromoElement) {
    SceneObject& tile = View->PromoElement->Self();
    // Done after the levels and event cards are in, so that the tile ends up behind them: with 6
    // children it takes index 5. A tile placed under another parent keeps its position.
    if (tile.Parent() == View->Content) tile.SetSiblingIndex(static_cast<int>(View->Content->Children().size()) - 1);
    View->PromoElement->Clicked().Subscribe(*View, [] { frame::OpenWindow<PromoWindow>(); });
  }
  if (View->ButtonsTransform) _shopButton.SetParent(View->ButtonsTransform);
}

void ChooseLevelController::OnShow() {
  // As a button: the tile plays its film but opens no link itself.
  const PromData& data = View->PromData;
  // Repeated at each showing, unlike the click, which Start binds once.
  if (View->PromoElement) View->PromoElement->Init(data.Url, data.VideoClip, data.GameName, true);
}

void ChooseLevelController::AddEventCards() {
  Ref<SceneObject> column;
  for (frame::EventElementController* controller :
       EventSlots(_miniGameEventsData, _eventsService, View->LoadData.EventsCount)) {
    // A column is made only when a card needs one, so no events means no empty column. If the
    // template starts without children, 5 cards fill three columns as 2, 2 and 1.
    if (!column || column->Children().size() >= 2) {
      column = View->SmallEventElement.Instantiate({.Parent = View->Content});
    }
    View->SmallEvent.Instantiate<BigEventElement>({.Parent = column})->SetUp(*controller, _ticketService);
  }
}

}  // namespace meta

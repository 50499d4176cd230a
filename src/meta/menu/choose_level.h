#pragma once

// The menu's level choice: a tile for each level the designers list, each loading its scene, then the event cards in
// columns of two, and the shop button in the row of small buttons. Tiles and cards are made once, when the menu starts.

#include <string>
#include <vector>

#include "engine/content/template.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"
#include "meta/menu/promo.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace frame {
class EventElementController;
class IEventsService;
class ISceneLoaderService;
class ITicketService;
class ProgressionService;
struct IMiniGameEventsData;
struct MiniGameEventInfo;
}  // namespace frame

namespace meta {

using namespace engine;
class ShopButtonController;

// A tile that loads one scene.
class LevelElement final : public Component {
 public:
  void Describe(Fields& fields) override;
  void SetUp(frame::ISceneLoaderService& loader);
  void Block();

  std::string SceneToLoad;
  Ref<SceneObject> Blocked;
  Ref<Button> Button;
  Ref<SceneObject> Preview;

 private:
  Ref<frame::ISceneLoaderService> _loader;
};

// A tile of one variant of a mode, which the designers can block.
class GameVariant final : public Component {
 public:
  void Describe(Fields& fields) override;
  // Shows the blocker and tints the button's image.
  void Block();

  Ref<SceneObject> Preview;
  Ref<Button> Button;
  Ref<SceneObject> ButtonIco;
  Ref<Text> Name;
  Ref<SceneObject> Blocker;
  Color BlockColor;
};

class ChooseLevelView final : public frame::UiView {
 public:
  struct LevelViewData {
    void Describe(Fields& fields);

    // Level tiles, in display order.
    std::vector<Template> ElementsData;
    int EventsCount = 0;
  };

  void Describe(Fields& fields) override;

  Ref<SceneObject> Content;
  Ref<SceneObject> ButtonsTransform;
  Template BigElement;
  Template SmallEventElement;
  Template SmallEvent;
  LevelViewData LoadData;
  // The promotion tile, which opens the promotion window; none when the menu promotes nothing.
  Ref<PromoElement> PromoElement;
  meta::PromData PromData;
};

// The event controllers to show in the menu's slots: the records in data order, at most `count`. A record whose key
// has no controller is skipped with a warning, so a mode that is not built yet leaves no hole.
std::vector<frame::EventElementController*> EventSlots(const frame::IMiniGameEventsData& data,
                                                       const frame::IEventsService& events, int count);

class ChooseLevelController final : public frame::UiController<ChooseLevelView> {
 public:
  ChooseLevelController(frame::IEventsService& eventsService, frame::ProgressionService& progressionService,
                        frame::ISceneLoaderService& sceneLoaderService,
                        const frame::IMiniGameEventsData& miniGameEventsData, frame::ITicketService& ticketService,
                        ShopButtonController& shopButton)
      : _eventsService(eventsService),
        _progressionService(progressionService),
        _sceneLoaderService(sceneLoaderService),
        _miniGameEventsData(miniGameEventsData),
        _ticketService(ticketService),
        _shopButton(shopButton) {}

  void Start() override;

 protected:
  void OnShow() override;

 private:
  void AddEventCards();

  frame::IEventsService& _eventsService;
  frame::ProgressionService& _progressionService;
  frame::ISceneLoaderService& _sceneLoaderService;
  const frame::IMiniGameEventsData& _miniGameEventsData;
  frame::ITicketService& _ticketService;
  ShopButtonController& _shopButton;
};

}  // namespace meta

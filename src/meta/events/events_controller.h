#pragma once

// The sandbox HUD's strip of small event cards, inside the inventory panel, and the button that folds it away. A tap
// on a small card opens the carousel on its event.

#include <string>

#include "engine/content/template.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"
#include "sandbox/scene/game_hud_window.h"

namespace engine {
class Button;
class Icon;
class RectBox;
}  // namespace engine
namespace frame {
class IEventsService;
class ITicketService;
struct IMiniGameEventsData;
}  // namespace frame
namespace sandbox {
class ButtonWidget;
class InventoryController;
}  // namespace sandbox

namespace meta {

using namespace engine;
class ScrollEventsHolder;

class EventsView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<SceneObject> Holder;
  Template SmallEventElement;
  Template BigEventElement;
};

class EventsController final : public frame::UiController<EventsView>, public sandbox::IHudPiece {
 public:
  EventsController(const frame::IMiniGameEventsData& eventsData, sandbox::InventoryController& inventory,
                   frame::IEventsService& eventsService, frame::ITicketService& ticketService,
                   ScrollEventsHolder& carousel)
      : _eventsData(eventsData),
        _inventory(inventory),
        _eventsService(eventsService),
        _ticketService(ticketService),
        _carousel(&carousel) {}

  int HudPlace() const override { return 20; }
  int HudOrder() const override { return 2; }
  void Start() override;
  // The carousel, at once on the event of `key`.
  void ShowEventsFullScreen(const std::string& key);
  int CardCount() const { return _cards; }

 protected:
  // A strip with no event stays out of sight, and so does its button.
  void OnShow() override;

 private:
  const frame::IMiniGameEventsData& _eventsData;
  sandbox::InventoryController& _inventory;
  frame::IEventsService& _eventsService;
  frame::ITicketService& _ticketService;
  Ref<ScrollEventsHolder> _carousel;
  int _cards = 0;
  bool _started = false;
};

// Folds the strip up into its button and back, in the sandbox only.
class EventsButtonPresenter final : public Component {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;
  void Toggle();
  bool IsOpened() const { return _isOpened; }

 private:
  Ref<sandbox::ButtonWidget> _button;
  Ref<RectBox> _eventsTransform;
  Color _greenColor;
  bool _isOpened = true;
  float _anchoredPositionY = 0;
  Tween _tweener;
  Tween _imageTweener;
};

}  // namespace meta

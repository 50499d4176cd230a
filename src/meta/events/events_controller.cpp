/*
 * Fills the strip and the carousel in one pass over the events' records, so that an event's small
 * and big card follow the same controller. Start makes the cards and only then sets the carousel
 * up; a tap on a small card goes through ShowEventsFullScreen, which places the carousel before
 * its window opens. The folding button works apart from this and only moves, tints and switches
 * what is already there.
 */
#include "meta/events/events_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_box.h"
#include "frame/data/events_data.h"
#include "frame/events/event_element_controller.h"
#include "frame/windows/window_messages.h"
#include "meta/events/event_cards.h"
#include "meta/events/scroll_events_holder.h"
#include "sandbox/inventory/inventory_controller.h"
#include "sandbox/inventory/widgets.h"

namespace meta {

REGISTER_TYPE(EventsView);
REGISTER_TYPE(EventsButtonPresenter);

void EventsView::Describe(Fields& fields) {
  REQUIRED_FIELD(Holder);
  REQUIRED_FIELD(SmallEventElement);
  REQUIRED_FIELD(BigEventElement);
}

void EventsController::Start() {
  if (const Ref<SceneObject> slot = _inventory.View->EventsTransform) View->SetParent(slot);
  const auto& controllers = _eventsService.EventElementControllers();
  for (const frame::MiniGameEventInfo& info : _eventsData.EventInfos) {
    // A disabled event, or one with no controller, gets neither card, so `_cards` counts pairs.
    if (!info.IsEnable) continue;
    const auto found = controllers.find(info.PrefsKey);
    if (found == controllers.end()) {
      LogWarning("the events strip skips event {}: it has no controller", info.PrefsKey);
      continue;
    }
    const Ref<SmallEventElement> small =
        View->SmallEventElement.Instantiate<SmallEventElement>({.Parent = View->Holder});
    small->SetUp(*found->second);
    small->OnClickSmall().Subscribe(*small, [this](const std::string& key) { ShowEventsFullScreen(key); });
    const Ref<BigEventElement> big =
        View->BigEventElement.Instantiate<BigEventElement>({.Parent = Ref<SceneObject>(&_carousel->Content().Self())});
    big->SetUp(*found->second, _ticketService);
    _carousel->AddEvent(big);
    ++_cards;
  }
  // Must follow the last AddEvent: Setup puts its end spacer after the cards present now and binds
  // only those.
  _carousel->Setup();
  _started = true;
  // The HUD may have shown the strip before it was filled.
  if (_cards == 0) View->Hide();
}

void EventsController::OnShow() {
  // Before Start has run, a count of zero means not filled yet rather than empty, so it must not
  // hide the strip.
  if (_started && _cards == 0) View->Hide();
}

void EventsController::ShowEventsFullScreen(const std::string& key) {
  _carousel->ScrollTo(key, 0);
  frame::OpenWindow<FullScreenEventsWindow>();
}

void EventsButtonPresenter::Describe(Fields& fields) {
  REQUIRED_FIELD(_button);
  REQUIRED_FIELD(_eventsTransform);
  FIELD(_greenColor);
}

void EventsButtonPresenter::StartStep() {
  std::string scene = World::Current().SceneName();
  std::transform(scene.begin(), scene.end(), scene.begin(), [](unsigned char c) { return std::tolower(c); });
  // Elsewhere the button goes out of sight and is never bound to Toggle.
  if (scene != "sandbox") {
    Self().SetActive(false);
    return;
  }
  // The offset the strip starts with is its open position; it has to be read before the first
  // Toggle moves the strip.
  _anchoredPositionY = _eventsTransform->Offset().y;
  _button->Button->Clicked().Subscribe(*this, [this] { Toggle(); });
}

void EventsButtonPresenter::Toggle() {
  _isOpened = !_isOpened;
  // A tap may come in mid-slide: the old tweens end first, or two would drive the same offset and
  // tint. The new ones set out from wherever the strip and icon are.
  _tweener.Kill();
  _imageTweener.Kill();
  const Ref<RectBox> strip = _eventsTransform;
  const Ref<Icon> icon = _button->Ico;
  const auto getY = [strip] { return strip->Offset().y; };
  const auto setY = [strip](float y) { strip->SetOffset({strip->Offset().x, y}); };
  const auto getColor = [icon] { return icon ? icon->Tint() : Color{}; };
  const auto setColor = [icon](Color color) {
    if (icon) icon->SetTint(color);
  };
  if (_isOpened) {
    strip->Self().SetActive(true);
    _imageTweener =
        TweenTo(*this, getColor, setColor, _greenColor, 0.5f).SetEase(Ease::OutQuad).SetTimeBase(TimeBase::Real);
    _tweener = TweenTo(*this, getY, setY, _anchoredPositionY, 0.5f).SetEase(Ease::OutQuad).SetTimeBase(TimeBase::Real);
  } else {
    _imageTweener =
        TweenTo(*this, getColor, setColor, Color{1, 1, 1, 1}, 0.3f).SetEase(Ease::InQuad).SetTimeBase(TimeBase::Real);
    // The strip is switched off only once it has slid to 0, or the slide would not be seen;
    // unfolding switches it on first for the same reason.
    _tweener =
        TweenTo(*this, getY, setY, 0.f, 0.3f).SetEase(Ease::InQuad).SetTimeBase(TimeBase::Real).OnComplete([strip] {
          if (strip) strip->Self().SetActive(false);
        });
  }
}

}  // namespace meta

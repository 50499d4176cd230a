#pragma once

// The two cards of a timed event. The big card shows its picture, name, countdown, watched count and the advert,
// ticket and play buttons; the menu, the shop's free tab and the sandbox's carousel use it. The small card is the
// sandbox strip's tile, whose tap opens the carousel on its event. Both only follow their event's controller.

#include <chrono>
#include <memory>
#include <string>

#include "engine/container/scope.h"
#include "engine/math/math.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class Icon;
class Text;
namespace ui {
class Image;
}
}  // namespace engine
namespace frame {
class EventElementController;
class ITicketService;
}  // namespace frame
namespace sandbox {
class ButtonWidget;
}

namespace meta {

using namespace engine;
class ActionTicketPresenter;

// Whole hours, two digits at least, then minutes and seconds: 49:05:07, 03:00:00, 100:00:00. A time that has run out
// reads 00:00:00.
std::string FormatCountdown(std::chrono::system_clock::duration left);

class BigEventElement;

// A card of the carousel, a spacer or an event's.
class IScrollElement : public Interface {
 public:
  // The event's key; empty on a spacer.
  virtual const std::string& Key() const = 0;
  virtual SceneObject& View() = 0;
  // A tap that the card leaves to the carousel: on a card that asks for selection before a tap.
  virtual const Signal<BigEventElement*>& OnClickNotSelected() const = 0;
  virtual void Select() = 0;
  virtual void Deselect() = 0;
};

class BigEventElement final : public Component, public IScrollElement {
 public:
  BigEventElement();
  ~BigEventElement() override;
  void Describe(Fields& fields) override;
  void StartStep() override;

  // Follows the controller from now on; its ticket button counts a ticket as one watched advert.
  void SetUp(frame::EventElementController& controller, frame::ITicketService& ticketService);
  // Scales Content up to 1, or down to the deselected scale, over 0.3 s of real time.
  void Select() override;
  void Deselect() override;
  bool Selected() const { return _selected; }
  const std::string& Key() const override { return _key; }
  SceneObject& View() override { return Self(); }
  const Signal<BigEventElement*>& OnClickNotSelected() const override { return _onClickNotSelected; }
  // A tap: a card that asks for selection first only tells OnClickNotSelected; otherwise an unlocked event starts.
  void OnClick();

  Ref<SceneObject> Content;

 private:
  void ShowStatus(int status);
  void ScaleContent(float scale);

  Ref<Button> _rewardButton;
  Ref<Text> _rewardCountToUnlock;
  Ref<sandbox::ButtonWidget> _unlockByTicket;
  Ref<SceneObject> _playGameObj;
  Ref<Button> _button;
  Ref<Text> _displayName;
  Ref<Text> _timer;
  Ref<Text> _unlock;
  Ref<Icon> _previewImage;
  Ref<ui::Image> _border;
  Color _unlockColor;
  float _deselectScale = 0.85f;
  bool _onClickOnlySelected = false;

  Ref<frame::EventElementController> _eventElementController;
  Tween _tween;
  Signal<BigEventElement*> _onClickNotSelected;
  bool _selected = false;
  std::string _key;
  Lifetime _stateDisposable;
  std::unique_ptr<ActionTicketPresenter> _ticketPresenter;
};

class SmallEventElement final : public Component {
 public:
  void Describe(Fields& fields) override;
  void SetUp(frame::EventElementController& controller);
  // With the event's key.
  const Signal<std::string>& OnClickSmall() const { return _onClickSmall; }

 private:
  void ShowStatus(int status);

  Ref<Button> _button;
  Ref<Text> _displayName;
  Ref<Icon> _previewImage;
  Ref<ui::Image> _border;
  Color _unlockColor;
  // Glyphs of the trophy: the reward of an unlocked event, and the advert still to watch.
  std::string _rewardSprite = "trophy";
  std::string _videoSprite = "movie";
  Ref<Icon> _trophyImage;
  Ref<SceneObject> _playButton;

  Ref<frame::EventElementController> _eventElementController;
  Signal<std::string> _onClickSmall;
  Lifetime _statusDisposable;
};

}  // namespace meta

/*
 * Draws event cards from the status of their event and passes taps on. SetUp ties a card to its
 * event controller and subscribes to the status; ShowStatus then switches the card's parts and
 * follows the countdown or the reward count which that status needs. The big card calls its event
 * controller itself, to load the event or to ask for a reward, while the small one only reports
 * the event's key. Only the main button is required of a template, so other parts are tested
 * before use.
 */
#include "meta/events/event_cards.h"

#include <fmt/core.h>

#include <stdexcept>

#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/object_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "frame/events/event_element_controller.h"
#include "meta/ticket/action_ticket_presenter.h"
#include "sandbox/inventory/widgets.h"

namespace meta {

REGISTER_TYPE(BigEventElement);
REGISTER_TYPE(SmallEventElement);

using Status = frame::MiniGameEventInfo::MiniGameEventStatus;

std::string FormatCountdown(std::chrono::system_clock::duration left) {
  using namespace std::chrono;
  // Time already past counts as zero, and hours do not wrap at a day: 3725 seconds give 01:02:05
  // and 90000 give 25:00:00. Fractions of a second are cut off.
  const long long total = std::max<long long>(0, duration_cast<seconds>(left).count());
  return fmt::format("{:02}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
}

namespace {

// Skips a part that the template leaves out, so that ShowStatus need not test each one.
void SetText(const Ref<Text>& text, std::string value) {
  if (text) text->SetValue(std::move(value));
}

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// For parts held as components: it switches the object they sit on. A Ref<SceneObject> still takes
// the overload above, since a plain function wins over an equally good template.
template <class T>
void SetActive(const Ref<T>& component, bool active) {
  if (component) component->Self().SetActive(active);
}

std::string CountText(const frame::EventElementController& controller, int count) {
  return fmt::format("{}/{}", count, controller.EventInfo().NeededRewardCount);
}

}  // namespace

// Defined here, where ActionTicketPresenter is a complete type, as an owning smart pointer needs
// in order to delete it.
BigEventElement::BigEventElement() = default;
BigEventElement::~BigEventElement() = default;

void BigEventElement::Describe(Fields& fields) {
  REQUIRED_FIELD(_button);
  FIELD(_rewardButton);
  FIELD(_rewardCountToUnlock);
  FIELD(_unlockByTicket);
  FIELD(_playGameObj);
  FIELD(Content);
  FIELD(_displayName);
  FIELD(_timer);
  FIELD(_unlock);
  FIELD(_previewImage);
  FIELD(_border);
  FIELD(_unlockColor);
  FIELD(_deselectScale);
  FIELD(_onClickOnlySelected);
  // Deselect scales Content by this value: zero would make it vanish and a negative one would
  // mirror it.
  fields.Check(_deselectScale > 0, "_deselectScale must be positive");
}

void BigEventElement::SetUp(frame::EventElementController& controller, frame::ITicketService& ticketService) {
  // Set before the subscription below, because ShowStatus dereferences it without a test.
  _eventElementController = &controller;
  const frame::MiniGameEventInfo& info = controller.EventInfo();
  // A record without a picture keeps the template's.
  if (_previewImage && !info.Preview.empty()) _previewImage->SetGlyph(info.Preview);
  _key = info.PrefsKey;
  // The presenter exists only for templates with a ticket part. It is made before the status
  // subscription, so that ShowStatus can switch it; its callback raises this event's reward count.
  if (_unlockByTicket) {
    _ticketPresenter = std::make_unique<ActionTicketPresenter>(
        *_unlockByTicket, ticketService, [target = Ref(&controller)] { target->IncreaseRewardCount(); },
        "EventUnlock:" + info.InAppId);
  }
  controller.StatusChanged().Subscribe(*this, [this](Status status) { ShowStatus(static_cast<int>(status)); });
}

// Spacers are never set up, yet take taps too.
void BigEventElement::StartStep() {
  _button->Clicked().Subscribe(*this, [this] { OnClick(); });
}

void BigEventElement::ShowStatus(int value) {
  const frame::EventElementController& controller = *_eventElementController;
  const auto status = static_cast<Status>(value);
  switch (status) {
    case Status::WaitingTimer:
    case Status::WaitingReward:
    case Status::Unlocked:
      // What the last status subscribed to ends here. A countdown left running would overwrite the
      // "UNLOCK" that some templates show in _timer, and a second subscription to the reward
      // button would call OnClickReward twice for one tap.
      _stateDisposable.EndActivities();
      SetActive(_rewardButton, status == Status::WaitingReward);
      if (_ticketPresenter) _ticketPresenter->SetState(status == Status::WaitingReward);
      SetActive(_playGameObj, status == Status::Unlocked);
      SetText(_displayName, controller.EventInfo().EventsDisplayName);
      break;
    // Leaves the card, and what it follows, as they were.
    case Status::Hidden:
      return;
    default:
      throw std::out_of_range("obj: not a status of an event");
  }
  if (status == Status::WaitingTimer) {
    SetActive(_timer, true);
    SetActive(_unlock, false);
    SetActive(_rewardCountToUnlock, false);
    // Without a time to follow, the text stays as it is.
    if (const auto* left = controller.LastTime()) {
      left->Subscribe(_stateDisposable, [this](auto span) { SetText(_timer, FormatCountdown(span)); });
    }
  } else if (status == Status::WaitingReward) {
    SetActive(_rewardCountToUnlock, true);
    if (const auto* count = controller.RewardCount()) {
      count->Subscribe(_stateDisposable, [this](int watched) {
        SetText(_rewardCountToUnlock, CountText(*_eventElementController, watched));
      });
    }
    if (_rewardButton)
      _rewardButton->Clicked().Subscribe(_stateDisposable, [this] {
        if (_eventElementController) _eventElementController->OnClickReward();
      });
    if (_unlock) {
      SetActive(_timer, false);
      SetActive(_unlock, true);
    } else {
      // A template without an _unlock part uses the timer text as its unlock label instead.
      SetActive(_timer, true);
      SetText(_timer, "UNLOCK");
    }
  } else {
    SetActive(_timer, false);
    SetActive(_unlock, false);
    SetActive(_rewardCountToUnlock, false);
    if (_border) {
      _border->Self().SetActive(true);
      _border->SetTint(_unlockColor);
    }
  }
}

void BigEventElement::OnClick() {
  // On such cards a tap on an unselected card only reports the card itself to listeners; loading
  // takes a tap while it is selected.
  if (_onClickOnlySelected && !_selected) {
    _onClickNotSelected.Emit(this);
    return;
  }
  // The status is read at the moment of the tap. A card that was never set up has no controller
  // and does nothing here.
  if (_eventElementController && _eventElementController->CurrentStatusValue() == Status::Unlocked) {
    _eventElementController->OnLoadEvent();
  }
}

void BigEventElement::Select() {
  _selected = true;
  // Full size is 1, whatever scale the template gave Content.
  ScaleContent(1);
}

void BigEventElement::Deselect() {
  _selected = false;
  ScaleContent(_deselectScale);
}

void BigEventElement::ScaleContent(float scale) {
  if (!Content) return;
  // Stops a scaling still under way; a quick Select after Deselect would otherwise leave two
  // tweens driving the same scale.
  _tween.Kill();
  _tween = ScaleTo(*Content, Vec3(scale), 0.3f).SetTimeBase(TimeBase::Real);
}

void SmallEventElement::Describe(Fields& fields) {
  REQUIRED_FIELD(_button);
  FIELD(_displayName);
  FIELD(_previewImage);
  FIELD(_border);
  FIELD(_unlockColor);
  FIELD(_rewardSprite);
  FIELD(_videoSprite);
  FIELD(_trophyImage);
  FIELD(_playButton);
}

void SmallEventElement::SetUp(frame::EventElementController& controller) {
  _eventElementController = &controller;
  if (_previewImage && !controller.EventInfo().Preview.empty()) _previewImage->SetGlyph(controller.EventInfo().Preview);
  // ShowStatus uses the controller stored above, so this subscription must come after it.
  controller.StatusChanged().Subscribe(*this, [this](Status status) { ShowStatus(static_cast<int>(status)); });
  _button->Clicked().Subscribe(*this, [this] {
    // The key is read at the tap and is all that listeners get to tell which event was chosen.
    if (_eventElementController) _onClickSmall.Emit(_eventElementController->EventInfo().PrefsKey);
  });
}

void SmallEventElement::ShowStatus(int value) {
  const frame::EventElementController& controller = *_eventElementController;
  switch (static_cast<Status>(value)) {
    case Status::WaitingTimer:
      _statusDisposable.EndActivities();
      if (const auto* left = controller.LastTime()) {
        // The small card has no timer text of its own: _displayName carries the countdown here,
        // the reward count while a reward is awaited, and the event's name once unlocked.
        left->Subscribe(_statusDisposable, [this](auto span) { SetText(_displayName, FormatCountdown(span)); });
      }
      return;
    case Status::WaitingReward:
      // Ends the countdown before the count starts, as both write to _displayName.
      _statusDisposable.EndActivities();
      // One image serves two statuses: _videoSprite while rewards are still to be collected,
      // _rewardSprite once the event is unlocked.
      if (_trophyImage) _trophyImage->SetGlyph(_videoSprite);
      if (const auto* count = controller.RewardCount()) {
        count->Subscribe(_statusDisposable,
                         [this](int watched) { SetText(_displayName, CountText(*_eventElementController, watched)); });
      }
      return;
    case Status::Unlocked:
      SetText(_displayName, controller.EventInfo().EventsDisplayName);
      SetActive(_playButton, true);
      if (_trophyImage) _trophyImage->SetGlyph(_rewardSprite);
      if (_border) {
        _border->Self().SetActive(true);
        _border->SetTint(_unlockColor);
      }
      return;
    case Status::Hidden:
      return;
    default:
      // Reached only by a number outside the enum, since the status arrives as a plain int.
      throw std::out_of_range("status: not a status of an event");
  }
}

}  // namespace meta

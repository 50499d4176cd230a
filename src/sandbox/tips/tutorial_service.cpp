/*
 * Plays a looping drag gesture and decides when the player sees it. The service opens the window,
 * waits for an entity to be added, closes the window and only then stores the preference that
 * keeps it from opening again.
 */
#include "sandbox/tips/tutorial_service.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/platform/preferences.h"
#include "engine/reactive/message_bus.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_box.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/window_messages.h"
#include "world/messages/bus_messages.h"

namespace sandbox {

REGISTER_TYPE(TutorialView);

void TutorialView::Describe(Fields& fields) {
  REQUIRED_FIELD(_hand);
  FIELD(_from);
  FIELD(_to);
  FIELD(_seconds);
  FIELD(_rest);
  // FrameStep divides by _seconds and wraps at the sum of both, so neither may be zero.
  fields.Check(_seconds > 0 && _rest >= 0, "a stroke needs time, and the rest cannot be negative");
}

void TutorialView::FrameStep() {
  // With 1.2 s and 0.4 s the phase wraps at 1.6. At 0.3 the hand has covered about 16% of the way;
  // from 1.2 on it waits at _to, then jumps back to _from.
  _phase = std::fmod(_phase + Time().Delta(TimeBase::Real), _seconds + _rest);
  const float t = Clamp01(_phase / _seconds);
  // Eased in and out, as a finger starts and stops.
  const float eased = t * t * (3 - 2 * t);
  if (const Ref<RectBox> box = _hand->Get<RectBox>()) box->SetOffset(Lerp(_from, _to, eased));
}

// A missing key reads as 0, so a new player gets the tutorial.
bool TutorialService::TutorialEnabled() { return Prefs().GetInt(kHandTutorialKey, 0) != 1; }

Task<> TutorialService::TryShowTutorial() {
  if (_uiSettingsService.CloseUi() || !TutorialEnabled()) co_return;
  frame::OpenWindow<TutorialWindow>();
  // The subscription ends with the task, so a scene left early takes it away and writes nothing.
  Lifetime listening;
  bool added = false;
  Bus().Subscribe<world::EntityRepositoryEvent>(listening, [&added](const world::EntityRepositoryEvent& event) {
    if (event.Type == world::EntityEventType::Added) added = true;
  });
  co_await Until([&added] { return added; });
  listening.EndActivities();
  frame::BackWindow();
  Prefs().SetInt(kHandTutorialKey, 1);
}

}  // namespace sandbox

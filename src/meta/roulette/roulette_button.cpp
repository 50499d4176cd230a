/*
 * Slides a button in and out along x and swaps its icon to match. Start must come before Show or
 * Hide, as it records the resting place that Hide returns to.
 */
#include "meta/roulette/roulette_button.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_box.h"
#include "frame/audio/audio_service.h"
#include "frame/windows/window_messages.h"
#include "meta/roulette/roulette_controller.h"

namespace meta {

REGISTER_TYPE(RouletteButtonView);

void RouletteButtonView::Describe(Fields& fields) {
  REQUIRED_FIELD(Button);
  REQUIRED_FIELD(IcoImg);
  FIELD(Sound);
  FIELD(OpenedIco);
  FIELD(ClosedIco);
}

void RouletteButtonController::Start() {
  _defaultPos = View->Self().Get<RectBox>()->Offset().x;
  View->Button->Clicked().Subscribe(_lifetime, [this] {
    // Listeners hear of the opening before the window is requested, so they can prepare for it.
    _onOpen.Emit();
    frame::OpenWindow<RouletteWindow>();
  });
  View->IcoImg->SetGlyph(View->ClosedIco);
}

void RouletteButtonController::Show() {
  if (View->Sound) {
    // Played without spatial sound, so the zero position has no bearing on loudness.
    _audio.PlayOneShot(View->Sound, Vec3{}, [](AudioSource& source) { source.SetSpatial(false); });
  }
  SlideTo(0);
  View->IcoImg->SetGlyph(View->OpenedIco);
}

void RouletteButtonController::Hide() {
  View->IcoImg->SetGlyph(View->ClosedIco);
  SlideTo(_defaultPos);
}

void RouletteButtonController::SlideTo(float x) {
  const Ref<RectBox> box = View->Self().Get<RectBox>();
  // A slide still running would go on writing the offset against the new one. The new slide starts
  // from wherever the button stands.
  _slide.Kill();
  _slide = TweenTo(
               _lifetime, [box] { return box->Offset().x; },
               [box](float value) {
                 // Reads y afresh at each step, so only x is changed.
                 box->SetOffset({value, box->Offset().y});
               },
               x, 0.3f)
               .SetTimeBase(TimeBase::Real);
}

}  // namespace meta

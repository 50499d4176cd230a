/*
 * Joins the pause button, the run's flag and what the button shows. A tap passes OnPauseButton,
 * which may drop it, and then Pause, which flips the flag and has the controller show the new
 * state.
 */
#include "modes/survival/survival_pause.h"

#include "engine/content/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "sandbox/scene/hud_controllers.h"

namespace modes::survival {

REGISTER_TYPE(SurvivalPauseView);

void SurvivalPauseView::Describe(Fields& fields) {
  REQUIRED_FIELD(PauseButton);
  FIELD(UnPauseSprite);
  REQUIRED_FIELD(PauseImage);
  REQUIRED_FIELD(PauseText);
}

void SurvivalPauseController::Start() {
  // Kept for UnPause to put back, so it must be read before the first Pause replaces the glyph.
  _startSprite = View->PauseImage->Glyph();
  View->PauseText->SetActive(false);
}

void SurvivalPauseController::Pause(bool showText) {
  View->PauseImage->SetGlyph(View->UnPauseSprite);
  View->PauseText->SetActive(showText);
}

void SurvivalPauseController::UnPause() {
  View->PauseImage->SetGlyph(_startSprite);
  View->PauseText->SetActive(false);
}

void SurvivalPauseService::Start() {
  _controller.View->PauseButton->Clicked().Subscribe(*this, [this] { OnPauseButton(); });
}

void SurvivalPauseService::Pause(bool showText) {
  // Flips whatever is set, so two calls in a row leave the run as it was.
  _pauseStatus = !_pauseStatus;
  if (_pauseStatus) {
    _controller.Pause(showText);
  } else {
    _controller.UnPause();
  }
}

void SurvivalPauseService::OnPauseButton() {
  // The dialog is asked separately, as AcceptsTaps looks only at the HUD's own state.
  if (!_controller.AcceptsTaps() || _conversation.IsOpen()) return;
  Pause(true);
}

}  // namespace modes::survival

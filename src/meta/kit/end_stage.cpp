/*
 * Runs the win screens and the unlock banner. Both end controllers bind the main button in Start
 * and decide in OnShow whether this win unlocks something; if so they set `_last`, relabel the
 * button and call the banner's ShowUnlock. They differ in the stage count:
 * CountingEndStageController raises it itself, while EndMiniGameLevelController only reads it.
 */
#include "meta/kit/end_stage.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/text.h"
#include "frame/audio/audio_service.h"
#include "frame/data/events_data.h"
#include "frame/prefs/mini_game_prefs.h"
#include "frame/services/analytics.h"
#include "frame/services/scene_loader.h"
#include "frame/settings/graphic_settings.h"
#include "meta/kit/level_counter.h"

namespace meta {

REGISTER_TYPE(EndStageView);
REGISTER_TYPE(SandboxUnlockView);

void EndStageView::Describe(Fields& fields) {
  REQUIRED_FIELD(Button);
  FIELD(Button2);
  REQUIRED_FIELD(CanvasGroup);
  FIELD(Confetti);
  FIELD(ConfettiClip);
  FIELD(JoystickBlock);
  FIELD(FightButton);
}

void Celebrate(const Template& confetti, const Asset<SoundClip>& clip, Camera& camera,
               frame::IAudioService& audioService) {
  if (confetti) confetti.Instantiate({.Parent = &camera.Self()});
  if (clip) audioService.PlayOneShot(clip, camera.Self().Position(), EndStageView::kConfettiVolume);
}

void EndStageView::Celebrate(Camera& camera, frame::IAudioService& audioService) const {
  // The qualifier is needed: inside the class the plain name finds this method and hides the free
  // function.
  meta::Celebrate(Confetti, ConfettiClip, camera, audioService);
}

void EndStageView::LabelSandbox() const {
  if (const Ref<Text> label = Button->Self().GetInChildren<Text>()) label->SetValue(std::string(kSandboxLabel));
}

void EndStageView::Leave(bool toSandbox) {
  World& world = World::Current();
  // Loading the current scene by its own name is what replays the stage.
  world.LoadScene(toSandbox ? std::string(kSandboxScene) : world.SceneName());
}

void SandboxUnlockView::Describe(Fields& fields) {
  REQUIRED_FIELD(Transform);
  REQUIRED_FIELD(Button);
  REQUIRED_FIELD(OpenedPosX);
  FIELD(Audio);
  REQUIRED_FIELD(Text);
  REQUIRED_FIELD(Image);
}

void SandboxUnlockController::ShowUnlock(const std::string& text, const std::string& ico) {
  if (_uiSettingsService.CloseUi()) return;
  if (!text.empty()) View->Text->SetValue(text);
  if (!ico.empty()) View->Image->SetGlyph(ico);
  const Ref<RectBox> banner = View->Transform;
  // Slides from the banner's present offset and reads y afresh at each step, so only x is changed.
  TweenTo(
      *View, [banner] { return banner->Offset().x; },
      [banner](float x) {
        banner->SetOffset({x, banner->Offset().y});
      },
      View->OpenedPosX, kSlideSeconds);
  // A second call replaces the first one's tap binding and drops its sound if that is still
  // waiting, so one tap loads the scene once.
  _disposable.EndActivities();
  // Straight to the world by the sandbox's plain name: the banner announces no scene change.
  View->Button->Clicked().Subscribe(_disposable, [] { World::Current().LoadScene(frame::ISceneLoaderService::kGame); });
  // The source is a parameter, not a capture: a coroutine keeps its parameters in its own frame,
  // while this lambda is gone by the time the next frame resumes it.
  _disposable.Run([](Ref<AudioSource> audio) -> Task<> {
    co_await NextFrame();
    if (audio) audio->Play();
  }(View->Audio));
}

void SandboxUnlockController::ShowUnlock(const frame::IMiniGameEventsData& events, std::string_view event) {
  for (const frame::MiniGameEventInfo& info : events.EventInfos) {
    // Only the first record with the key counts; if its unlock text is empty, the banner keeps its
    // own.
    if (info.PrefsKey != event) continue;
    ShowUnlock(info.UnlockDisplayName, "");
    return;
  }
}

void CountingEndStageController::Start() {
  // `_last` is read at the tap, not here, so the value OnShow sets later decides where the button
  // leads.
  View->Button->Clicked().Subscribe(*this, [this] { EndStageView::Leave(_last); });
  _uiSettingsService.OnInvisibleButtons().Subscribe(
      *this, [this](bool invisible) { View->CanvasGroup->SetAlpha(invisible ? 0 : 1); });
}

void CountingEndStageController::OnShow() {
  View->Celebrate(_camera, _audioService);
  // The raised count is stored before the rule is asked, so a win that does not unlock still
  // counts: from 4 stored, Unlocks gets 5.
  const int count = _prefsController.CompletedEventCount() + 1;
  _prefsController.SetCompletedEventCount(count);
  if (!Unlocks(count)) return;
  _last = true;
  View->LabelSandbox();
  _sandboxUnlockController.ShowUnlock(_miniGameEventsData, _prefsController.CurrentEvent());
}

void EndMiniGameLevelController::Start() {
  View->Button->Clicked().Subscribe(*this, [this] { EndStageView::Leave(_last); });
}

void EndMiniGameLevelController::OnShow() {
  View->Celebrate(_camera, _audioService);
  // Equality, not "at least": the win that makes the count five goes on, while a later one at six
  // stops here and neither sends the event nor shows the banner again.
  if (_prefsController.CompletedEventCount() != kRewardStages) return;
  const std::string event = _prefsController.CurrentEvent();
  _analytics.DesignEvent("Unlock:" + event);
  // The reward is a preference under the event's own key, the same text that the analytics event
  // carries after "Unlock:".
  Prefs().SetInt(event, 1);
  _last = true;
  View->LabelSandbox();
  _sandboxUnlockController.ShowUnlock(std::string(kUnlockText), "");
}

}  // namespace meta

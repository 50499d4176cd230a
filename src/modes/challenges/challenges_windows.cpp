/*
 * Fills the views of the challenge scene's windows from the level, progress and settings services,
 * and counts a won level. Each window's AddControllers names the controllers it runs, and these
 * write into their View when they start or show and from the handlers they subscribe.
 * NextLevelController joins the end window to the HUD: on its first showing it stores the win,
 * then has LevelCounterController move the strip to the new count, so the storing must come before
 * UpdateUi.
 */
#include "modes/challenges/challenges_windows.h"

#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/text.h"
#include "frame/audio/audio_service.h"
#include "frame/data/level_data.h"
#include "frame/services/analytics.h"
#include "frame/services/progression.h"
#include "frame/settings/graphic_settings.h"
#include "meta/kit/end_stage.h"
#include "meta/kit/stage_step.h"
#include "modes/challenges/challenges_camera.h"
#include "modes/challenges/challenges_controller.h"
#include "modes/challenges/challenges_level.h"
#include "modes/challenges/challenges_slingshot.h"
#include "sandbox/scene/hud_controllers.h"

namespace modes::challenges {

REGISTER_TYPE(LastTriesView);
REGISTER_TYPE(LastEnemiesView);
REGISTER_TYPE(NextLevelView);
REGISTER_TYPE(ChallengesHandView);

namespace {
const Color kLit{1, 1, 1, 1};
const Color kIcoDone{0, 0, 0, 1};
constexpr std::string_view kUnlockSandbox = "Unlock:SANDBOX";
}  // namespace

void ChallengesWindow::AddControllers() {
  AddController<sandbox::HomeController>();
  AddController<LastTriesController>();
  AddController<LevelCounterController>();
  AddController<LastEnemiesController>();
}

void EndLevelWindow::AddControllers() {
  AddController<sandbox::HomeController>();
  AddController<NextLevelController>();
  AddController<meta::SandboxUnlockController>();
}

void ChallengesTutorialWindow::AddControllers() { AddController<ChallengesHandController>(); }

void LastTriesView::Describe(Fields& fields) {
  REQUIRED_FIELD(CharacterPreview);
  REQUIRED_FIELD(LastCount);
  REQUIRED_FIELD(Infinity);
}

void LastEnemiesView::Describe(Fields& fields) { REQUIRED_FIELD(LastEnemiesCount); }

void NextLevelView::Describe(Fields& fields) {
  REQUIRED_FIELD(Button);
  REQUIRED_FIELD(CanvasGroup);
  REQUIRED_FIELD(Text);
  FIELD(Confetti);
  FIELD(ConfettiClip);
}

void ChallengesHandView::Describe(Fields& fields) {
  REQUIRED_FIELD(HandTransform);
  FIELD(HelpText);
  FIELD(Pull);
  FIELD(PullSeconds);
  fields.Check(PullSeconds > 0, "the hand's pull takes some time");
}

void ChallengesHandView::EnableStep() {
  if (!HandTransform) return;
  // The resting offset is read only the first time: on a later enabling the hand may stand partway
  // through a pull, and reading it again would shift the whole movement. With a rest of (0, 0) and
  // the default pull, it swings between (0, 0) and (-260, -120).
  if (!std::exchange(_placed, true)) _rest = HandTransform->Offset();
  _pulling.Kill();
  const Ref<RectBox> hand = HandTransform;
  _pulling = TweenValue(*this, _rest, _rest + Pull, PullSeconds, [hand](Vec2 at) { hand->SetOffset(at); })
                 .SetEase(Ease::InOutSine)
                 .SetLoops(-1, LoopType::Yoyo);
}

void LastTriesController::OnShow() {
  View->CharacterPreview->SetGlyph(_levelRepository.LevelInfo ? _levelRepository.LevelInfo->CharIco : "");
  const Property<int>* tries = _slingShotProvider.TriesChanged();
  // A missing tries property counts as endless too, which is why tries can be used without a check
  // after the early return.
  const bool endless = _levelRepository.IsInfinityLevel || _levelRepository.InfinityTries || !tries;
  View->Infinity->SetActive(endless);
  View->LastCount->Self().SetActive(!endless);
  if (endless) return;
  // Ends the subscription of an earlier showing, so that showing twice doesn't leave two handlers
  // writing the count.
  _disposable.EndActivities();
  tries->Subscribe(_disposable, [this](int left) {
    if (left >= 0) View->LastCount->SetValue(std::to_string(left));
  });
}

void LastEnemiesController::Start() {
  Write();
  // Only changes of the clean-screen flag count; its value at the start is not applied.
  bool first = true;
  // The handler holds its own copy of first, and mutable lets it clear that copy on the first
  // call.
  _uiSettingsService.OnCloseUi().Subscribe(*this, [this, first](bool closed) mutable {
    if (std::exchange(first, false)) return;
    View->Self().SetActive(!closed && IsActive());
  });
  _repository.OnEnemiesCountChanged().Subscribe(*this, [this] { Write(); });
}

void LastEnemiesController::Write() {
  View->LastEnemiesCount->SetValue(std::to_string(std::max(_repository.ActiveEnemyCount, 0)));
}

int LevelCounterController::Completed() const {
  return _progressionService.GetCompletedLevelsCount(_levelSelector.GetLevel().LevelName());
}

int LevelCounterController::Levels() const {
  // An empty pack counts as one level, which keeps FillOf from dividing by zero.
  return std::max(1, static_cast<int>(_levelSelector.GetLevel().LevelInfos().size()));
}

float LevelCounterController::FillOf(int completed) const {
  // Two levels done of five give 0.4; without the casts, integer division would give 0 until the
  // pack was done.
  return static_cast<float>(completed) / static_cast<float>(Levels());
}

// Lights the dots up to the one at index completed, so two levels done light three dots. The index
// stops at the last dot, and with no dots it is -1 and the loop doesn't run. Dots are lit here but
// never dimmed.
void LevelCounterController::LightDots(int completed) {
  const int last = std::min(completed, static_cast<int>(View->Dots.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    if (const Ref<ui::Image>& dot = View->Dots[static_cast<size_t>(i)]) dot->SetTint(kLit);
  }
}

float LevelCounterController::Fill() const { return View && View->Progress ? View->Progress->FillAmount() : 0; }

int LevelCounterController::LitDots() const {
  if (!View) return 0;
  return static_cast<int>(std::count_if(View->Dots.begin(), View->Dots.end(),
                                        [](const Ref<ui::Image>& dot) { return dot && dot->Tint() == kLit; }));
}

void LevelCounterController::Start() {
  _uiSettingsService.OnCloseUi().Subscribe(_compositeDisposable, [this](bool closed) {
    // The flag is kept even while the controller is inactive, so the next OnShow still respects
    // it.
    _closed = closed;
    if (IsActive()) OnShow();
  });
  const int completed = Completed();
  View->Progress->SetFillAmount(FillOf(completed));
  LightDots(completed);
  const auto* character = dynamic_cast<const frame::CharacterLevels*>(&_levelSelector.GetLevel());
  if (character && !character->Ico.empty()) {
    if (const auto icon = View->Ico.As<Icon>()) icon->SetGlyph(character->Ico);
  }
}

void LevelCounterController::OnShow() {
  const bool endless = dynamic_cast<const frame::InfinityLevel*>(&_levelSelector.GetLevel()) != nullptr;
  const bool shown = !_closed && !endless && Completed() < Levels();
  View->Self().SetActive(shown);
}

void LevelCounterController::UpdateUi() {
  const Ref<meta::LevelCounterView> view = View;
  // Read once before the tween, so the fill and the dots lit at its end show the same count.
  const int completed = Completed();
  TweenValue(*view, view->Progress->FillAmount(), FillOf(completed), meta::LevelProgressController::kFillSeconds,
             [view](float fill) { view->Progress->SetFillAmount(fill); })
      .OnComplete([this, completed] {
        LightDots(completed);
        const bool character = dynamic_cast<const frame::CharacterLevels*>(&_levelSelector.GetLevel()) != nullptr;
        // With five dots, the icon of a pack that isn't a character's takes its done tint from a
        // count of four on.
        if (!character && completed >= static_cast<int>(View->Dots.size()) - 1) View->Ico->SetTint(kIcoDone);
      });
}

void NextLevelController::Start() {
  View->Button->Clicked().Subscribe(_disposable, [this] { OnClickNextLevel(); });
  _uiSettingsService.OnInvisibleButtons().Subscribe(
      _disposable, [this](bool invisible) { View->CanvasGroup->SetAlpha(invisible ? 0 : 1); });
}

void NextLevelController::OnShow() {
  if (_camera) meta::Celebrate(View->Confetti, View->ConfettiClip, *_camera, _audioService);
  // However often the window shows, the level is won once.
  if (std::exchange(_recorded, true)) return;
  RecordWin();
  _counterController.UpdateUi();
}

// Each kind of pack counts in its own place: a character pack under its name in the progression
// service, an endless pack under its name in the preferences, any other pack in the shared
// challenges count.
void NextLevelController::RecordWin() {
  const frame::ILevelsData& pack = _levelSelector.GetLevel();
  const std::string& name = pack.LevelName();
  const int completed = _progressionService.GetCompletedLevelsCount(name);
  const int levels = static_cast<int>(pack.LevelInfos().size());
  // Sent before any count changes, so the step carries the number of levels done before this win.
  _analytics.ProgressionEvent(frame::ProgressionStatus::Complete, kModeName, meta::StageStep(name, completed));
  if (const auto* character = dynamic_cast<const frame::CharacterLevels*>(&pack)) {
    _progressionService.SetCompletedLevelsCount(name, completed + 1);
    // With five levels and four done, completed + 1 is 5, so the fifth win goes on to the unlock.
    if (completed + 1 < levels) return;
    TurnToSandbox();
    _sandboxUnlockController.ShowUnlock(character->TextToPanel, character->Ico);
    Prefs().SetInt(character->KeyToUnlock, 1);
    _analytics.DesignEvent("Unlock:" + character->KeyToUnlock);
  } else if (dynamic_cast<const frame::InfinityLevel*>(&pack)) {
    Prefs().SetInt(name, Prefs().GetInt(name) + 1);
  } else {
    const int count = _progressionService.GetChallengesCount() + 1;
    _progressionService.SetChallengesCount(count);
    // The saved flag keeps the unlock to one showing, since later wins also find the count at or
    // above the pack's size.
    if (count < levels || _progressionService.UnlockIsShown()) return;
    _progressionService.SaveUnlockShown();
    _sandboxUnlockController.ShowUnlock("", "");
    TurnToSandbox();
    _analytics.DesignEvent(std::string(kUnlockSandbox));
  }
}

void NextLevelController::TurnToSandbox() {
  _sandbox = true;
  View->Text->SetValue(std::string(meta::EndStageView::kSandboxLabel));
}

void NextLevelController::OnClickNextLevel() { meta::EndStageView::Leave(_sandbox); }

void ChallengesHandController::OnShow() {
  _disposable.EndActivities();
  // A path position of 0.03 or less shows the hand; the repeated check hides it once the camera
  // moves on.
  const auto place = [this] { View->Self().SetActive(_cameraController.CurrentPathPos() <= kAtSlingshot); };
  place();
  Every(_disposable, kCheckSeconds, place);
}

}  // namespace modes::challenges

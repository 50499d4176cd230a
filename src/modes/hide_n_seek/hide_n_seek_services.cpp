#include "modes/hide_n_seek/hide_n_seek_services.h"

#include "engine/navigation/nav_mesh.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "frame/adverts/adv_services.h"
#include "frame/services/analytics.h"
#include "frame/windows/window_messages.h"
#include "meta/kit/stage_step.h"
#include "modes/hide_n_seek/hide_n_seek_hero.h"
#include "modes/hide_n_seek/hide_n_seek_level.h"
#include "modes/hide_n_seek/hide_n_seek_patrol_area.h"
#include "modes/hide_n_seek/hide_n_seek_prefs_controller.h"
#include "modes/hide_n_seek/hide_n_seek_windows.h"
#include "modes/hide_n_seek/seeker_enemy.h"

namespace modes::hide_n_seek {

namespace {
// The end-of-level advert is asked for this long after the win.
constexpr float kAdvertDelay = 0.5f;
}  // namespace

void HideNSeekLevelService::Start() {
  // The data asset is refused at load without a bundle of five levels for every event of the mode.
  const HideNSeekLevelBundle& bundle = *FindBundle(_levelData, _prefsController.CurrentEvent());
  _levelIndex = _prefsController.CompletedEventCount() % HideNSeekLevelData::kLevelsPerBundle;
  _currentLevel = bundle.Levels[_levelIndex].Instantiate<HideNSeekLevel>();
  PlaceRooms(*_currentLevel);
  _scope->InjectTree(_currentLevel->Self());
  SystemOf<NavMesh>().Build(LevelNavigation(_currentLevel->Self()));
}

NavMeshSettings LevelNavigation(const SceneObject& level) {
  NavMeshSettings settings;
  // The seekers' size; the floor, the walls and the doors are what they walk on and around.
  settings.AgentRadius = 0.45f;
  settings.Layers = LayerMask::Of({"Environment"});
  FitArea(settings, level);
  return settings;
}

void HideNSeekLevelService::PlaceRooms(HideNSeekLevel& level) {
  for (const Ref<HideNSeekLevelRoomPoint>& room : level.Rooms) {
    SceneObject& point = room->Self();
    const Ref<HideNSeekPatrolArea> area =
        room->PatrolArea.Instantiate<HideNSeekPatrolArea>({.Position = point.Position(), .Rotation = point.Rotation()});
    _patrolAreas.push_back(area);
    if (const Ref<SeekerEnemy> seeker = SpawnSeeker(area, *_scope)) _enemies.push_back(seeker);
    point.Destroy();
  }
}

void HideNSeekPlayerSpawnService::Start() {
  _player = _levelData.Player.Instantiate<HideNSeekPlayerScope>();
  _camera.SetTarget(&_player->Self());
  _scope->InjectTree(_player->Self());
}

void HideNSeekWinService::Start() { Progress(frame::ProgressionStatus::Start); }

void HideNSeekWinService::PostStart() {
  // The hero's start has enabled its health by now, which made its death signal.
  const Ref<HideNSeekPlayerScope> hero = _playerSpawnService.Player();
  if (const auto* died = hero ? hero->Health().OnDied() : nullptr) {
    died->Subscribe(*this, [this] { Progress(frame::ProgressionStatus::Fail); });
  }
}

void HideNSeekWinService::Win() {
  // A second touch of an end, or a shot that killed the hero in the frame it got there, wins nothing.
  const Ref<HideNSeekPlayerScope> hero = _playerSpawnService.Player();
  if (_isWin || !hero || hero->Health().IsDead()) return;
  _isWin = true;
  _onWin.Emit();
  _advService.OnLevelComplete([this] { AfterAdvert(); }, kAdvertDelay);
}

// The win screen counts the win as it opens and decides on the banner before the unlock is stored, so both see the
// reward as still locked on the fifth win.
void HideNSeekWinService::AfterAdvert() {
  Progress(frame::ProgressionStatus::Complete);
  frame::OpenWindow<WinHideNSeekWindow>();
  if (!_prefsController.Unlocks(_prefsController.CompletedEventCount())) return;
  _analytics.DesignEvent("Unlock:" + _prefsController.CurrentEvent());
  _prefsController.Unlock();
}

void HideNSeekWinService::Progress(frame::ProgressionStatus status) const {
  _analytics.ProgressionEvent(status, kModeName,
                              meta::StageStep(_prefsController.CurrentEvent(), _prefsController.CompletedEventCount()));
}

void HideNSeekInitialize::Start() { frame::OpenWindow<HideNSeekHud>(); }

}  // namespace modes::hide_n_seek

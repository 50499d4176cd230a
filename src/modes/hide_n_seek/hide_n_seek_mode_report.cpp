/*
 * Takes a snapshot of the running level by asking the services, and changes nothing in them. Mode
 * fetches the hero and the level once, so the figures it reads from them describe the same pair.
 * Either may be absent, and the report is still made.
 */
#include "modes/hide_n_seek/hide_n_seek_mode_report.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "meta/kit/level_counter.h"
#include "modes/hide_n_seek/hide_n_seek_alarm.h"
#include "modes/hide_n_seek/hide_n_seek_hero.h"
#include "modes/hide_n_seek/hide_n_seek_level.h"
#include "modes/hide_n_seek/hide_n_seek_pieces.h"
#include "modes/hide_n_seek/hide_n_seek_prefs_controller.h"
#include "modes/hide_n_seek/hide_n_seek_services.h"
#include "modes/hide_n_seek/watcher_report.h"

namespace modes::hide_n_seek {

frame::HeroReport HideNSeekModeReport::Hero() const { return frame::ReportHero(_playerSpawnService.Player()); }

namespace {
// How often the level's doors have slid open, together.
int Openings(const Ref<HideNSeekLevel>& level) {
  // Repeats count: one door opened twice and another once give 3.
  int openings = 0;
  if (!level) return openings;
  for (const Ref<HideNSeekKeyDoor>& door : level->Self().GetAllInChildren<HideNSeekKeyDoor>()) {
    openings += door->Openings();
  }
  return openings;
}
}  // namespace

frame::ModeReport HideNSeekModeReport::Mode() const {
  const Ref<HideNSeekPlayerScope> hero = _playerSpawnService.Player();
  const Ref<HideNSeekLevel> level = _levelService.CurrentLevel();
  // Without a hero, Lost is false and the hero's figures are 0; without a level, so are cardsLeft
  // and openings. Yes-or-no figures are given as 1 or 0. The strip gives -1 while hidden, which
  // tells it apart from a visible strip with a fill of 0. Picked-up cards are destroyed, so
  // counting the card components under the level gives those still lying there.
  frame::ModeReport report = {
      .Name = std::string(kModeName),
      .Event = _prefsController.CurrentEvent(),
      .Stage = _prefsController.CompletedEventCount(),
      .Level = _levelService.LevelIndex(),
      .Paused = false,
      .Won = _winService.IsWin(),
      .Lost = hero && hero->Health().IsDead(),
      .Figures = {
          {"bodyY", hero ? hero->BodyModel().Position().y : 0},
          {"headShown", hero && hero->HeadShown() ? 1 : 0},
          {"headphones", hero && hero->DjHeadphones().IsActiveSelf() ? 1 : 0},
          {"cards", _keyCardService.Total()},
          {"cardsLeft", level ? static_cast<double>(level->Self().GetAllInChildren<HideNSeekKeyCard>().size()) : 0},
          {"openings", Openings(level)},
          {"alarm", _alarmService.CoolingDown() ? 1 : 0},
          {"strip", _strip.View->Self().IsActiveSelf() ? _strip.View->Progress->FillAmount() : -1}}};
  // Appends to the figures, so the report has to be built first; a null object stands for no
  // level.
  AddWatcherFigures(_levelService.Enemies(), level ? &level->Self() : nullptr, report.Figures);
  return report;
}

}  // namespace modes::hide_n_seek

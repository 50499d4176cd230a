/*
 * Appends the state of the seekers and security cameras as name and value pairs to a list the
 * caller owns. Seekers come from the caller's list, while cameras are searched for under the
 * level. Both pass their cone colour through one helper, which turns it into a number. Nothing
 * already in the list is cleared or changed.
 */
#include "modes/hide_n_seek/watcher_report.h"

#include <fmt/format.h>

#include "engine/navigation/nav_agent.h"
#include "modes/hide_n_seek/hide_n_seek_patrol_area.h"
#include "modes/hide_n_seek/seeker_camera.h"
#include "modes/hide_n_seek/seeker_enemy.h"

namespace modes::hide_n_seek {
namespace {

// Which of its three colours a watcher's cone shows: 0 on patrol, 1 looking round, 2 having seen the hero.
double Look(const WatcherSettings& watcher, Color cone) {
  // The seeing colour is tested first, so where two states share a colour the higher number is
  // reported.
  if (cone == watcher._seeColor) return 2;
  if (cone == watcher._findingColor) return 1;
  return 0;
}

}  // namespace

void AddWatcherFigures(const std::vector<Ref<SeekerEnemy>>& seekers, const SceneObject* level,
                       std::vector<std::pair<std::string, double>>& figures) {
  figures.emplace_back("seekers", static_cast<double>(seekers.size()));
  for (size_t i = 0; i < seekers.size(); ++i) {
    const Ref<SeekerEnemy>& seeker = seekers[i];
    // An empty entry gives no figures but keeps its number: with the second of three empty, the
    // names run seeker0, seeker2, and "seekers" still says 3.
    if (!seeker) continue;
    const auto add = [&](std::string_view name, double value) {
      figures.emplace_back(fmt::format("seeker{}{}", i, name), value);
    };
    const Vec3 at = seeker->Self().Position();
    add("X", at.x);
    add("Z", at.z);
    add("Active", seeker->Self().IsActive() ? 1 : 0);
    add("Alarm", seeker->IsAlarmed() ? 1 : 0);
    add("Look", Look(seeker->Watcher(), seeker->ConeColor()));
    add("Angle", seeker->Angle());
    // Measured the shorter way round, so 350 against 10 gives 20 and not 340.
    add("AimGap", AngleDifference(seeker->AngleToPlayer(), seeker->Angle()));
    add("Moving", seeker->Agent().IsStopped() ? 0 : 1);
    add("Speed", seeker->Agent().Speed());
    add("TargetGap", seeker->DistToTargetPosition());
    add("Shots", seeker->Shots());
    // These two figures exist only for a seeker with a patrol area; a reader has to allow for
    // their absence.
    if (const Ref<HideNSeekPatrolArea>& area = seeker->PatrolArea()) {
      add("Given", area->Given());
      add("Point", area->LastGiven());
    }
  }
  if (!level) return;
  const std::vector<Ref<SeekerCamera>> cameras = level->GetAllInChildren<SeekerCamera>();
  for (size_t i = 0; i < cameras.size(); ++i) {
    figures.emplace_back(fmt::format("camera{}Look", i), Look(cameras[i]->Watcher(), cameras[i]->ConeColor()));
    figures.emplace_back(fmt::format("camera{}Angle", i), cameras[i]->Angle());
  }
}

}  // namespace modes::hide_n_seek

/*
 * Declares the content fields of the level types, checks them at load and finds an event's bundle
 * by name. The load check and the lookup share FindBundle, so an event that passes the check is
 * found by the same rule later.
 */
#include "modes/hide_n_seek/hide_n_seek_level.h"

#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"
#include "frame/prefs/player_prefs.h"
#include "modes/hide_n_seek/hide_n_seek_pieces.h"
#include "modes/hide_n_seek/seeker_camera.h"

namespace modes::hide_n_seek {

REGISTER_TYPE(HideNSeekLevelRoomPoint);
REGISTER_TYPE(HideNSeekLevel);
REGISTER_TYPE(HideNSeekLevelData);

void HideNSeekLevelRoomPoint::Describe(Fields& fields) { REQUIRED_FIELD(PatrolArea); }

void HideNSeekLevel::Describe(Fields& fields) {
  FIELD(Rooms);
  FIELD(Camers);
  FIELD(EndZone);
  FIELD(_debugHolder);
}

void HideNSeekLevel::StartStep() {
  if (_debugHolder) _debugHolder->SetActive(false);
}

void HideNSeekLevelBundle::Describe(Fields& fields) {
  REQUIRED_FIELD(Levels);
  REQUIRED_FIELD(Name);
  // A longer list passes as well. An index taken mod 5 stays within 0 to 4, so stage 7 plays the
  // level at index 2.
  fields.Check(Levels.size() >= HideNSeekLevelData::kLevelsPerBundle, "a level bundle holds at least five levels");
}

void HideNSeekLevelData::Describe(Fields& fields) {
  REQUIRED_FIELD(Player);
  REQUIRED_FIELD(Levels);
  for (const std::string_view event : frame::Consts::HideNSeekEvents) {
    fields.Check(FindBundle(*this, event) != nullptr, "every hide-and-seek event has a level bundle");
  }
}

// The name must match exactly. The pointer leads into data.Levels, so it holds only while that
// list is alive and unchanged.
const HideNSeekLevelBundle* FindBundle(const IHideNSeekLevelData& data, std::string_view event) {
  for (const HideNSeekLevelBundle& bundle : data.Levels) {
    if (bundle.Name == event) return &bundle;
  }
  return nullptr;
}

}  // namespace modes::hide_n_seek

#pragma once

// What a hide-and-seek level is made of, and the mode's data asset: one hero for every event, and each event's bundle
// of five levels, played in turn by the event's stage count (mod 5).
//
// A level template's root carries a HideNSeekLevel: its room points (where the level service places a patrol area
// and its seeker), its security cameras and its end zone. Everything else in it (walls, doors, key cards, the
// pusher's crate) is plain content, read as the level's static ground when the navigation mesh is rebuilt.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/scene/component.h"

namespace modes::hide_n_seek {

using namespace engine;

class HideNSeekLevelEnd;
class SeekerCamera;

// Where the level service places a patrol area (and the area's seeker), at this object's position and rotation; the
// point itself is destroyed once the area stands.
class HideNSeekLevelRoomPoint final : public Component {
 public:
  void Describe(Fields& fields) override;

  // A patrol-area template.
  Template PatrolArea;
};

// The root of a level template.
class HideNSeekLevel final : public Component {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;

  std::vector<Ref<HideNSeekLevelRoomPoint>> Rooms;
  // The level's security cameras.
  std::vector<Ref<SeekerCamera>> Camers;
  // The way out; the fifth level has the headphones instead.
  Ref<HideNSeekLevelEnd> EndZone;

 private:
  // Where a designer's preview of the rooms hangs; switched off when the level starts.
  Ref<SceneObject> _debugHolder;
};

struct HideNSeekLevelBundle {
  void Describe(Fields& fields);

  // Level templates: their roots carry a HideNSeekLevel. At least five; the level index is taken mod 5.
  std::vector<Template> Levels;
  // The event the bundle belongs to.
  std::string Name;
};

struct IHideNSeekLevelData : Interface {
  // The hero template: its root carries a HideNSeekPlayerScope.
  Template Player;
  std::vector<HideNSeekLevelBundle> Levels;
};

// Refused at load unless every hide-and-seek event has a bundle of at least five levels.
class HideNSeekLevelData final : public DataAsset, public IHideNSeekLevelData {
 public:
  static constexpr int kLevelsPerBundle = 5;

  void Describe(Fields& fields) override;
};

// The first bundle of that event, or none.
const HideNSeekLevelBundle* FindBundle(const IHideNSeekLevelData& data, std::string_view event);

}  // namespace modes::hide_n_seek

#pragma once

// What `place` and `act` do by finger, the way a player does it: through the inventory's cells and the select menu.

#include <string>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "state.h"

namespace world {
class IRepositoryEntity;
}

namespace playtest {

class Player;

// The window pixel of a point in the world, through the main camera as the window shows it. Throws Failure when
// there is no camera or the point is behind it.
engine::Vec2 ScreenPoint(Player& player, engine::Vec3 at);
// Opens the item's tab, scrolls its page to the cell, swipes the cell out to `at` (window pixels), holds and lets
// go. Gives what joined the sandbox; throws Failure when the sandbox has no such cell or nothing came of it. With
// `unlessGone`, a thing that came and ended before the finger let go gives an empty Ref.
engine::Ref<world::IRepositoryEntity> PlaceByFinger(Player& player, const std::string& id, engine::Vec2 at,
                                                    bool unlessGone = false);
// Double-taps the entity and presses the menu's button of that action class. Throws Failure, naming the buttons
// shown, when there is none.
void ActByFinger(Player& player, world::IRepositoryEntity& entity, const std::string& action);
// The class names of the entity's menu actions, as its menu would offer them now; null when it has no menu.
Json ActionsOf(world::IRepositoryEntity& entity);

}  // namespace playtest

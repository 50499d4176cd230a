#pragma once

// Seeded random play by touch, to shake out what no script thought of: the monkey pulls items out of every tab,
// drags, aims and pinches with up to three fingers, opens things' menus and presses their buttons, taps and drags
// whatever the screen shows, and now and then leaves for another scene, which it must find its way back from.

namespace playtest {

class Player;

// Plays `seconds` of frames from the run's seed. Throws Failure, with the last moves it made, at a logged error
// that no `allow` covers, a body gone non-finite, or a window or scene it cannot leave by touch.
void PlayMonkey(Player& player, double seconds);

}  // namespace playtest

#pragma once

// What the game's binary and the script tool read from their command lines alike.

#include <string>

#include "engine/platform/window.h"

namespace app {

// "1280x720" into the window's size; false, leaving it as it was, when the text is not a size the game can open.
bool ReadWindowSize(const std::string& text, engine::WindowOptions& window);

}  // namespace app

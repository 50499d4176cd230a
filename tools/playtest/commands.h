#pragma once

// The script's commands, one table of them: adding one is a row and a function.

#include <filesystem>
#include <functional>
#include <string_view>

#include "script.h"

namespace playtest {

class Player;

// What a line does once its words have been checked. Throws Failure when the game does not do as the line says.
using Action = std::function<void(Player&)>;

struct Command {
  std::string_view Name;
  std::string_view Usage;
  // Set-up that is done before the game boots, rather than booting it.
  bool BeforeBoot = false;
  // Checks the words and gives what the line does; throws ScriptError. Null while the game cannot do it yet.
  Action (*Read)(const Line&) = nullptr;
};

// Where `@FILE` arguments are found: beside the script.
void SetScriptFolder(std::filesystem::path folder);
// Throws ScriptError for an unknown command or one the game cannot do yet.
const Command& CommandOf(const Line& line);

}  // namespace playtest

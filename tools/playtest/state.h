#pragma once

// The game's state as the script sees it: named keys, each a piece of JSON, and the tests that `expect` makes.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace playtest {

class Player;

using Json = nlohmann::json;

// One top-level key of the state. `Read` is null while the part of the game it shows is still to come.
struct StateKey {
  std::string_view Name;
  Json (*Read)(Player&) = nullptr;
};

std::span<const StateKey> StateKeys();
// Throws ScriptError for a path whose key does not exist or is not available yet.
void CheckPath(std::string_view path);
// Every available key, or the piece at a dotted path; null when the path leads nowhere.
Json ReadState(Player& player, std::string_view path = {});

enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Has, Lacks };
// Throws ScriptError for an unknown operator.
Op ReadOp(std::string_view text);
// Numbers are equal within a millionth, since game time is a sum of float frames.
bool Holds(const Json& found, Op op, const Json& value);

}  // namespace playtest

#pragma once

// The keys the game answers, and the names that content and scripts give them. Everything typed also arrives as
// text; a key is for holding down (the stick and the buttons under two thumbs) and for editing a field.

#include <optional>
#include <string_view>

namespace engine {

// Letters and digits come in order, so a range of them can be walked.
enum class Key {
  Other,
  Escape,
  Back,
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Tab,
  F1,
  LeftShift,
  Space,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
};

// "a" to "z", "0" to "9", "space", "left", "right", "up", "down", "escape", "enter", "shift", "back", "backspace",
// "delete", "home", "end", "tab", "f1"; empty for Key::Other.
std::string_view KeyName(Key key);
// The key of that name, or none.
std::optional<Key> KeyNamed(std::string_view name);

}  // namespace engine

/*
 * Translates between keys and their names in both directions: letters and digits by arithmetic on
 * the enum's order, the rest by searching one table that both directions share.
 */
#include "engine/platform/key.h"

namespace engine {
namespace {

constexpr int kLetters = 26;
constexpr int kDigits = 10;

struct NamedKey {
  Key Which;
  std::string_view Name;
};

constexpr NamedKey kNamed[] = {
    {Key::Escape, "escape"}, {Key::Back, "back"},   {Key::Enter, "enter"},     {Key::Backspace, "backspace"},
    {Key::Delete, "delete"}, {Key::Left, "left"},   {Key::Right, "right"},     {Key::Up, "up"},
    {Key::Down, "down"},     {Key::Home, "home"},   {Key::End, "end"},         {Key::Tab, "tab"},
    {Key::F1, "f1"},         {Key::Space, "space"}, {Key::LeftShift, "shift"},
};

// The position of a character here is its distance from Key::A, so this order must match the
// enum's; the digits below work likewise from Key::Digit0.
constexpr std::string_view kLetterNames = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigitNames = "0123456789";

Key Offset(Key first, int by) { return static_cast<Key>(static_cast<int>(first) + by); }

}  // namespace

std::string_view KeyName(Key key) {
  // Key::D gives 3 and so "d"; keys declared before Key::A give a negative number and fall
  // through.
  const int letter = static_cast<int>(key) - static_cast<int>(Key::A);
  if (letter >= 0 && letter < kLetters) return kLetterNames.substr(letter, 1);
  const int digit = static_cast<int>(key) - static_cast<int>(Key::Digit0);
  if (digit >= 0 && digit < kDigits) return kDigitNames.substr(digit, 1);
  for (const NamedKey& named : kNamed) {
    if (named.Which == key) return named.Name;
  }
  return {};
}

// Case matters: "A" is in neither string nor the table, and gives none.
std::optional<Key> KeyNamed(std::string_view name) {
  if (name.size() == 1) {
    if (const size_t letter = kLetterNames.find(name[0]); letter != std::string_view::npos)
      return Offset(Key::A, static_cast<int>(letter));
    if (const size_t digit = kDigitNames.find(name[0]); digit != std::string_view::npos)
      return Offset(Key::Digit0, static_cast<int>(digit));
  }
  for (const NamedKey& named : kNamed) {
    if (named.Name == name) return named.Which;
  }
  return std::nullopt;
}

}  // namespace engine

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Each broken sequence gives U+FFFD. `starts`, unless null, receives where each character begins.
std::u32string DecodeUtf8(std::string_view text, std::vector<size_t>* starts = nullptr);
// Where the character before `byte` starts; 0 at the start.
size_t PreviousCharacter(std::string_view text, size_t byte);

}  // namespace engine

/*
 * Checks a window size from the command line before it is stored.
 */
#include "app/command_line.h"

#include <cstdio>

namespace app {
namespace {

constexpr int kSmallest[] = {320, 240};
constexpr int kLargest = 16384;

}  // namespace

bool ReadWindowSize(const std::string& text, engine::WindowOptions& window) {
  int width = 0, height = 0;
  char by = 0, rest = 0;
  // The last %c catches leftovers: "1280x720" fills three fields, while "1280x720p" fills four and
  // is refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &by, &height, &rest) != 3 || by != 'x') return false;
  if (width < kSmallest[0] || height < kSmallest[1] || width > kLargest || height > kLargest) return false;
  window.Width = width;
  window.Height = height;
  return true;
}

}  // namespace app

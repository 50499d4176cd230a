#pragma once

// A play script, read into lines of words before anything runs, so that a malformed line stops the run at once.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace playtest {

// The script or a flag is malformed, or asks for what the game cannot do yet: exit 2.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A line held, but what the game did was not what it said: exit 1.
struct Failure {
  std::string Expected;
  std::string Found;
};

struct Word {
  std::string Text;
  // Written in double quotes, so never read as a number or a name.
  bool Quoted = false;
  // Where it starts on its line, for the commands that take the rest of it as JSON.
  size_t Offset = 0;
};

struct Line {
  int Number = 0;
  // Without its comment.
  std::string Text;
  std::vector<Word> Words;

  // The words from the argument `index` on, as written.
  std::string Rest(size_t index) const;
};

// The lines that hold a command. Throws ScriptError naming the line of an unclosed quote.
std::vector<Line> ReadScript(std::string_view text);

}  // namespace playtest

#include "script.h"

#include <fmt/core.h>

#include <nlohmann/json.hpp>

namespace playtest {
namespace {

// The end of the quoted word that starts at `start`, just past its closing quote.
size_t EndOfQuote(std::string_view text, size_t start) {
  for (size_t at = start + 1; at < text.size(); ++at) {
    if (text[at] == '\\') {
      ++at;
    } else if (text[at] == '"') {
      return at + 1;
    }
  }
  return std::string_view::npos;
}

Line ReadLine(std::string_view text, int number) {
  Line line{number, {}, {}};
  size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++at;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      const size_t end = EndOfQuote(text, at);
      if (end == std::string_view::npos) throw ScriptError(fmt::format("line {}: the quote is never closed", number));
      // A quoted word follows JSON's rules, so \" and \n work as they do there.
      const nlohmann::json word = nlohmann::json::parse(text.substr(at, end - at), nullptr, false);
      if (!word.is_string())
        throw ScriptError(fmt::format("line {}: {} is not a quoted word", number, text.substr(at, end - at)));
      line.Words.push_back({word.get<std::string>(), true, at});
      at = end;
    } else {
      size_t end = at;
      // Brackets and braces keep a JSON value whole, spaces and all.
      int depth = 0;
      while (end < text.size()) {
        const char d = text[end];
        if (d == '"' && depth > 0) {
          end = EndOfQuote(text, end);
          if (end == std::string_view::npos)
            throw ScriptError(fmt::format("line {}: the quote is never closed", number));
          continue;
        }
        if (d == '[' || d == '{') ++depth;
        if ((d == ']' || d == '}') && depth > 0) --depth;
        // A comment starts a word of its own, so that ui:NAME#2 stays whole.
        if (depth == 0 && (d == ' ' || d == '\t' || d == '\r')) break;
        ++end;
      }
      line.Words.push_back({std::string(text.substr(at, end - at)), false, at});
      at = end;
    }
  }
  line.Text = std::string(text.substr(0, at));
  while (!line.Text.empty() && (line.Text.back() == ' ' || line.Text.back() == '\t' || line.Text.back() == '\r')) {
    line.Text.pop_back();
  }
  return line;
}

}  // namespace

std::string Line::Rest(size_t index) const {
  return index < Words.size() ? Text.substr(Words[index].Offset) : std::string();
}

std::vector<Line> ReadScript(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    Line line = ReadLine(text.substr(0, end), ++number);
    if (!line.Words.empty()) lines.push_back(std::move(line));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace playtest

// playtest: plays the real game from a script, offscreen and on a simulated clock. See docs/engine.md.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/command_line.h"
#include "commands.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
#include "engine/content/node.h"
#include "engine/core/log.h"
#include "player.h"

namespace {

namespace fs = std::filesystem;
using namespace playtest;

// The exit status: every line held, something did not hold, or the run could not be done as asked.
// The last also covers bad options, an unreadable script, and a data folder or mix file that
// cannot be made.
constexpr int kHeld = 0, kFailed = 1, kMalformed = 2;

// A script line with its checked action, kept so that the whole script is checked before a Player
// exists. Kind points at what CommandOf returned by reference, so that must outlive the list.
struct ReadLine {
  Line Source;
  const Command* Kind;
  Action Run;
};

// A fresh folder for the run's files, gone at the end, unless the script is given one.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    // mkdtemp writes the chosen name over the X's in place, hence a string of its own. When it
    // fails, _path stays empty, which main tests for.
    std::string name = (fs::temp_directory_path() / "playtest-XXXXXX").string();
    if (::mkdtemp(name.data())) _path = name;
  }
  // A copy would delete the same folder a second time, perhaps while the other is still using it.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    // With an error code remove_all reports failure there instead of throwing out of a destructor.
    std::error_code ignored;
    if (!_path.empty()) fs::remove_all(_path, ignored);
  }
  const fs::path& Path() const { return _path; }

 private:
  fs::path _path;
};

// Null only when the file cannot be opened; an empty one gives an empty string.
std::optional<std::string> ReadScriptText(const std::string& file) {
  std::ostringstream text;
  if (file == "-") {
    text << std::cin.rdbuf();
    return std::move(text).str();
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  text << stream.rdbuf();
  return std::move(text).str();
}

// Runs the lines in order and stops at the first that throws. `current` tells the handlers which
// line to blame, and is null once the last has run.
int Play(const std::string& name, const std::vector<ReadLine>& lines, Player& player) {
  const ReadLine* current = nullptr;
  const auto failed = [&](const Failure& failure) {
    if (current) {
      std::fprintf(stderr, "%s:%d: %s\n", name.c_str(), current->Source.Number, current->Source.Text.c_str());
    } else {
      std::fprintf(stderr, "%s: at the end\n", name.c_str());
    }
    std::fprintf(stderr, "  expected: %s\n  found: %s\n", failure.Expected.c_str(), failure.Found.c_str());
    return kFailed;
  };
  const auto checkLog = [&] {
    if (auto error = player.TakeUnexpectedError())
      throw Failure{"no error that no allow covers", "the error: " + *error};
  };
  try {
    for (const ReadLine& line : lines) {
      current = &line;
      // This comes before every line that is not set-up, so Boot has to accept being called again
      // once the game is up.
      if (!line.Kind->BeforeBoot) player.Boot();
      line.Run(player);
      // Puts the line's own output ahead of any failure message on stderr when both go to the same
      // place.
      std::fflush(stdout);
      checkLog();
    }
    // From here a failure is reported as "at the end". Booting again lets a script of set-up lines
    // alone still start the game, and the log is checked once more for errors raised by shutting
    // down.
    current = nullptr;
    player.Boot();
    player.Shutdown();
    checkLog();
  } catch (const Failure& failure) {
    return failed(failure);
  } catch (const engine::ContentError& error) {
    // Such as a scene of a fixture folder that does not load: said like any other line that did not hold.
    return failed(Failure{"content that loads", error.what()});
  } catch (const ScriptError& error) {
    std::fprintf(stderr, "%s:%d: %s\n", name.c_str(), current ? current->Source.Number : 0, error.what());
    return kMalformed;
  }
  return kHeld;
}

}  // namespace

int main(int argc, char** argv) {
  app::LaunchOptions options;
  options.Window.Offscreen = true;
  std::string size, file;
  CLI::App cli("Plays the game from a script, offscreen and on a simulated clock.", "playtest");
  cli.add_option("--data-dir", options.DataFolder, "Where the game keeps its files (a fresh folder by default)")
      ->type_name("DIR");
  cli.add_option("--seed", options.Seed, "The seed of the game's one random source")->type_name("N");
  cli.add_option("--size", size, "The screen's size in pixels, such as 1280x720")->type_name("WxH");
  cli.add_option("--content", options.ExtraContent, "A folder laid over the shipped content")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory);
  std::string mix;
  cli.add_option("--mix", mix, "Writes what the game played, mixed, to this WAV file and prints its peak and loudness")
      ->type_name("FILE");
  cli.add_option("FILE", file, "The script, or - for standard input")->required();
  try {
    cli.parse(argc, argv);
    if (!size.empty() && !app::ReadWindowSize(size, options.Window)) {
      throw CLI::ValidationError("--size", "\"" + size + "\" is not a size such as 1280x720");
    }
  } catch (const CLI::ParseError& error) {
    // A request for help also arrives as a ParseError, with code 0; CLI11's various other codes
    // all become 2.
    const int code = cli.exit(error);
    return code == 0 ? kHeld : kMalformed;
  }

  const std::optional<std::string> text = ReadScriptText(file);
  if (!text) {
    std::fprintf(stderr, "playtest: cannot read the script %s\n", file.c_str());
    return kMalformed;
  }
  // Set before any command reads its words, since those may name an `@FILE`. Without absolute(), a
  // bare name such as "a.txt" would have an empty parent.
  SetScriptFolder(file == "-" ? fs::current_path() : fs::absolute(file).parent_path());
  std::vector<ReadLine> lines;
  try {
    for (Line& line : ReadScript(*text)) {
      const Command* kind = nullptr;
      try {
        kind = &CommandOf(line);
        Action run = kind->Read(line);
        // The line is moved away here, so an action must hold its own copies of the words it
        // needs, not references into the line.
        lines.push_back({std::move(line), kind, std::move(run)});
      } catch (const ScriptError& error) {
        throw ScriptError(fmt::format("{}:{}: {}", file, line.Number, error.what()));
      }
    }
  } catch (const ScriptError& error) {
    // A quote that is never closed names its own line.
    const std::string what = error.what();
    // Errors from the loop already begin "a.txt:3:", while one thrown by ReadScript itself still
    // lacks the file's name.
    std::fprintf(stderr, "%s\n", what.starts_with(file + ":") ? what.c_str() : (file + ": " + what).c_str());
    return kMalformed;
  }

  // Declared before the player so that it is destroyed after it, when the game no longer needs its
  // files.
  TemporaryFolder folder;
  if (options.DataFolder.empty()) {
    if (folder.Path().empty()) {
      std::fprintf(stderr, "playtest: cannot make a folder for the game's files\n");
      return kMalformed;
    }
    options.DataFolder = folder.Path();
  }
  engine::SetLogLevel(engine::LogLevel::Warning);
  // What plays is counted on the frame clock all the same, and nothing is heard while scripts run.
  options.Audio = engine::AudioBackend::None;
  Player player(std::move(options));
  if (!mix.empty()) player.KeepMix();
  const int code = Play(file, lines, player);
  if (!mix.empty()) {
    // Written even when the script failed, though a failed write replaces the script's own result.
    // The samples are stereo, so the length in seconds halves their count: 96000 samples are 48000
    // frames.
    if (!engine::WriteWav(mix, player.Mix(), 2)) {
      std::fprintf(stderr, "playtest: cannot write the mix to %s\n", mix.c_str());
      return kMalformed;
    }
    std::printf("mix: %.1f s, peak %.3f, rms %.4f\n", player.Mix().size() / 2.0 / engine::kSampleRate,
                engine::Peak(player.Mix()), engine::Rms(player.Mix()));
  }
  return code;
}

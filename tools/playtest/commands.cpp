/*
 * Turns a parsed script line into an Action, a callable that later plays the line on a Player.
 * CommandOf finds the table entry for the line's first word, and that entry's reader checks the
 * arguments, converts them and captures the results by value, so the Action does not depend on the
 * Line afterwards. Badly written arguments throw ScriptError while the line is read; what can only
 * be known in the running game, such as a missing element or a dead entity, throws Failure when
 * the Action runs. Points follow the same split: their text is checked early, their pixel is
 * worked out at play time. The script folder is the one piece of shared state here, and it has to
 * be set before lines that name files are read.
 */
#include "commands.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/application.h"
#include "by_finger.h"
#include "engine/container/scope_root.h"
#include "engine/input/input.h"
#include "engine/input/virtual_controls.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/scenery.h"
#include "engine/scene/world.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/ui.h"
#include "entities.h"
#include "frame/services/scene_loader.h"
#include "monkey.h"
#include "player.h"
#include "state.h"

namespace playtest {
namespace {

using engine::Vec2;

constexpr int kMostFingers = Player::kMostFingers;
// How long `scene` waits for a load before it gives up.
constexpr double kLongestLoad = 10;
// Time between the two taps of a double tap.
constexpr double kDoubleTapGap = 0.1;

// Used while a line is being read, whereas the Actions throw Failure. Being noreturn, it lets
// readers such as Point and Adverts end on it without a return value.
[[noreturn]] void Malformed(std::string_view why) { throw ScriptError(std::string(why)); }

// Words[0] is the command itself, so `spawn crate 1 2` has four words and three arguments. The
// line must hold at least that first word, or the unsigned subtraction wraps round. Readers call
// this before they index into Words.
void Count(const Line& line, size_t fewest, size_t most, std::string_view usage) {
  const size_t arguments = line.Words.size() - 1;
  if (arguments < fewest || arguments > most) Malformed(fmt::format("it should read: {}", usage));
}

// The whole text has to be a number: `5s` stops short of the end, an empty text is an error, and
// `inf` parses but is refused as not finite. std::from_chars ignores the locale and takes no
// leading plus sign, which is why Clock strips its own.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A quoted number is treated as text and refused, as is a negative one; 0 is allowed.
double Seconds(const Line& line, size_t index) {
  const Word& word = line.Words[index];
  const std::optional<double> seconds = word.Quoted ? std::nullopt : Number(word.Text);
  if (!seconds || *seconds < 0) Malformed(fmt::format("\"{}\" is not a number of seconds", word.Text));
  return *seconds;
}

// Goes through Number, so `2.0` passes as finger 2 while `2.5`, `-1` and kMostFingers itself are
// refused.
int Finger(const Line& line, size_t index) {
  const std::optional<double> finger = Number(line.Words[index].Text);
  if (!finger || *finger != std::floor(*finger) || *finger < 0 || *finger >= kMostFingers) {
    Malformed(fmt::format("\"{}\" is not a finger from 0 to {}", line.Words[index].Text, kMostFingers - 1));
  }
  // The checks above make this cast exact and keep the result in range.
  return static_cast<int>(*finger);
}

// Where a POINT lies on the screen, found when the line runs.
using PointOf = std::function<Vec2(Player&)>;

// The centre of the `rank`-th topmost visible element of that name.
Vec2 UiPoint(const std::string& name, int rank) {
  // Walked from the back, because the last element is the topmost. With `ui:Save#2` the first
  // match from the end raises seen to 1 and is passed over, and the second one's point is
  // returned.
  const std::vector<engine::UiElement> elements = engine::SystemOf<engine::Ui>().VisibleElements();
  int seen = 0;
  for (auto element = elements.rbegin(); element != elements.rend(); ++element)
    if (element->Name == name && ++seen == rank) return {element->X, element->Y};
  // The failure carries how many were seen, so a script asking for the third of two reads "2 of
  // that name".
  const std::string wanted = rank == 1 ? name : fmt::format("{}#{}", name, rank);
  throw Failure{fmt::format("a visible element {}", wanted), fmt::format("{} of that name", seen)};
}

// The prefix picks the kind of point, and mistakes in the text are thrown here. The returned
// function is called when the line plays, so a world, ui or label point follows whatever the
// camera, the interface or the entity has done by then.
PointOf Point(const Line& line, size_t index) {
  const std::string& text = line.Words[index].Text;
  // Splits at the first comma and leaves the rest to Number, so `640,360,1` fails on its second
  // half `360,1`, and `640,` fails on an empty one.
  const auto pair = [&](std::string_view numbers) -> std::optional<Vec2> {
    const size_t comma = numbers.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = Number(numbers.substr(0, comma)), y = Number(numbers.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Vec2(static_cast<float>(*x), static_cast<float>(*y));
  };
  if (text.starts_with("screen:")) {
    const std::optional<Vec2> at = pair(std::string_view(text).substr(7));
    if (!at) Malformed(fmt::format("\"{}\" is not a point such as screen:640,360", text));
    // A screen point is the one kind that needs nothing from the game, so it is the same pixel
    // whenever it is asked for.
    return [at = *at](Player&) { return at; };
  }
  if (text.starts_with("world:")) {
    const std::optional<Vec2> at = pair(std::string_view(text).substr(6));
    if (!at) Malformed(fmt::format("\"{}\" is not a point such as world:0,1", text));
    // The pair is a place on the z = 0 plane. ScreenPoint throws Failure if there is no camera or
    // the place is behind it.
    return [at = *at](Player& player) { return ScreenPoint(player, {at, 0}); };
  }
  if (text.starts_with("ui:")) {
    std::string name = text.substr(3);
    int rank = 1;
    // The first `#` ends the name, so an element with `#` in its own name cannot be reached this
    // way. `Save#2` has its hash at 4: the text after it gives rank 2, and the name is cut to its
    // first four characters, `Save`. Ranks start at 1, and a hash at 0 would leave no name.
    if (const size_t hash = name.find('#'); hash != std::string::npos) {
      const std::optional<double> number = Number(std::string_view(name).substr(hash + 1));
      if (!number || *number < 1 || *number != std::floor(*number) || hash == 0)
        Malformed(fmt::format("\"{}\" is not a point such as ui:Save or ui:Save#2", text));
      rank = static_cast<int>(*number);
      name.resize(hash);
    }
    if (name.empty()) Malformed(fmt::format("\"{}\" names no element", text));
    return [name, rank](Player&) { return UiPoint(name, rank); };
  }
  if (text.starts_with("@")) {
    const size_t slash = text.find('/');
    // For `@bob/Head` the slash is at 4, so the label is the three characters after `@`, and the
    // part is `Head`. Without a slash the label runs to the end and the part stays empty; `@bob/`
    // is refused below, as a slash promises a part.
    std::string label = text.substr(1, slash == std::string::npos ? slash : slash - 1);
    std::string part = slash == std::string::npos ? "" : text.substr(slash + 1);
    if (label.empty() || (slash != std::string::npos && part.empty()))
      Malformed(fmt::format("\"{}\" is not a point such as @bob or @bob/Head", text));
    return [label, part](Player& player) { return ScreenPoint(player, LabelledPoint(player, label, part)); };
  }
  Malformed(fmt::format("\"{}\" is not a point: screen:X,Y, world:X,Y, ui:NAME or @LABEL", text));
}

// A quoted last word is taken as a string just as it stands. Otherwise the rest of the line is
// parsed together, so a JSON value with spaces in it, such as `[1, 2]`, may span several words.
Json Value(const Line& line, size_t index) {
  const Word& word = line.Words[index];
  if (word.Quoted && index + 1 == line.Words.size()) return word.Text;
  const std::string text = line.Rest(index);
  // With exceptions turned off the parser hands back a discarded value on bad input, which the
  // next line turns into a ScriptError showing the text.
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded()) Malformed(fmt::format("{} is not a JSON value (quote a text: \"{}\")", text, text));
  return value;
}

// expect and until share their test: PATH OP VALUE from `index` on.
std::function<std::optional<Failure>(Player&)> Test(const Line& line, size_t index) {
  // The path, the operator and the value are all checked while the line is read. The caller's
  // Count must have made sure that two more words follow the path.
  const std::string path = line.Words[index].Text;
  CheckPath(path);
  const Op op = ReadOp(line.Words[index + 1].Text);
  const Json value = Value(line, index + 2);
  const std::string expected = line.Rest(index);
  // Copies everything it needs, since it runs after the line is gone. It gives nothing when the
  // test holds, and otherwise a Failure ready to be thrown, with the value found as JSON.
  return [=](Player& player) -> std::optional<Failure> {
    const Json found = ReadState(player, path);
    if (Holds(found, op, value)) return std::nullopt;
    return Failure{expected, found.dump()};
  };
}

Action Wait(const Line& line) {
  Count(line, 1, 1, "wait S");
  return [seconds = Seconds(line, 1)](Player& player) { player.Run(seconds); };
}

Action Down(const Line& line) {
  Count(line, 2, 2, "down F POINT");
  // The finger and the shape of the point are settled in the captures, but point(player) waits for
  // the Action, so the finger lands where the target is at that moment.
  return [finger = Finger(line, 1), point = Point(line, 2)](Player& player) { player.Down(finger, point(player)); };
}

Action Move(const Line& line) {
  Count(line, 3, 3, "move F POINT S");
  // The destination is worked out once, at the start of the move; a target that moves during those
  // seconds is not followed.
  return [finger = Finger(line, 1), point = Point(line, 2), seconds = Seconds(line, 3)](Player& player) {
    player.Move(finger, point(player), seconds);
  };
}

Action Up(const Line& line) {
  Count(line, 1, 1, "up F");
  return [finger = Finger(line, 1)](Player& player) { player.Up(finger); };
}

// A finger of its own, so that a tap never disturbs fingers the script holds down.
void TapAt(Player& player, Vec2 at) {
  // The frame between Down and Up lets the game run once with the finger on the screen, so the
  // press and the release do not fall on the same frame.
  const int finger = player.SpareFinger();
  player.Down(finger, at);
  player.RunFrames(1);
  player.Up(finger);
}

Action Tap(const Line& line) {
  Count(line, 1, 1, "tap POINT");
  return [point = Point(line, 1)](Player& player) { TapAt(player, point(player)); };
}

Action DoubleTap(const Line& line) {
  Count(line, 1, 1, "doubletap POINT");
  return [point = Point(line, 1)](Player& player) {
    // Found once for both taps, so the second lands on the same pixel even if the target moves
    // during the gap. The gap is counted from the first release to the second press.
    const Vec2 at = point(player);
    TapAt(player, at);
    player.Run(kDoubleTapGap);
    TapAt(player, at);
  };
}

Action Type(const Line& line) {
  Count(line, 1, 1, "type TEXT");
  return [text = line.Words[1].Text](Player& player) {
    player.App().Events().TextTyped(text);
    player.RunFrames(1);
  };
}

Action Wheel(const Line& line) {
  Count(line, 1, 2, "wheel N [POINT]");
  const std::optional<double> steps = Number(line.Words[1].Text);
  if (!steps) Malformed(fmt::format("\"{}\" is not a number of wheel steps", line.Words[1].Text));
  // Without a point the wheel turns wherever the mouse last was, at first the bottom left corner, off every panel.
  std::optional<PointOf> point;
  // Read only when there is a third word, and at read time, so a bad point is reported before
  // anything is played.
  if (line.Words.size() == 3) point = Point(line, 2);
  return [steps = static_cast<float>(*steps), point](Player& player) {
    if (point) player.App().Events().MouseMoved((*point)(player));
    player.App().Events().Wheel(steps);
    player.RunFrames(1);
  };
}

// A label as `as LABEL` gives it: one word that a point and a path can carry.
std::string LabelWord(const Word& word) {
  const std::string& text = word.Text;
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
  if (word.Quoted || !plain) Malformed(fmt::format("\"{}\" is not a label of letters, digits, _ and -", text));
  return text;
}

Action Spawn(const Line& line) {
  constexpr std::string_view kUsage = "spawn ID X Y [as LABEL] [left|right]";
  Count(line, 3, 6, kUsage);
  const std::optional<double> x = Number(line.Words[2].Text), y = Number(line.Words[3].Text);
  if (!x || !y) Malformed(fmt::format("it should read: {}", kUsage));
  std::optional<std::string> label;
  bool facingRight = true;
  // The optional words come in a fixed order. In `spawn crate 1 2 as bob left`, `as` at index 4
  // also consumes `bob`, and `left` at 6 is accepted because it is the last word. A second `as`,
  // an `as` with nothing after it, or a direction before the label ends in the usage message.
  // Without a direction the entity faces right.
  for (size_t index = 4; index < line.Words.size(); ++index) {
    const std::string& word = line.Words[index].Text;
    if (word == "as" && index + 1 < line.Words.size() && !label) {
      label = LabelWord(line.Words[++index]);
    } else if ((word == "left" || word == "right") && index + 1 == line.Words.size()) {
      facingRight = word == "right";
    } else {
      Malformed(fmt::format("it should read: {}", kUsage));
    }
  }
  const Vec2 at(static_cast<float>(*x), static_cast<float>(*y));
  return [id = line.Words[1].Text, at, facingRight, label](Player& player) {
    Spawn(player, id, at, facingRight, label);
    player.RunFrames(1);
  };
}

// `unless gone` at `from` passes over a thing that ended by itself first: a grenade gone off, a person burnt away.
bool UnlessGone(const Line& line, size_t from) {
  // True only when these two words are exactly what remains of the line. The size is tested first,
  // so a shorter line gives false without indexing past its end.
  return line.Words.size() == from + 2 && line.Words[from].Text == "unless" && line.Words[from + 1].Text == "gone";
}

Action Remove(const Line& line) {
  constexpr std::string_view kUsage = "remove LABEL [unless gone]";
  Count(line, 1, 3, kUsage);
  const bool unlessGone = UnlessGone(line, 2);
  // `remove bob` has two words and passes. `remove bob unless` has three, so UnlessGone is false
  // and the line is refused rather than read as a plain remove.
  if (line.Words.size() != 2 && !unlessGone) Malformed(fmt::format("it should read: {}", kUsage));
  return [label = LabelWord(line.Words[1]), unlessGone](Player& player) {
    Remove(player, label, unlessGone);
    player.RunFrames(1);
  };
}

// `NAME LABEL|all [on|off]`, a set-up shortcut done to one entity or to all (an empty label), and then a frame.
template <class Act>
Action ToEntities(const Line& line, std::string_view usage, bool switched, Act act) {
  // The count is exact: two arguments for a switch, one otherwise. When switched is false, the
  // Action passes on as false and act is expected to ignore it, as Kill's does.
  Count(line, switched ? 2 : 1, switched ? 2 : 1, usage);
  const bool on = switched && line.Words[2].Text == "on";
  if (switched && !on && line.Words[2].Text != "off") Malformed(fmt::format("it should read: {}", usage));
  // An empty string can stand for everything because LabelWord refuses an empty label. It also
  // means that an entity labelled `all` cannot be picked out alone here.
  const std::string label = line.Words[1].Text == "all" ? "" : LabelWord(line.Words[1]);
  return [label, on, act](Player& player) {
    act(player, label, on);
    player.RunFrames(1);
  };
}

Action Ai(const Line& line) { return ToEntities(line, "ai LABEL|all on|off", true, SwitchAi); }

Action Walk(const Line& line) { return ToEntities(line, "walk LABEL|all on|off", true, SetWalking); }

Action Kill(const Line& line) {
  return ToEntities(line, "kill LABEL|all", false,
                    [](Player& player, const std::string& label, bool) { playtest::Kill(player, label); });
}

// Labels are kept as `spawn` keeps them, so the entity can be pointed at and read afterwards.
Action Place(const Line& line) {
  constexpr std::string_view kUsage = "place ID POINT [as LABEL] [unless gone]";
  Count(line, 2, 6, kUsage);
  std::optional<std::string> label;
  // The label moves what follows it by two words: `unless gone` starts at index 5 in `place crate
  // @bob as tom unless gone` and at index 3 without `as tom`. The size check below uses the same
  // two numbers, so stray words at the end are refused.
  const bool labelled = line.Words.size() >= 5 && line.Words[3].Text == "as";
  if (labelled) label = LabelWord(line.Words[4]);
  const bool unlessGone = UnlessGone(line, labelled ? 5 : 3);
  if (line.Words.size() != (labelled ? 5u : 3u) && !unlessGone) Malformed(fmt::format("it should read: {}", kUsage));
  // A drop on `@LABEL` whose thing is gone is passed over as well.
  const std::string& at = line.Words[2].Text;
  // `@bob/Head` gives `bob`. With no slash, find gives npos, and npos - 1 is still a count far
  // past the end, so substr takes all that follows the `@`. Other kinds of point leave this empty.
  const std::string onto = at.starts_with('@') ? at.substr(1, at.find('/') - 1) : "";
  return [id = line.Words[1].Text, point = Point(line, 2), label, unlessGone, onto](Player& player) {
    if (unlessGone && !onto.empty()) {
      // Passed over only when the label is known and its Ref is empty, which means the thing
      // existed and has ended. A label that was never given goes on to the point lookup instead of
      // being skipped.
      const auto found = player.Labels.find(onto);
      if (found != player.Labels.end() && !found->second) return;
    }
    // The point is worked out just before the drag. With `unless gone` the result may be an empty
    // Ref, and it is stored under the label all the same, so later lines see a thing that has
    // ended rather than an unknown label.
    const engine::Ref<world::IRepositoryEntity> made = PlaceByFinger(player, id, point(player), unlessGone);
    if (label) player.Labels[*label] = made;
  };
}

Action Act(const Line& line) {
  constexpr std::string_view kUsage = "act LABEL ACTION [unless gone]";
  Count(line, 2, 4, kUsage);
  const bool unlessGone = UnlessGone(line, 3);
  if (line.Words.size() != 3 && !unlessGone) Malformed(fmt::format("it should read: {}", kUsage));
  return [label = LabelWord(line.Words[1]), action = line.Words[2].Text, unlessGone](Player& player) {
    // Two cases are kept apart: no entry means the script never gave this label, which fails even
    // with `unless gone`, while an entry with an empty Ref means the entity has been destroyed,
    // which `unless gone` forgives.
    const auto found = player.Labels.find(label);
    if (found == player.Labels.end()) throw Failure{fmt::format("an entity labelled {}", label), "no such label"};
    if (!found->second && unlessGone) return;
    if (!found->second) throw Failure{fmt::format("the entity labelled {}", label), "it has been destroyed"};
    // The Ref is tested again after a failure, because the taps and the menu let the game go on
    // and the entity may end meanwhile. The failure is dropped only if `unless gone` was given and
    // the entity has really gone; an entity that still lives but lacks the button is reported.
    try {
      ActByFinger(player, *found->second, action);
    } catch (const Failure&) {
      // It may end while the finger is on its way, too.
      if (!unlessGone || found->second) throw;
    }
    player.RunFrames(1);
  };
}

Action Scene(const Line& line) {
  Count(line, 1, 1, "scene NAME");
  return [name = line.Words[1].Text](Player& player) {
    engine::World& world = player.App().World();
    // Checked first, so a wrong name fails at once instead of after the full wait for a load.
    if (!world.HasScene(name)) throw Failure{fmt::format("a scene named \"{}\"", name), "none"};
    // Through the game's scene loader, so the scene being left hears of it as it would from a button.
    const engine::Ref<engine::Scope> scope = SceneScope();
    // The loader is looked up when the line runs, in the scope of the scene now open. Where there
    // is no scope, or it holds no loader, the world is asked directly.
    if (const engine::Ref<frame::ISceneLoaderService> loader =
            scope ? scope->Find<frame::ISceneLoaderService>() : engine::Ref<frame::ISceneLoaderService>()) {
      loader->LoadScene(name);
    } else {
      world.LoadScene(name);
    }
    // The world names a scene without its folder.
    const std::string loaded = name.starts_with("Scenes/") ? name.substr(7) : name;
    // Both conditions are needed: when the scene already open is loaded again its name matches
    // from the start, so only the pending flag shows that the load is over. `scene Scenes/Menu`
    // waits for the name `Menu`.
    const bool started =
        player.Run(kLongestLoad, false, [&] { return !world.IsLoadPending() && world.SceneName() == loaded; });
    if (!started) throw Failure{fmt::format("scene \"{}\" started", loaded), Json(world.SceneName()).dump()};
  };
}

Action Veteran(const Line& line) {
  Count(line, 0, 0, "veteran");
  return [](Player& player) { player.MakeVeteran(); };
}

// The spelling decides the stored type: `5` is an int, `5.0` and `1e3` are floats, and `"5"` in
// quotes or any other word is text. A whole number outside the 32-bit range, such as 3000000000,
// becomes a float. The type matters to code that reads a key back as one particular type.
Action Pref(const Line& line) {
  Count(line, 2, 2, "pref KEY VALUE");
  const Word& word = line.Words[2];
  engine::PreferenceValue value = word.Text;
  const std::optional<double> number = word.Quoted ? std::nullopt : Number(word.Text);
  const bool whole = number && word.Text.find_first_of(".eE") == std::string::npos;
  if (whole && *number >= INT32_MIN && *number <= INT32_MAX) {
    value = static_cast<int>(*number);
  } else if (number) {
    value = static_cast<float>(*number);
  }
  return [key = line.Words[1].Text, value](Player& player) { player.SetPreference(key, value); };
}

// `@FILE` is read while the line is read, so a missing file is a ScriptError and later changes to
// the file do not show. Quoting the word keeps a leading `@` as plain text.
Action Clipboard(const Line& line, const std::filesystem::path& scriptFolder) {
  Count(line, 1, 1, "clipboard TEXT or clipboard @FILE");
  const Word& word = line.Words[1];
  std::string text = word.Text;
  if (!word.Quoted && text.starts_with('@')) {
    // Relative names start from the script's folder; an absolute path replaces it, as the path
    // operator does by definition.
    const std::filesystem::path file = scriptFolder / text.substr(1);
    const std::optional<std::string> contents = engine::ReadWholeFile(file);
    if (!contents) Malformed(fmt::format("there is no file {} to read", file.string()));
    text = *contents;
  }
  return [text](Player& player) {
    player.App().Window().SetClipboard(text);
    player.RunFrames(1);
  };
}

Action Clock(const Line& line) {
  Count(line, 1, 1, "clock +SECONDS or clock 2030-01-31T10:00");
  const std::string& text = line.Words[1].Text;
  if (text.starts_with('+')) {
    const std::optional<double> seconds = Number(std::string_view(text).substr(1));
    if (!seconds) Malformed(fmt::format("\"{}\" is not a number of seconds", text));
    // The cast turns a fractional number of seconds into whole ticks of the system clock, dropping
    // anything finer. The span is added to the player's calendar when the line runs, so several
    // such lines add up.
    const auto span =
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(*seconds));
    return [span](Player& player) { player.SetCalendar(player.Calendar() + span); };
  }
  std::tm parts{};
  int second = 0;
  char rest = 0;
  // Five values are a date with hours and minutes, six add the seconds. The final %c is there to
  // catch text after the seconds: it makes the count seven, which is refused.
  const int read = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                               &parts.tm_hour, &parts.tm_min, &second, &rest);
  if (read != 5 && read != 6) Malformed(fmt::format("\"{}\" is not a date such as 2030-01-31T10:00", text));
  // std::tm counts years from 1900 and months from 0, so 2030-01 becomes 130 and 0. A tm_isdst of
  // -1 leaves it to mktime to decide whether daylight saving applies on that date.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  parts.tm_sec = second;
  parts.tm_isdst = -1;
  // The calendar is the player's own, so the date is local time.
  const std::time_t time = std::mktime(&parts);
  if (time == -1) Malformed(fmt::format("\"{}\" is not a date the calendar can hold", text));
  return [date = std::chrono::system_clock::from_time_t(time)](Player& player) { player.SetCalendar(date); };
}

Action Adverts(const Line& line) {
  Count(line, 1, 1, "adverts instant|card|none|fail");
  constexpr std::pair<std::string_view, frame::AdAnswer> kAnswers[] = {{"instant", frame::AdAnswer::Instant},
                                                                       {"card", frame::AdAnswer::Card},
                                                                       {"none", frame::AdAnswer::None},
                                                                       {"fail", frame::AdAnswer::Fail}};
  for (const auto& [name, answer] : kAnswers) {
    if (line.Words[1].Text == name) return [answer](Player& player) { player.SetAdverts(answer); };
  }
  Malformed("it should read: adverts instant|card|none|fail");
}

Action Focus(const Line& line) {
  Count(line, 1, 1, "focus on|off");
  const std::string& state = line.Words[1].Text;
  if (state != "on" && state != "off") Malformed("it should read: focus on|off");
  return [focused = state == "on"](Player& player) {
    player.App().Events().FocusChanged(focused);
    player.RunFrames(1);
  };
}

Action Relaunch(const Line& line) {
  Count(line, 0, 0, "relaunch");
  // Shutdown has to come before Boot, both on the same Player. The Actions ask for player.App() as
  // they run and keep no reference to it between lines, so the ones after this reach the newly
  // booted game.
  return [](Player& player) {
    player.Shutdown();
    player.Boot();
  };
}

Action Monkey(const Line& line) {
  Count(line, 1, 1, "monkey S");
  return [seconds = Seconds(line, 1)](Player& player) { PlayMonkey(player, seconds); };
}

Action State(const Line& line) {
  Count(line, 0, 1, "state [PATH]");
  const std::string path = line.Words.size() > 1 ? line.Words[1].Text : "";
  if (!path.empty()) CheckPath(path);
  // Prints the state as one line of JSON on standard output. Without a PATH the empty path skips
  // CheckPath and goes to ReadState as it is.
  return [path](Player& player) { fmt::print("{}\n", ReadState(player, path).dump()); };
}

Action Expect(const Line& line) {
  // The high upper limit leaves room for a JSON value written with spaces. The test is made once,
  // against the state as it stands; no frame is run first.
  Count(line, 3, 1000, "expect PATH OP VALUE");
  return [test = Test(line, 1)](Player& player) {
    if (auto failure = test(player)) throw *failure;
  };
}

Action Until(const Line& line) {
  Count(line, 4, 1000, "until S PATH OP VALUE");
  return [seconds = Seconds(line, 1), test = Test(line, 2)](Player& player) {
    std::optional<Failure> failure;
    // The condition stores the latest result and is true once there is no failure. If the time
    // runs out, failure still holds the last mismatch, so the message shows the final value found
    // plus the time waited. This relies on Run testing the condition at least once before it gives
    // up.
    if (!player.Run(seconds, false, [&] { return !(failure = test(player)); })) {
      failure->Found += fmt::format(" after {} s", seconds);
      throw *failure;
    }
  };
}

Action Allow(const Line& line) {
  Count(line, 1, 1, "allow TEXT");
  return [text = line.Words[1].Text](Player& player) { player.Allow(text); };
}

// Gives 0 for an empty list, so a measurement of no frames does not divide by zero.
double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (const double value : values) sum += value;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

Action Measure(const Line& line) {
  Count(line, 1, 2, "measure S [draw]");
  if (line.Words.size() == 3 && line.Words[2].Text != "draw") Malformed("it should read: measure S [draw]");
  return [seconds = Seconds(line, 1), draw = line.Words.size() == 3](Player& player) {
    using Clock = std::chrono::steady_clock;
    const auto milliseconds = [](Clock::duration span) {
      return std::chrono::duration<double, std::milli>(span).count();
    };
    std::vector<double> simulated, onCore, drawn, physics;
    engine::PhysicsWorld::SolverLoad load;
    // Seconds become a whole number of fixed steps, rounded to the nearest, so the amount of work
    // does not depend on how fast the machine is. A very short time can round to no frames, and
    // the figures below allow for that.
    const int frames = static_cast<int>(std::lround(seconds / app::Application::kFrameSeconds));
    for (int i = 0; i < frames; ++i) {
      const auto start = Clock::now();
      const double startOnCore = ThreadMilliseconds();
      // Steps the game directly instead of through Player, so the timings cover Frame alone. The
      // thread's own reading is taken inside the wall-clock span, just around this call.
      player.App().Frame(app::Application::kFrameSeconds, false);
      onCore.push_back(ThreadMilliseconds() - startOnCore);
      const auto simulatedAt = Clock::now();
      if (draw) {
        player.App().Draw();
        player.App().Window().Present();
      }
      simulated.push_back(milliseconds(simulatedAt - start));
      // The physics world reports on its last frame only, so the figures have to be gathered after
      // each Frame. Seconds are turned into milliseconds to match the other timings.
      const engine::PhysicsWorld& world = engine::SystemOf<engine::PhysicsWorld>();
      physics.push_back(world.LastFrameStepSeconds() * 1000);
      const engine::PhysicsWorld::SolverLoad& frame = world.LastFrameLoad();
      load.Steps += frame.Steps;
      load.Manifolds += frame.Manifolds;
      load.Points += frame.Points;
      load.ContactRows += frame.ContactRows;
      load.FrictionRows += frame.FrictionRows;
      load.JointRows += frame.JointRows;
      // Counted from the end of the simulation, so it takes in Draw and Present but leaves out
      // Frame.
      if (draw) drawn.push_back(milliseconds(Clock::now() - simulatedAt));
    }
    // Sorted as a copy for the percentile and the maximum. With 200 frames the 99th percentile is
    // the value at index 198, the second largest; with 50 it is at index 49, the largest.
    std::vector<double> sorted = simulated;
    std::sort(sorted.begin(), sorted.end());
    const auto rounded = [](double value) { return std::round(value * 1000) / 1000; };
    Json timing = {
        {"frames", frames},
        {"simMean", rounded(Mean(simulated))},
        {"simCpuMean", rounded(Mean(onCore))},
        {"simP99", sorted.empty() ? 0 : rounded(sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)])},
        {"simMax", sorted.empty() ? 0 : rounded(sorted.back())},
        {"physicsMean", rounded(Mean(physics))}};
    // What the solver had to solve, a solver step on average.
    const auto perStep = [&](int total) { return load.Steps ? rounded(double(total) / load.Steps) : 0; };
    timing["solverSteps"] = load.Steps;
    // Totals are divided by solver steps, not by frames: 250 manifolds over 100 steps read 2.5.
    // With no steps the figure is 0.
    timing["manifolds"] = perStep(load.Manifolds);
    timing["contactPoints"] = perStep(load.Points);
    timing["contactRows"] = perStep(load.ContactRows);
    timing["frictionRows"] = perStep(load.FrictionRows);
    timing["jointRows"] = perStep(load.JointRows);
    // Null rather than 0 when nothing was drawn, so a script can tell "not measured" from "cost
    // nothing".
    timing["drawMean"] = draw ? Json(rounded(Mean(drawn))) : Json();
    const engine::Renderer& renderer = engine::SystemOf<engine::Renderer>();
    // Taken once after the loop, so it describes the last frame drawn and is not an average like
    // the timings.
    timing["drawCalls"] = draw ? Json(renderer.LastScene().DrawCalls + renderer.CanvasDrawCalls()) : Json();
    player.SetTiming(std::move(timing));
  };
}

// The screen as it is drawn now; the window shows it afterwards, as it would on a frame of its own.
engine::Image Grab(Player& player) {
  // Draws without running a frame, so taking a picture does not move the game on. The screenshot
  // sits between Draw and Present and shows what was just drawn.
  app::Application& game = player.App();
  game.Draw();
  engine::Image screen = engine::SystemOf<engine::Renderer>().Screenshot(game.Window().Width(), game.Window().Height());
  game.Window().Present();
  return screen;
}

void SavePicture(const engine::Image& picture, const std::string& file) {
  if (!picture.SavePng(file))
    throw Failure{fmt::format("a picture written to {}", file), "the file could not be written"};
}

// Read by PictureFile and by the clipboard reader while lines are read, not when they play.
std::filesystem::path scriptFolder;

// Pictures go beside the script unless the path says otherwise, wherever the tool was started.
std::string PictureFile(const Line& line) { return (scriptFolder / line.Words[1].Text).string(); }

Action Shot(const Line& line) {
  Count(line, 1, 1, "shot FILE");
  return [file = PictureFile(line)](Player& player) { SavePicture(Grab(player), file); };
}

// Each picture shrunk by the number of columns, so that the sheet is about the size of the screen.
engine::Image ContactSheet(const std::vector<engine::Image>& pictures) {
  // Five pictures give three columns, the root of 5 rounded up, and (5 + 2) / 3 = 2 rows. For 1280
  // by 720 pictures a cell is 426 by 240 and the sheet 1278 by 480; the pixels left over by the
  // division are dropped. There must be at least one picture, which Film ensures by refusing a
  // count below 1.
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pictures.size()))));
  const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  const int width = pictures[0].Width / columns, height = pictures[0].Height / columns;
  engine::Image sheet(width * columns, height * rows);
  for (size_t index = 0; index < pictures.size(); ++index) {
    const engine::Image& picture = pictures[index];
    // Cells fill from left to right and then downwards: with three columns, index 4 lands in
    // column 1 of row 1.
    const int left = static_cast<int>(index) % columns * width, top = static_cast<int>(index) / columns * height;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The mean of the block of pixels that this one stands for.
        int sum[4] = {};
        for (int dy = 0; dy < columns; ++dy) {
          for (int dx = 0; dx < columns; ++dx) {
            // Cell sizes come from the first picture, so the clamp keeps the read inside a later
            // picture that is smaller, should the window have changed size in between.
            const uint8_t* pixel = picture.At(std::min(x * columns + dx, picture.Width - 1),
                                              std::min(y * columns + dy, picture.Height - 1));
            for (int channel = 0; channel < 4; ++channel) sum[channel] += pixel[channel];
          }
        }
        uint8_t* into = sheet.At(left + x, top + y);
        for (int channel = 0; channel < 4; ++channel)
          into[channel] = static_cast<uint8_t>(sum[channel] / (columns * columns));
      }
    }
  }
  return sheet;
}

Action Film(const Line& line) {
  Count(line, 3, 3, "film FILE S N");
  const std::optional<double> count = Number(line.Words[3].Text);
  if (!count || *count < 1 || *count > 100 || *count != std::floor(*count))
    Malformed("N should be a count of pictures from 1 to 100");
  return [file = PictureFile(line), seconds = Seconds(line, 2), count = static_cast<int>(*count)](Player& player) {
    // The first picture is taken now and the last once the time is up.
    const int frames = static_cast<int>(std::lround(seconds / app::Application::kFrameSeconds));
    std::vector<engine::Image> pictures;
    int run = 0;
    for (int index = 0; index < count; ++index) {
      // Picture times are spread evenly over the frames: 5 pictures over 100 frames are due at 0,
      // 25, 50, 75 and 100. Multiplying before dividing keeps rounding errors from building up. A
      // single picture is handled apart, as count - 1 would be a division by zero.
      const int due = count == 1 ? 0 : frames * index / (count - 1);
      // Only the frames since the last picture are run, since due counts from the start.
      player.RunFrames(due - run);
      run = due;
      pictures.push_back(Grab(player));
    }
    // Matters for a single picture, which is taken at frame 0: the rest of the time still passes,
    // so the line lasts as long as it says.
    player.RunFrames(frames - run);
    SavePicture(ContactSheet(pictures), file);
  };
}

engine::Key KeyOf(const Line& line) {
  const std::optional<engine::Key> key = engine::KeyNamed(line.Words[1].Text);
  if (!key || line.Words[1].Quoted)
    Malformed(fmt::format("\"{}\" is not a key: a to z, 0 to 9, space, left, right, up, down, escape, enter, shift",
                          line.Words[1].Text));
  return *key;
}

Action Key(const Line& line) {
  Count(line, 2, 2, "key NAME down|up");
  const std::string& state = line.Words[2].Text;
  if (state != "down" && state != "up") Malformed("it should read: key NAME down|up");
  // Sends one change and leaves the key that way, so `down` holds until a later line sends `up`.
  return [key = KeyOf(line), down = state == "down"](Player& player) {
    player.App().Events().KeyPressed(key, down);
    player.RunFrames(1);
  };
}

Action Press(const Line& line) {
  Count(line, 1, 2, "press NAME [S]");
  const std::optional<double> seconds = line.Words.size() > 2 ? std::optional(Seconds(line, 2)) : std::nullopt;
  return [key = KeyOf(line), seconds](Player& player) {
    player.App().Events().KeyPressed(key, true);
    // Without a time, or with 0, the key is held for one frame, so that the press and the release
    // come on different frames. The frame after the release lets the game run with the key up
    // before the next line.
    if (seconds && *seconds > 0) {
      player.Run(*seconds);
    } else {
      player.RunFrames(1);
    }
    player.App().Events().KeyPressed(key, false);
    player.RunFrames(1);
  };
}

// The stick's own finger, as playtest.md promises.
constexpr int kStickFinger = 9;

// The joystick that shows on screen, the one that joined last when there are several.
engine::Joystick& VisibleJoystick() {
  const engine::Rect screen{{0, 0}, engine::SystemOf<engine::Input>().ScreenSize()};
  const auto controls = engine::SystemOf<engine::VirtualControls>().Controls();
  for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
    const engine::Ref<engine::Joystick> stick = control->As<engine::Joystick>();
    // The cast gives nothing for a control of another kind. An inactive stick is passed over, so
    // one hidden behind the current screen is not chosen.
    if (!stick || !stick->IsActiveAndEnabled()) continue;
    const engine::Rect place = engine::PlacedRect(stick->Self());
    // Overlapping the screen in part is enough, but merely touching its edge is not: on a screen
    // 1280 wide, a stick whose left side is at 1280 does not show. A stick with no width or height
    // is left out as well.
    const bool shows = place.Size().x > 0 && place.Size().y > 0 && place.Max.x > screen.Min.x &&
                       place.Min.x < screen.Max.x && place.Max.y > screen.Min.y && place.Min.y < screen.Max.y;
    if (shows) return *stick;
  }
  throw Failure{"a visible joystick", "none on screen"};
}

Action Stick(const Line& line) {
  constexpr std::string_view kUsage = "stick X Y [S] or stick off";
  // Handled before Count, which would refuse a single argument. Lifting only a finger that is down
  // makes a repeated `stick off` do nothing.
  if (line.Words.size() == 2 && line.Words[1].Text == "off") {
    return [](Player& player) {
      if (player.IsDown(kStickFinger)) player.Up(kStickFinger);
    };
  }
  Count(line, 2, 3, kUsage);
  const std::optional<double> x = Number(line.Words[1].Text), y = Number(line.Words[2].Text);
  if (!x || !y || std::abs(*x) > 1 || std::abs(*y) > 1)
    Malformed(fmt::format("it should read: {}, with X and Y from -1 to 1", kUsage));
  const std::optional<double> seconds = line.Words.size() > 3 ? std::optional(Seconds(line, 3)) : std::nullopt;
  const Vec2 deflection(static_cast<float>(*x), static_cast<float>(*y));
  return [deflection, seconds](Player& player) {
    engine::Joystick& stick = VisibleJoystick();
    // The thumb lands on the centre and pulls; held already, it moves on from where it is.
    if (!player.IsDown(kStickFinger)) player.Down(kStickFinger, stick.PointFor({}));
    // Tested right after the press. The finger is lifted before the failure is thrown, so it does
    // not stay down on whatever took the touch.
    if (!stick.IsHeld()) {
      player.Up(kStickFinger);
      throw Failure{"the joystick held by finger 9", "it took no finger: something lies over its centre"};
    }
    player.Move(kStickFinger, stick.PointFor(deflection), 0);
    // `stick 1 0` returns here with the finger still down, so the stick stays pulled while later
    // lines run, until another `stick` line moves it or `stick off` lets go. `stick 1 0 2` holds
    // for two seconds and then lifts the finger.
    if (!seconds) return;
    player.Run(*seconds);
    player.Up(kStickFinger);
  };
}

// CommandOf hands out references into this table, which lives as long as the program. A new
// command needs a reader that does all its checking before it returns the Action. The clipboard
// entry is wrapped in a lambda because its reader also takes the folder, which is looked up at the
// time of the call.
constexpr Command kCommands[] = {
    {"wait", "wait S", false, Wait},
    {"down", "down F POINT", false, Down},
    {"move", "move F POINT S", false, Move},
    {"up", "up F", false, Up},
    {"tap", "tap POINT", false, Tap},
    {"doubletap", "doubletap POINT", false, DoubleTap},
    {"type", "type TEXT", false, Type},
    {"wheel", "wheel N [POINT]", false, Wheel},
    {"place", "place ID POINT [as LABEL] [unless gone]", false, Place},
    {"act", "act LABEL ACTION [unless gone]", false, Act},
    {"spawn", "spawn ID X Y [as LABEL] [left|right]", false, Spawn},
    {"ai", "ai LABEL|all on|off", false, Ai},
    {"walk", "walk LABEL|all on|off", false, Walk},
    {"kill", "kill LABEL|all", false, Kill},
    {"remove", "remove LABEL [unless gone]", false, Remove},
    {"scene", "scene NAME", false, Scene},
    {"veteran", "veteran", true, Veteran},
    {"pref", "pref KEY VALUE", true, Pref},
    {"clipboard", "clipboard TEXT", false, [](const Line& line) { return Clipboard(line, scriptFolder); }},
    {"clock", "clock +SECONDS", true, Clock},
    {"adverts", "adverts instant|card|none|fail", true, Adverts},
    {"focus", "focus on|off", false, Focus},
    {"relaunch", "relaunch", false, Relaunch},
    {"monkey", "monkey S", false, Monkey},
    {"state", "state [PATH]", false, State},
    {"expect", "expect PATH OP VALUE", false, Expect},
    {"until", "until S PATH OP VALUE", false, Until},
    {"allow", "allow TEXT", false, Allow},
    {"measure", "measure S [draw]", false, Measure},
    {"shot", "shot FILE", false, Shot},
    {"film", "film FILE S N", false, Film},
    {"key", "key NAME down|up", false, Key},
    {"press", "press NAME [S]", false, Press},
    {"stick", "stick X Y [S] or stick off", false, Stick},
};

}  // namespace

// Call this before reading any `clipboard @FILE`, `shot` or `film` line: their readers join the
// folder to the file name at once, so a later change does not reach Actions already made.
void SetScriptFolder(std::filesystem::path folder) { scriptFolder = std::move(folder); }

// The line must have at least one word. Names are compared exactly, so case counts. An entry
// without a reader is reported as not available yet, which keeps callers from calling a null Read.
const Command& CommandOf(const Line& line) {
  const std::string& name = line.Words[0].Text;
  for (const Command& command : kCommands) {
    if (command.Name != name) continue;
    if (!command.Read) throw ScriptError(fmt::format("\"{}\" is not available yet", command.Usage));
    return command;
  }
  throw ScriptError(fmt::format("there is no command \"{}\"", name));
}

}  // namespace playtest

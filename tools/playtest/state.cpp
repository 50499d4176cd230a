#include "state.h"

#include <fmt/core.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>

#include "app/application.h"
#include "catalogue.h"
#include "engine/audio/audio_system.h"
#include "engine/container/scope_root.h"
#include "engine/input/virtual_controls.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/lighting.h"
#include "engine/render/renderer.h"
#include "engine/render/scenery.h"
#include "engine/render/shape.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "entities.h"
#include "frame/services/analytics.h"
#include "frame/services/mode_report.h"
#include "frame/windows/windows_controller.h"
#include "player.h"
#include "sandbox/editor/editor_objects.h"
#include "script.h"

namespace playtest {
namespace {

Json Prefs(Player&) {
  Json prefs = Json::object();
  for (const auto& [key, value] : engine::Prefs().Values()) {
    std::visit([&](const auto& typed) { prefs[key] = typed; }, value);
  }
  return prefs;
}

Json Hash(Player&) { return fmt::format("{:016x}", engine::SystemOf<engine::PhysicsWorld>().StateHash()); }

Json Sounds(Player&) {
  const auto& played = engine::SystemOf<engine::AudioSystem>().Played();
  return Json(std::vector<std::string>(played.begin(), played.end()));
}

Json Analytics(Player& player) {
  const auto& sent = player.App().ProjectScope()->Get<frame::Analytics>().Sent();
  return Json(std::vector<std::string>(sent.begin(), sent.end()));
}

Json Effects(Player&) {
  const auto& shown = engine::SystemOf<engine::PlayedEffects>().Names();
  return Json(std::vector<std::string>(shown.begin(), shown.end()));
}

// Every axis and button that an on-screen control or the key table names, as the game reads them now: axes as
// numbers, buttons as whether they are held.
Json Controls(Player&) {
  const engine::VirtualControls& controls = engine::SystemOf<engine::VirtualControls>();
  std::set<std::string, std::less<>> axes, buttons;
  for (const engine::Ref<engine::IVirtualControl>& control : controls.Controls()) {
    const engine::ControlFeed feed = control->Feed();
    if (!feed.Horizontal.empty()) axes.insert({std::string(feed.Horizontal), std::string(feed.Vertical)});
    if (!feed.Button.empty()) buttons.emplace(feed.Button);
  }
  if (const engine::KeyBindings* keys = controls.Keys()) {
    for (const engine::KeyStick& stick : keys->Sticks) axes.insert({stick.Horizontal, stick.Vertical});
    for (const auto& [name, held] : keys->Buttons) buttons.insert(name);
  }
  Json read = Json::object();
  for (const std::string& axis : axes) read[axis] = std::round(static_cast<double>(controls.Axis(axis)) * 1e4) / 1e4;
  for (const std::string& button : buttons) read[button] = controls.Held(button);
  return read;
}

Json MemoryMb(Player&) {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return std::round(static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e5) / 10;
}

// The heap's bytes handed out and not yet freed, in every arena and in blocks of their own: unlike resident memory, it
// falls again when objects go, whatever pages the allocator keeps after a peak.
Json HeapMb(Player&) {
  const struct mallinfo2 heap = ::mallinfo2();
  return std::round(static_cast<double>(heap.uordblks + heap.hblkhd) / 1e5) / 10;
}

// To a hundredth of a pixel, which is plenty to read and to compare.
double Pixels(float value) { return std::round(static_cast<double>(value) * 100) / 100; }

Json Ui(Player&) {
  Json elements = Json::array();
  for (const engine::UiElement& element : engine::SystemOf<engine::Ui>().VisibleElements()) {
    Json item = {{"name", element.Name}, {"x", Pixels(element.X)}, {"y", Pixels(element.Y)}};
    if (!element.Text.empty()) item["text"] = element.Text;
    elements.push_back(std::move(item));
  }
  return elements;
}

// Where the main camera stands, and how far it is from the play plane z = 0; null without one.
Json Camera(Player&) {
  const engine::Camera* camera = engine::SystemOf<engine::Scenery>().MainCamera();
  if (!camera) return Json();
  const engine::Vec3 at = camera->Self().Position();
  const auto rounded = [](float value) { return std::round(static_cast<double>(value) * 1e4) / 1e4; };
  return {{"x", rounded(at.x)}, {"y", rounded(at.y)}, {"distance", rounded(std::abs(at.z))}};
}

// Draws the frame as a shot does and writes its HUD as the renderer keeps it, premultiplied and with its alpha, to a
// scratch folder of this run's own, named by the frame; the file's path, or null when it could not be written.
Json WriteHud(Player& player) {
  app::Application& game = player.App();
  game.Draw();
  const engine::Image hud = engine::SystemOf<engine::Renderer>().CanvasPicture();
  game.Window().Present();
  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path(error) / fmt::format("playtest-hud.{}", getpid());
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file = folder / fmt::format("hud.{}.png", engine::Time().Frame());
  return hud.SavePng(file) ? Json(file.string()) : Json();
}

// What the renderer would draw now, in full: the main camera's matrices and picture size, the scene's light, every
// shape instance with its material, and the frame's HUD as a picture. The bare drawing floor (bench/bare_draw.cpp)
// draws the same frame, so that the two pictures are the same picture. Camera-facing pieces (lines, trails,
// particles) are not listed.
Json Drawn(Player& player) {
  // First, so that the camera's picture size and projection are those of the frame drawn.
  const Json hud = WriteHud(player);
  const engine::Scenery& scenery = engine::SystemOf<engine::Scenery>();
  const engine::Camera* camera = scenery.MainCamera();
  if (!camera) return Json();
  const auto floats = [](const float* from, int count) { return std::vector<float>(from, from + count); };
  const auto matrix = [&](const engine::Mat4& m) { return floats(&m[0][0], 16); };
  const auto colour = [](engine::Color c) { return std::vector<float>{c.R, c.G, c.B, c.A}; };
  engine::ShapeList list;
  for (const engine::Shape* shape : scenery.Shapes.Items()) list.Add(shape->Instance());
  for (const engine::ShapeSource* source : scenery.Sources.Items()) source->CollectShapes(list);
  Json shapes = Json::array();
  for (const engine::ShapeInstance& shape : list.Items()) {
    shapes.push_back({{"kind", static_cast<int>(shape.Kind)},
                      {"transform", matrix(shape.Transform)},
                      {"size", floats(&shape.Size.x, 3)},
                      {"corner", shape.CornerRadius},
                      {"color", colour(shape.Look.Tint)},
                      {"emissive", shape.Look.Emissive},
                      {"gloss", shape.Look.Gloss},
                      {"shadow", shape.CastsShadow}});
  }
  const engine::LightingSettings light = scenery.Light() ? scenery.Light()->Settings() : engine::LightingSettings{};
  const engine::Vec3 eye = camera->Self().Position();
  const engine::Vec2 pixels = camera->ViewportSize();
  const Json lighting = {{"sunDirection", floats(&light.SunDirection.x, 3)},
                         {"sun", colour(light.Sun)},
                         {"sunIntensity", light.SunIntensity},
                         {"sky", colour(light.Sky)},
                         {"ground", colour(light.Ground)},
                         {"ambientIntensity", light.AmbientIntensity},
                         {"haze", colour(light.Haze)},
                         {"hazeStart", light.HazeStart},
                         {"hazeEnd", light.HazeEnd},
                         {"shadowDistance", light.ShadowDistance},
                         {"shadowStrength", light.ShadowStrength}};
  return {{"view", matrix(camera->View())},
          {"projection", matrix(camera->Projection())},
          {"eye", floats(&eye.x, 3)},
          {"fieldOfView", camera->FieldOfView()},
          {"near", camera->Near()},
          {"far", camera->Far()},
          {"pixels", floats(&pixels.x, 2)},
          {"horizon", colour(camera->Horizon())},
          {"zenith", colour(camera->Zenith())},
          {"light", lighting},
          {"shapes", shapes},
          {"hud", hud}};
}

// Every restylable bone of the editor's mannequins: its name, its part and the key of the dress it wears, empty for
// the rig's own.
Json Editor(Player&) {
  Json parts = Json::array();
  for (engine::SceneObject* root : engine::World::Current().Graph().Roots()) {
    for (const auto& part : root->GetAllInChildren<sandbox::InEditorCharacterPart>()) {
      parts.push_back({{"bone", part->Self().Name()},
                       {"part", std::string(engine::EnumName(part->PartType))},
                       {"dress", part->Dress()}});
    }
  }
  return parts;
}

// The scene's open windows, bottom first; the project's own scope has none.
Json Windows(Player&) {
  Json names = Json::array();
  const engine::Ref<engine::Scope> scope = SceneScope();
  const engine::Ref<frame::IWindowsController> controller = scope ? scope->Find<frame::IWindowsController>() : nullptr;
  if (!controller) return names;
  for (const engine::Ref<frame::IWindow>& window : controller->Windows()) names.push_back(window->Name());
  return names;
}

// A mode scene's report of itself; null in any other scene.
const frame::IModeReport* ModeReport() {
  const engine::Ref<engine::Scope> scope = SceneScope();
  return scope ? scope->Find<frame::IModeReport>().Get() : nullptr;
}

double Rounded(double value) { return std::round(value * 1e4) / 1e4; }

Json Hero(Player&) {
  const frame::IModeReport* report = ModeReport();
  if (!report) return Json();
  const frame::HeroReport hero = report->Hero();
  if (!hero.Exists) return {{"exists", false}};
  return {{"exists", true},
          {"x", Rounded(hero.Position.x)},
          {"y", Rounded(hero.Position.y)},
          {"z", Rounded(hero.Position.z)},
          {"yaw", Rounded(hero.Yaw)},
          {"health", Rounded(hero.Health)},
          {"maxHealth", Rounded(hero.MaxHealth)},
          {"dead", hero.Dead},
          {"state", hero.State},
          {"invulnerable", hero.Invulnerable}};
}

Json Mode(Player&) {
  const frame::IModeReport* report = ModeReport();
  if (!report) return Json();
  const frame::ModeReport mode = report->Mode();
  Json state = {{"name", mode.Name},     {"event", mode.Event}, {"stage", mode.Stage}, {"level", mode.Level},
                {"paused", mode.Paused}, {"won", mode.Won},     {"lost", mode.Lost}};
  for (const auto& [name, value] : mode.Figures) state[name] = Rounded(value);
  return state;
}

// Keys whose part of the game is still to come have no reader yet; give each one when its part is in.
// The names of the scene's top-level objects, in order: whatever lies loose in the yard shows here.
Json Roots(Player&) {
  Json names = Json::array();
  for (const engine::SceneObject* root : engine::World::Current().Graph().Roots()) {
    if (root && !root->IsDoomed()) names.push_back(root->Name());
  }
  return names;
}

constexpr StateKey kKeys[] = {
    {"scene", [](Player&) -> Json { return engine::World::Current().SceneName(); }},
    {"time", [](Player&) -> Json { return engine::Time().Now(); }},
    {"timeScale", [](Player&) -> Json { return engine::Time().Scale(); }},
    {"windows", Windows},
    {"catalogue", [](Player&) { return Catalogue(); }},
    {"entities", Entities},
    {"ui", Ui},
    {"camera", Camera},
    {"drawn", Drawn},
    {"prefs", Prefs},
    {"clipboard", [](Player& player) -> Json { return player.App().Window().Clipboard(); }},
    {"analytics", Analytics},
    {"sounds", Sounds},
    {"effects", Effects},
    {"controls", Controls},
    {"errors", [](Player& player) -> Json { return player.ErrorCount(); }},
    {"hash", Hash},
    {"objects", [](Player&) -> Json { return engine::World::Current().Graph().ObjectCount(); }},
    {"roots", Roots},
    {"memoryMb", MemoryMb},
    {"heapMb", HeapMb},
    {"timing", [](Player& player) -> Json { return player.Timing(); }},
    {"lastFrame", [](Player& player) -> Json { return player.LastFrame(); }},
    {"editor", Editor},
    // A mode scene's hero and run.
    {"hero", Hero},
    {"mode", Mode},
};

const StateKey* Find(std::string_view name) {
  const auto found =
      std::find_if(std::begin(kKeys), std::end(kKeys), [&](const StateKey& key) { return key.Name == name; });
  return found == std::end(kKeys) ? nullptr : found;
}

std::string_view Head(std::string_view path) { return path.substr(0, path.find('.')); }

Json Step(const Json& at, std::string_view part) {
  if (part == "length" && (at.is_array() || at.is_object())) return at.size();
  if (part == "length" && at.is_string()) return at.get<std::string>().size();
  if (at.is_object()) return at.contains(part) ? at[std::string(part)] : Json();
  if (at.is_array() && !part.empty() && std::all_of(part.begin(), part.end(), ::isdigit)) {
    const size_t index = std::stoul(std::string(part));
    return index < at.size() ? at[index] : Json();
  }
  // A list of named things, such as the ui's elements, is also read by name: the last of that name, the topmost.
  if (at.is_array()) {
    for (auto item = at.rbegin(); item != at.rend(); ++item)
      if (item->is_object() && item->value("name", Json()) == part) return *item;
  }
  return Json();
}

bool Near(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)}); }

}  // namespace

std::span<const StateKey> StateKeys() { return kKeys; }

void CheckPath(std::string_view path) {
  const std::string_view head = Head(path);
  if (head.starts_with('@')) {
    if (head.size() == 1) throw ScriptError("@ needs a label, such as @bob.health");
    return;
  }
  const StateKey* key = Find(head);
  if (!key) throw ScriptError(fmt::format("the state has no key \"{}\"", head));
  if (!key->Read) throw ScriptError(fmt::format("the state key \"{}\" is not available yet", head));
}

Json ReadState(Player& player, std::string_view path) {
  if (path.empty()) {
    Json state = Json::object();
    for (const StateKey& key : kKeys) {
      if (key.Read) state[std::string(key.Name)] = key.Read(player);
    }
    return state;
  }
  CheckPath(path);
  const std::string_view head = Head(path);
  Json at = head.starts_with('@') ? Labelled(player, std::string(head.substr(1))) : Find(head)->Read(player);
  for (size_t start = path.find('.'); start != std::string_view::npos && !at.is_null();) {
    const size_t end = path.find('.', start + 1);
    at = Step(at, path.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
    start = end;
  }
  return at;
}

Op ReadOp(std::string_view text) {
  constexpr std::pair<std::string_view, Op> kOps[] = {
      {"==", Op::Equal},  {"!=", Op::NotEqual},       {"<", Op::Less},  {"<=", Op::LessOrEqual},
      {">", Op::Greater}, {">=", Op::GreaterOrEqual}, {"has", Op::Has}, {"lacks", Op::Lacks}};
  for (const auto& [name, op] : kOps) {
    if (text == name) return op;
  }
  throw ScriptError(fmt::format("\"{}\" is not one of == != < <= > >= has lacks", text));
}

bool Holds(const Json& found, Op op, const Json& value) {
  const bool numbers = found.is_number() && value.is_number();
  const auto equal = [&] { return numbers ? Near(found.get<double>(), value.get<double>()) : found == value; };
  const auto has = [&] {
    if (found.is_array())
      // A list of named things, such as the ui's elements, has each of their names; a list of records has
      // every record whose members include those of the value, such as {"id": "crate", "unlocked": true}.
      return std::any_of(found.begin(), found.end(), [&](const Json& item) {
        if (item == value) return true;
        if (!item.is_object()) return false;
        if (value.is_string()) return item.value("name", Json()) == value;
        return value.is_object() && !value.empty() &&
               std::all_of(value.items().begin(), value.items().end(), [&](const auto& member) {
                 return item.contains(member.key()) && item[member.key()] == member.value();
               });
      });
    if (found.is_object()) return value.is_string() && found.contains(value.get<std::string>());
    if (found.is_string())
      return value.is_string() && found.get<std::string>().find(value.get<std::string>()) != std::string::npos;
    return false;
  };
  const bool ordered = numbers || (found.is_string() && value.is_string());
  switch (op) {
    case Op::Equal:
      return equal();
    case Op::NotEqual:
      return !equal();
    case Op::Less:
      return ordered && !equal() && found < value;
    case Op::LessOrEqual:
      return ordered && (equal() || found < value);
    case Op::Greater:
      return ordered && !equal() && found > value;
    case Op::GreaterOrEqual:
      return ordered && (equal() || found > value);
    case Op::Has:
      return has();
    case Op::Lacks:
      return !found.is_null() && !has();
  }
  return false;
}

}  // namespace playtest

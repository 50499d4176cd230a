#include "app/application.h"

#include <chrono>
#include <thread>

#include "app/cheat_panel.h"
#include "engine/container/scope_root.h"
#include "engine/content/content.h"
#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/virtual_controls.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "frame/adverts/ad_mediator.h"
#include "frame/services/time_services.h"
#include "frame/settings/graphic_settings.h"

namespace app {
namespace {

using namespace engine;

// What the game opens with, as content says.
class Startup : public DataAsset {
 public:
  void Describe(Fields& fields) override {
    fields.Required("scene", Scene);
    fields("fallback", Fallback);
    fields("project", Project);
    fields("keys", Keys);
  }

  std::string Scene;
  // Where the game goes when a scene it is sent to breaks a rule of the content.
  std::string Fallback;
  // The scope of the whole run, made before the first scene.
  Template Project;
  // The keys that play the on-screen stick and buttons, in every scene.
  Asset<KeyBindings> Keys;
};
REGISTER_TYPE(Startup);

std::vector<std::filesystem::path> ContentFolders(const LaunchOptions& options) {
  std::vector folders{Content::ShippedFolder()};
  folders.insert(folders.end(), options.ExtraContent.begin(), options.ExtraContent.end());
  return folders;
}

}  // namespace

Application::Application(LaunchOptions options) : _options(std::move(options)) {
  _window = std::make_unique<engine::Window>(_options.Window);
  _world = std::make_unique<engine::World>(std::make_unique<Content>(ContentFolders(_options)), _options.Seed);
  if (_options.Calendar) _world->Time().SetCalendar(*_options.Calendar);
  _world->System<AudioSystem>().UseBackend(_options.Audio);
  Prefs().Open(DataFolder(_options.DataFolder), _world->Time().Calendar());
  auto& input = _world->System<Input>();
  input.AttachWindow(_window.get());
  input.Resized(_window->Width(), _window->Height());
  LogInfo("the game lays out for {}x{} pixels", _window->Width(), _window->Height());
  const Asset<Startup> startup = LoadAsset<Startup>("app/startup");
  _world->System<VirtualControls>().SetKeys(startup->Keys);
  if (startup->Project) _project = startup->Project.Instantiate();
  const std::string& scene = startup->Scene;
  _world->SetFallbackScene(startup->Fallback);
  if (!_world->LoadScene(scene)) throw ContentError(fmt::format("app/startup.json: there is no scene \"{}\"", scene));
  // The first frame lasts nothing, so that the scene is in place before anything moves.
  Frame(0, false);
  // Where an advert would play, the player sees the stand-in's card for its full length. Nothing is asked of it
  // before the first frame's loads are answered, on the next.
  if (const Ref<Scope> project = ProjectScope()) project->Get<frame::AdMediator>().SetAnswer(frame::AdAnswer::Card);
}

Ref<Scope> Application::ProjectScope() const {
  const Ref<ScopeRoot> root = _project ? _project->Get<ScopeRoot>() : nullptr;
  return root ? root->Container() : nullptr;
}

Application::~Application() {
  // Saved before the scene goes, in case tearing it down goes wrong.
  Prefs().Save();
  // The world's systems hold the textures and GL objects, which must go before the window's context.
  _world.reset();
  _window.reset();
}

int Application::Run() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto next = last;
  while (!_wantsToQuit) {
    // The cheat panel may raise the target from 30 frames a second to 60.
    const Ref<Scope> project = ProjectScope();
    const Ref<TargetFrameRate> target = project ? project->Find<TargetFrameRate>() : nullptr;
    const auto kFrame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<float>(1.0f / static_cast<float>(target ? target->Value : 30)));
    if (next == last) next = last + kFrame;
    const auto now = Clock::now();
    Frame(std::chrono::duration<float>(now - last).count(), true);
    last = now;
    std::this_thread::sleep_until(next);
    // After a stall the loop starts afresh rather than rushing to catch up.
    next = std::max(next + kFrame, Clock::now());
  }
  return 0;
}

void Application::Frame(float seconds, bool draw) {
  _window->PollEvents(*this);
  _world->Step(seconds);
  Prefs().SaveIfDue(_world->Time().Now(TimeBase::Real));
  if (!draw) return;
  Draw();
  _window->Present();
}

void Application::Draw() {
  auto& renderer = _world->System<Renderer>();
  // The renderer is made with the window's context, so the chosen level reaches it here rather than where it is set.
  const Ref<Scope> project = ProjectScope();
  const Ref<frame::IGraphicSettingsService> graphics =
      project ? project->Find<frame::IGraphicSettingsService>() : nullptr;
  const bool low = graphics && graphics->Quality() == frame::QualityLevel::Low;
  renderer.SetQuality(low ? Quality::Low : Quality::High);
  const int width = _window->Width(), height = _window->Height();
  // The HUD is painted first, so that the scene can leave out what its opaque panels hide.
  _world->System<Ui>().Draw(renderer.BeginCanvas(width, height));
  renderer.DrawSceneUnderCanvas();
  renderer.EndCanvas();
}

void Application::FocusChanged(bool focused) {
  if (const Ref<Scope> project = ProjectScope()) project->Get<frame::AppFocus>().Tell(focused);
  // A phone may stop the game for good once it is in the background.
  if (!focused) Prefs().Save();
  _world->System<Input>().FocusChanged(focused);
}

void Application::MouseButton(int button, bool down, Vec2 position) {
  _world->System<Input>().MouseButton(button, down, position);
}
void Application::MouseMoved(Vec2 position) { _world->System<Input>().MouseMoved(position); }
void Application::Wheel(float steps) { _world->System<Input>().Wheel(steps); }
void Application::Touch(int64_t id, TouchPhase phase, Vec2 position) {
  _world->System<Input>().Touch(id, phase, position);
}
void Application::TextTyped(std::string_view utf8) { _world->System<Input>().TextTyped(utf8); }
void Application::TextComposing(std::string_view utf8, int cursor) {
  _world->System<Input>().TextComposing(utf8, cursor);
}
void Application::KeyPressed(Key key, bool down) { _world->System<Input>().KeyPressed(key, down); }
void Application::Resized(int width, int height) { _world->System<Input>().Resized(width, height); }

}  // namespace app

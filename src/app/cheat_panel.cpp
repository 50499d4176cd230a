/*
 * Builds the cheat panel, opens it on a run of quick taps and carries out its buttons' cheats.
 * CheatInstaller puts TargetFrameRate, CheatSettings and CheatPanelController in one scope; the
 * controller's Initialize makes the panel and its CheatCommands, so it must run before the window
 * can open. Tick counts taps and calls OpenWindow, which shows either the code prompt or the
 * buttons, and ConfirmPassword leads from the first to the second. A click then goes through
 * CheatCommand::Execute into CheatSettings, which writes preferences, changes its own state or
 * calls services.
 */
#include "app/cheat_panel.h"

#include <sha2.h>

#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/preferences.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "frame/data/catalogue_data.h"
#include "frame/data/events_data.h"
#include "frame/events/event_element_controller.h"
#include "frame/services/progression.h"
#include "frame/settings/game_setting.h"
#include "frame/settings/graphic_settings.h"
#include "sandbox/inventory/inventory_controller.h"
#include "world/paint/paint_link.h"

namespace app {

REGISTER_TYPE(CheatPanelView);
REGISTER_TYPE(CheatInstaller);

namespace {

constexpr std::string_view kPasswordKey = "CHEAT_PASSWORD";

// The top fifth of the screen, between 45 and 65 hundredths of its width, ends excluded.
bool InTapRegion(engine::Vec2 point, engine::Vec2 screen) {
  return point.y > 0.8f * screen.y && point.x > 0.45f * screen.x && point.x < 0.65f * screen.x;
}

}  // namespace

void CheatPanelView::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(Window);
  REQUIRED_FIELD(PasswordPanel);
  REQUIRED_FIELD(CheatButtonsPanel);
  REQUIRED_FIELD(PasswordInput);
  REQUIRED_FIELD(PasswordConfirm);
  REQUIRED_FIELD(Close);
  REQUIRED_FIELD(ButtonRoot);
  REQUIRED_FIELD(OnColor);
  REQUIRED_FIELD(OffColor);
  REQUIRED_FIELD(OnTextColor);
  REQUIRED_FIELD(OffTextColor);
}

CheatCommand::CheatCommand(std::function<void(bool)> command, std::string description, SceneObject& button, bool toggle,
                           const CheatPanelView& view)
    : Command(std::move(command)),
      _background(button.Get<engine::ui::Image>()),
      _text(button.GetInChildren<engine::Text>()),
      _on(view.OnColor),
      _off(view.OffColor),
      _onText(view.OnTextColor),
      _offText(view.OffTextColor),
      _toggle(toggle) {
  // The handler captures this, so a command must keep its address for life; the controller
  // therefore holds each one through a unique_ptr, which growth of the list does not move.
  button.Get<engine::Button>()->Clicked().Subscribe(_clicks, [this] { Execute(); });
  if (_text) _text->SetValue(std::move(description));
  SetColor(_state);
}

void CheatCommand::Execute() {
  if (_toggle) _state = !_state;
  Command(_state);
  SetColor(_state);
}

void CheatCommand::SetColor(bool state) {
  if (_background) _background->SetTint(state ? _on : _off);
  if (_text) _text->SetTint(state ? _onText : _offText);
}

void CheatSettings::UnlockAll(bool on) {
  engine::Prefs().SetInt(frame::ProgressionService::KEY_COMPLETED_CHALLENGES_COUNT, on ? 5 : 0);
  for (const engine::Asset<frame::GroupData>& group : _groupData) {
    for (const auto& item : group->ObjectsDataSo) {
      if (!item->ObjectData().IsUnlocked) engine::Prefs().SetInt(item->ObjectData().UnlockKey, on ? 1 : 0);
    }
  }
  for (const frame::MiniGameEventInfo& event : _eventsData.EventInfos)
    engine::Prefs().SetInt(event.EventsDisplayName + std::string(frame::EventElementController::UNLOCKED_SUFFIX),
                           on ? 1 : 0);
  for (const auto& [name, controller] : _eventsService.EventElementControllers()) controller->ForceCheatsUnlock();
  engine::World::Current().LoadScene(engine::World::Current().SceneName());
}

// The state changes before the signal goes out, so a listener that calls IsGreen or IsSwapped from
// its handler gets the new value.
void CheatSettings::ChangeBloodColor(bool on) {
  _greenBlood = on;
  _bloodSwitched.Emit(on);
}

// Swaps are matched by address, not by their colours, so two assets with equal colours are still
// told apart.
bool CheatSettings::IsSwapped(const engine::ParticleColors& swap) const {
  return _greenBlood && std::ranges::any_of(_swapsMaterial, [&](const auto& mine) { return mine.get() == &swap; });
}

void CheatSettings::HideButtons(bool on) {
  engine::Guarded(this, [&] {
    _uiSettingsService.SetInvisibleButtons(on);
    CloseUi(on);
  });
}

void CheatSettings::CloseUi(bool on) {
  // The frame-rate label, where a scene keeps one, follows the setting.
  _uiSettingsService.SetCloseUi(on);
}

void CheatSettings::SetHighQuality(bool on) { _graphicSettings.SetHighQuality(on); }

// The proof is read before DeleteAll and written back after it; in the other order it would be
// lost. Only preferences are touched, so switches held in memory, such as green blood, stay as
// they are.
void CheatSettings::ClearPrefs(bool /*on*/) {
  const std::string proof = engine::Prefs().GetString(CheatPanelController::KEY_PASSWORD);
  engine::Prefs().DeleteAll();
  engine::Prefs().SetString(CheatPanelController::KEY_PASSWORD, proof);
}

CheatPanelController::CheatPanelController(engine::Template panel, engine::Template button,
                                           const frame::ISettingsManager& settings, CheatSettings& cheats)
    : PASSWORD(settings), _panelTemplate(std::move(panel)), _buttonTemplate(std::move(button)), _cheats(cheats) {}

// The panel must exist before the first RegisterButton, which hangs the button under ButtonRoot
// and takes its colours from the view.
void CheatPanelController::Initialize() {
  _cheatPanel = _panelTemplate.Instantiate<CheatPanelView>();
  _cheatPanel->Window->SetActive(false);
  _cheatPanel->PasswordConfirm->Clicked().Subscribe(*this, [this] { ConfirmPassword(); });
  _cheatPanel->Close->Clicked().Subscribe(*this, [this] { _cheatPanel->Window->SetActive(false); });
  // Capturing this local reference by reference binds to the CheatSettings it names, so the
  // commands stay valid after Initialize returns, as long as that object lives.
  CheatSettings& cheats = _cheats;
  RegisterButton([&cheats](bool on) { cheats.UnlockAll(on); }, "UnlockAll", "Unlock \n all", true);
  RegisterButton([&cheats](bool on) { cheats.ChangeBloodColor(on); }, "GreenBlood", "green \n blood", true);
  RegisterButton([&cheats](bool on) { cheats.HideButtons(on); }, "HideUi", "hide \n ui", true);
  RegisterButton([&cheats](bool on) { cheats.SetFPS(on); }, "Fps60", "fps 60", true);
  RegisterButton([&cheats](bool on) { cheats.SetHighQuality(on); }, "Hd", "hd", true);
  RegisterButton([](bool on) { CheatSettings::ClearPrefs(on); }, "ClearCache", "clear \n cache", false);
}

void CheatPanelController::RegisterButton(std::function<void(bool)> command, std::string objectName, std::string name,
                                          bool toggle) {
  const Ref<SceneObject> button = _buttonTemplate.Instantiate({.Parent = _cheatPanel->ButtonRoot});
  button->SetName(std::move(objectName));
  _cheatList.push_back(
      std::make_unique<CheatCommand>(std::move(command), std::move(name), *button, toggle, *_cheatPanel));
}

// The commands go first, so their click subscriptions end while the buttons still exist. The check
// covers a controller that was never initialized.
void CheatPanelController::Dispose() {
  _cheatList.clear();
  if (_cheatPanel) _cheatPanel->Self().Destroy();
}

void CheatPanelController::Tick() {
  const engine::Input& input = engine::SystemOf<engine::Input>();
  if (input.Fingers().empty()) return;
  const engine::Finger& first = input.Fingers().front();
  // Only the release of the first finger counts; a tap outside the region changes neither the
  // count nor the time.
  if (!first.WentUp || first.Cancelled || !InTapRegion(first.Position, input.ScreenSize())) return;
  const double now = engine::Time().Now(engine::TimeBase::Real);
  // Each tap is measured against the one before, not the first: ten taps 0.9 s apart open the
  // window after 8.1 s, while a gap of 1 s or more starts again at 1. An eleventh quick tap makes
  // 11 and opens nothing.
  if (now - _prevTapTimestemp < TAPS_DELTA) {
    if (++_tapCount == TAP_COUNT_LAUNCH) OpenWindow();
  } else {
    _tapCount = 1;
  }
  _prevTapTimestemp = now;
}

bool CheatPanelController::IsOpen() const { return _cheatPanel && _cheatPanel->Window->IsActiveSelf(); }

// The proof is checked at each opening against the current setting, so a changed code brings the
// prompt back. Exactly one of the two panels is shown.
void CheatPanelController::OpenWindow() {
  const bool proven = PASSWORD.IsProvenBy(engine::Prefs().GetString(KEY_PASSWORD));
  _cheatPanel->Window->SetActive(true);
  _cheatPanel->PasswordPanel->SetActive(!proven);
  _cheatPanel->CheatButtonsPanel->SetActive(proven);
}

void CheatPanelController::ConfirmPassword() {
  if (PASSWORD.Matches(_cheatPanel->PasswordInput->Value().Value())) {
    _cheatPanel->CheatButtonsPanel->SetActive(true);
    engine::Prefs().SetString(KEY_PASSWORD, PASSWORD.Digest());
  }
  _cheatPanel->PasswordInput->SetValue("");
  _cheatPanel->PasswordPanel->SetActive(false);
}

std::string CheatPanelController::Digest(std::string_view code) {
  // The buffer has room for 64 hex digits and the closing null that SHA256Data writes, which ends
  // the returned string.
  char hex[SHA256_DIGEST_STRING_LENGTH];
  SHA256Data(reinterpret_cast<const uint8_t*>(code.data()), code.size(), hex);
  return hex;
}

bool AccessCode::Matches(std::string_view entered) const {
  const std::string code = Read();
  // A missing setting reads as empty; without the first test an empty entry would equal it and
  // pass.
  return !code.empty() && entered == code;
}

bool AccessCode::IsProvenBy(std::string_view stored) const {
  const std::string code = Read();
  return !code.empty() && (stored == CheatPanelController::Digest(code) || stored == code);
}

std::string AccessCode::Digest() const { return CheatPanelController::Digest(Read()); }

// Only a missing setting turns into an empty code; any other exception passes through to the
// caller.
std::string AccessCode::Read() const {
  try {
    return _settings.GetValue<std::string>(frame::SettingsConsts::MAIN_SETTING, kPasswordKey,
                                           frame::GameSetting::ParameterType::String);
  } catch (const frame::SettingNotFound&) {
    return {};
  }
}

void CheatInstaller::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(_panel);
  REQUIRED_FIELD(_button);
  FIELD(_panels);
  FIELD(_groupData);
  FIELD(_swapsMaterial);
}

void CheatInstaller::Install(engine::ScopeBuilder& builder) {
  // A copy, so that the installer's own list stays as loaded. A group that appears in both sources
  // is kept twice, and UnlockAll then writes the same values again.
  std::vector<engine::Asset<frame::GroupData>> groups = _groupData;
  if (_panels) {
    for (const engine::Asset<frame::PanelData>& panel : _panels->Panels) {
      groups.insert(groups.end(), panel->GroupData.begin(), panel->GroupData.end());
    }
  }
  builder.Add<TargetFrameRate>();
  builder.Add<CheatSettings, world::IBloodColor>(std::move(groups), _swapsMaterial);
  // The sprays of every scene ask the cheats whether their swap is on.
  builder.OnBuilt(
      [](engine::Scope& scope) { engine::SystemOf<engine::ParticleSwaps>().SetSwitch(&scope.Get<CheatSettings>()); });
  builder.Add<CheatPanelController>(_panel, _button);
}

}  // namespace app

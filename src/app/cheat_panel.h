#pragma once

// The hidden cheat panel: ten quick taps near the top centre of the screen open it, and an access code guards it once
// on each device. The code is the setting "CHEAT_PASSWORD" of "MAIN_SETTING"; only its SHA-256 is ever stored, under
// "CheatPassword", and neither is ever logged.

#include <functional>
#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/container/scope_builder.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "world/paint/paint_link.h"

namespace engine {
class Button;
class Text;
class TextInput;
namespace ui {
class Image;
}
}  // namespace engine

namespace frame {
class GroupData;
class IGraphicSettingsService;
struct IMiniGameEventsData;
class ISettingsManager;
class IUiSettingsService;
class IEventsService;
}  // namespace frame

namespace sandbox {
class InventoryPanels;
}

namespace app {

using engine::Color;
using engine::Ref;
using engine::SceneObject;

class CheatPanelView final : public engine::Component {
 public:
  void Describe(engine::Fields& fields) override;

  Ref<SceneObject> Window;
  Ref<SceneObject> PasswordPanel;
  Ref<SceneObject> CheatButtonsPanel;
  Ref<engine::TextInput> PasswordInput;
  Ref<engine::Button> PasswordConfirm;
  Ref<engine::Button> Close;
  Ref<SceneObject> ButtonRoot;
  // A switch that is on, and one that is off.
  Color OnColor, OffColor, OnTextColor, OffTextColor;
};

// One button of the panel. A toggle flips its switch on each click and hands the cheat the new state; any other
// button always hands it false.
class CheatCommand {
 public:
  CheatCommand(std::function<void(bool)> command, std::string description, SceneObject& button, bool toggle,
               const CheatPanelView& view);

  void Execute();
  bool State() const { return _state; }

  std::function<void(bool)> Command;

 private:
  void SetColor(bool state);

  Ref<engine::ui::Image> _background;
  Ref<engine::Text> _text;
  Color _on, _off, _onText, _offText;
  bool _state = false;
  bool _toggle;
  engine::Lifetime _clicks;
};

// The frame-rate target that the game's loop keeps to: 30, or 60 with the cheat. One for the run, in the project's
// scope.
struct TargetFrameRate final : engine::Object {
  int Value = 30;
};

// What the panel's buttons do. It owns the run's switches: green blood is its state, which the painters of every
// scene and the sprays that name one of its swaps read from it, so that content stays as it was loaded.
class CheatSettings final : public engine::Object, public world::IBloodColor, public engine::IParticleSwapSwitch {
 public:
  CheatSettings(std::vector<engine::Asset<frame::GroupData>> groupData,
                std::vector<engine::Asset<engine::ParticleColors>> swapsMaterial,
                frame::IUiSettingsService& uiSettingsService, frame::IEventsService& eventsService,
                const frame::IMiniGameEventsData& eventsData, frame::IGraphicSettingsService& graphicSettings,
                TargetFrameRate& frameRate)
      : _groupData(std::move(groupData)),
        _swapsMaterial(std::move(swapsMaterial)),
        _uiSettingsService(uiSettingsService),
        _eventsService(eventsService),
        _eventsData(eventsData),
        _graphicSettings(graphicSettings),
        _frameRate(frameRate) {}

  // Writes the unlock of every item that is not free from the start, and of every event; switched off, the items
  // lock again but the events stay unlocked. Then the scene starts again.
  void UnlockAll(bool on);
  void ChangeBloodColor(bool on);
  void HideButtons(bool on);
  void CloseUi(bool on);
  void SetFPS(bool on) { SetFPS(on ? 60 : 30); }
  void SetFPS(int fps) { _frameRate.Value = fps; }
  void SetHighQuality(bool on);
  // Forgets every preference but the proof of the access code.
  static void ClearPrefs(bool on);

  bool IsGreen() const override { return _greenBlood; }
  const engine::Signal<bool>& Switched() const override { return _bloodSwitched; }
  // On for the swaps of `_swapsMaterial` while blood is green.
  bool IsSwapped(const engine::ParticleColors& swap) const override;

 private:
  std::vector<engine::Asset<frame::GroupData>> _groupData;
  // The sprays and streams that green blood recolours.
  std::vector<engine::Asset<engine::ParticleColors>> _swapsMaterial;
  frame::IUiSettingsService& _uiSettingsService;
  frame::IEventsService& _eventsService;
  const frame::IMiniGameEventsData& _eventsData;
  frame::IGraphicSettingsService& _graphicSettings;
  TargetFrameRate& _frameRate;
  bool _greenBlood = false;
  engine::Signal<bool> _bloodSwitched;
};

// The access code: the setting "CHEAT_PASSWORD" of "MAIN_SETTING", read each time it is needed. It has no text form,
// so nothing can log it; an empty or missing setting is proven by nothing.
class AccessCode {
 public:
  explicit AccessCode(const frame::ISettingsManager& settings) : _settings(settings) {}

  bool Matches(std::string_view entered) const;
  // The stored text proves the code when it is its digest, or the plain code of older builds.
  bool IsProvenBy(std::string_view stored) const;
  std::string Digest() const;

 private:
  std::string Read() const;

  const frame::ISettingsManager& _settings;
};

class CheatPanelController final : public engine::Service {
 public:
  static constexpr int TAP_COUNT_LAUNCH = 10;
  static constexpr float TAPS_DELTA = 1.0f;
  static constexpr const char* KEY_PASSWORD = "CheatPassword";
  const AccessCode PASSWORD;

  CheatPanelController(engine::Template panel, engine::Template button, const frame::ISettingsManager& settings,
                       CheatSettings& cheats);

  void Initialize() override;
  void Tick() override;
  void Dispose() override;

  void OpenWindow();
  void ConfirmPassword();
  bool IsOpen() const;
  const std::vector<std::unique_ptr<CheatCommand>>& Cheats() const { return _cheatList; }

  // The text stored under "CheatPassword" for a code: its SHA-256 in hex.
  static std::string Digest(std::string_view code);

 private:
  // `objectName` names the button's object; `name` is its label.
  void RegisterButton(std::function<void(bool)> command, std::string objectName, std::string name, bool toggle);

  engine::Template _panelTemplate, _buttonTemplate;
  CheatSettings& _cheats;
  int _tapCount = 0;
  double _prevTapTimestemp = 0;
  Ref<CheatPanelView> _cheatPanel;
  std::vector<std::unique_ptr<CheatCommand>> _cheatList;
};

// Puts the panel in the project's scope.
class CheatInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Template _panel, _button;
  // The unlock switch unlocks the items of every group of the inventory's tabs, and of these further groups.
  engine::Asset<sandbox::InventoryPanels> _panels;
  std::vector<engine::Asset<frame::GroupData>> _groupData;
  // The colours green blood gives the sprays.
  std::vector<engine::Asset<engine::ParticleColors>> _swapsMaterial;
};

}  // namespace app

#pragma once

// How the game looks rather than plays: the drawing preset chosen once a run, and the two switches every HUD obeys.

#include <vector>

#include "engine/container/scope.h"
#include "engine/content/asset.h"
#include "engine/reactive/signal.h"

namespace frame {

using namespace engine;

class ISettingsManager;

// The renderer's two levels, 0 and 3 as the settings count them.
enum class QualityLevel { Low = 0, High = 3 };

// One drawing preset, picked by the main setting's "GRAPHIC_QUALITY".
class GraphicSetting final : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  int SettingId = 0;
  QualityLevel Profile = QualityLevel::High;
};

class IGraphicSettingsService : public Interface {
 public:
  virtual const GraphicSetting& ActiveSetting() const = 0;
  // The level the renderer draws at: the chosen preset's, until the cheat panel's "hd" switch sets another.
  virtual QualityLevel Quality() const = 0;
  virtual void SetHighQuality(bool on) = 0;
};

class GraphicSettingsService final : public Service, public IGraphicSettingsService {
 public:
  GraphicSettingsService(std::vector<Asset<GraphicSetting>> graphicPresets, const ISettingsManager& settingsManager)
      : _graphicPresets(std::move(graphicPresets)), _settingsManager(settingsManager) {}

  // The preset whose id the main setting names, else the first. Throws when there are none.
  void Initialize() override;
  const GraphicSetting& ActiveSetting() const override { return *_activeSetting; }
  QualityLevel Quality() const override { return _quality; }
  void SetHighQuality(bool on) override { _quality = on ? QualityLevel::High : QualityLevel::Low; }

 private:
  std::vector<Asset<GraphicSetting>> _graphicPresets;
  const ISettingsManager& _settingsManager;
  Asset<GraphicSetting> _activeSetting;
  QualityLevel _quality = QualityLevel::High;
};

class IUiSettingsService : public Interface {
 public:
  virtual bool InvisibleButtons() const = 0;
  virtual void SetInvisibleButtons(bool value) = 0;
  virtual bool CloseUi() const = 0;
  virtual void SetCloseUi(bool value) = 0;
  // A HUD subscribes while shown; the replay applies the current value at once.
  virtual const Property<bool>& OnInvisibleButtons() const = 0;
  virtual const Property<bool>& OnCloseUi() const = 0;
};

class UiSettingsService final : public Service, public IUiSettingsService {
 public:
  bool InvisibleButtons() const override { return _invisibleButtons.Value(); }
  void SetInvisibleButtons(bool value) override { _invisibleButtons.Set(value); }
  bool CloseUi() const override { return _hideUi.Value(); }
  void SetCloseUi(bool value) override { _hideUi.Set(value); }
  const Property<bool>& OnInvisibleButtons() const override { return _invisibleButtons; }
  const Property<bool>& OnCloseUi() const override { return _hideUi; }
  void Dispose() override {
    _invisibleButtons.Dispose();
    _hideUi.Dispose();
  }

 private:
  Property<bool> _invisibleButtons{false};
  Property<bool> _hideUi{false};
};

}  // namespace frame

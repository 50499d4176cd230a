#pragma once

// The sandbox's speed panel and its advert window with the interstitial every so many real seconds, on a canvas of
// their own over the HUD's. The HUD's window lists the speed panel; the scene's window controller is the HUD's.

#include "engine/container/scope_builder.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"

namespace app {

// How often the sandbox shows an interstitial.
class SandboxAdvData final : public engine::DataAsset {
 public:
  void Describe(engine::Fields& fields) override;

  // Real seconds.
  float Interval = 100;
};

class SpeedAndAdvertInstaller final : public engine::Installer {
 public:
  void Describe(engine::Fields& fields) override;
  void Install(engine::ScopeBuilder& builder) override;

 private:
  engine::Template _canvas, _timeScaleView, _advView;
  engine::Asset<SandboxAdvData> _advData;
};

}  // namespace app

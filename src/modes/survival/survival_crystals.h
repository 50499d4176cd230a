#pragma once

// The crystals the hero has gathered toward its next upgrade, and the counter that shows them against the target
// ("7/20"). The target is 10 at an event's first panel, 20 at its second and 30 from then on, also in later runs:
// each upgrade raises the event's stored target level, which never passes 2. Once every upgrade of the event is
// maxed the counter is hidden for good, and stays hidden whenever the HUD shows again.

#include <string>

#include "engine/reactive/signal.h"
#include "frame/windows/ui_controller.h"

namespace engine {
class Text;
}

namespace modes::survival {

using namespace engine;

class SurvivalPrefsController;

// "7/20".
std::string CrystalText(int crystals, int target);
// The target of a stored target level: 10, 20, 30.
int CrystalTarget(int level);

class ISurvivalCrystalService : public Interface {
 public:
  static constexpr std::string_view kCrystalUpSuffix = "_CrystalUp";
  static constexpr int kMaxCrystalUp = 2;

  virtual void AddCrystal() = 0;
  virtual void RemoveCrystals() = 0;
  virtual const Property<int>& CrystalsCount() const = 0;
  virtual const Property<int>& TargetCount() const = 0;
  // Raises the event's stored target level, up to 2, and the target with it.
  virtual void Up() = 0;
  // Hides the counter for good.
  virtual void Hide() = 0;
};

class SurvivalCrystalView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Text> Text;
};

class SurvivalCrystalController final : public frame::UiController<SurvivalCrystalView> {
 public:
  // Writes "{count}/{target}" at every change of either.
  void Attach(const Property<int>& crystals, const Property<int>& target);
  void Hide();
  bool Hidden() const { return _hidden; }
  void Dispose() override { _disposed.EndActivities(); }

 protected:
  void OnShow() override;

 private:
  void Write();

  Lifetime _disposed;
  int _current = 0;
  int _target = 0;
  bool _hidden = false;
};

class SurvivalCrystalService final : public Service, public ISurvivalCrystalService {
 public:
  SurvivalCrystalService(SurvivalCrystalController& controller, SurvivalPrefsController& prefsController);

  void PostStart() override;
  void Dispose() override;

  void AddCrystal() override { _crystals.Set(_crystals.Value() + 1); }
  void RemoveCrystals() override { _crystals.Set(0); }
  const Property<int>& CrystalsCount() const override { return _crystals; }
  const Property<int>& TargetCount() const override { return _targetCount; }
  void Up() override;
  void Hide() override { _controller.Hide(); }

 private:
  std::string UpKey() const { return _type + std::string(kCrystalUpSuffix); }

  SurvivalCrystalController& _controller;
  Property<int> _crystals{0};
  Property<int> _targetCount{0};
  // The event played.
  std::string _type;
};

}  // namespace modes::survival

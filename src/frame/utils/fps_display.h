#pragma once

// A frame-rate label: every half second it shows the frames a second, or a running median of them. It takes itself
// away as soon as it wakes, so players never see it; the cheat panel's hide switch still hides it in scenes that keep
// one some other way.

#include "frame/utils/singleton.h"

namespace engine {
class Text;
}

namespace frame {

class FPSDisplay final : public Singleton<FPSDisplay> {
 public:
  void Describe(engine::Fields& fields) override;
  void CreateStep() override;
  // Hidden for as long as the UI settings close the UI.
  void Inject(engine::Scope& scope) override;
  void FrameStep() override;

  float CurrentFPS() const { return currentFPS; }
  float FPSMedian() const { return median; }
  float FPSAverage() const { return average; }
  void ResetMedianAndAverage() { median = average = 0; }

  float updateInterval = 0.5f;
  bool showMedian = false;
  float medianLearnrate = 0.05f;

 private:
  float accum = 0;
  int frames = 0;
  float timeleft = 0;
  float currentFPS = 0;
  float median = 0;
  float average = 0;
  engine::Ref<engine::Text> uguiText;
};

}  // namespace frame

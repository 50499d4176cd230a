/*
 * Averages per-frame rates over an interval of real time, then refreshes the label and the running
 * figures together. CreateStep finds the label and starts the countdown that FrameStep runs down.
 */
#include "frame/utils/fps_display.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "frame/settings/graphic_settings.h"

namespace frame {

using namespace engine;

REGISTER_TYPE(FPSDisplay);

void FPSDisplay::Describe(Fields& fields) {
  FIELD(updateInterval);
  FIELD(showMedian);
  FIELD(medianLearnrate);
  fields.Check(updateInterval > 0, "updateInterval must be above 0");
}

void FPSDisplay::CreateStep() {
  // Kept from the first builds: the label goes at the end of the frame it woke in.
  Self().Destroy();
  uguiText = Self().Get<Text>();
  timeleft = updateInterval;
}

void FPSDisplay::Inject(Scope& scope) {
  if (const Ref<IUiSettingsService> ui = scope.Find<IUiSettingsService>())
    ui->OnCloseUi().Subscribe(*this, [this](bool closed) { Self().SetActive(!closed); });
}

void FPSDisplay::FrameStep() {
  const float delta = Time().Delta(TimeBase::Real);
  if (delta <= 0) return;
  timeleft -= delta;
  // Sums rates, not frames over time: at scale 1, frames of 0.01 and 0.03 s average 66.7, not 50.
  accum += Time().Scale() / delta;
  ++frames;
  if (timeleft > 0) return;
  currentFPS = accum / static_cast<float>(frames);
  average += (std::abs(currentFPS) - average) * 0.1f;
  const float difference = currentFPS - median;
  // Moves toward the new reading by at most a share of the average, never past it. From zero, a
  // reading of 60 makes the average 6 and the median 0.3.
  median += (difference >= 0 ? 1.0f : -1.0f) * std::min(average * medianLearnrate, std::abs(difference));
  const float shown = showMedian ? median : currentFPS;
  if (uguiText) uguiText->SetValue(fmt::format("{:.2f} FPS ({:.1f} ms)", shown, 1000 / shown));
  timeleft = updateInterval;
  accum = 0;
  frames = 0;
}

}  // namespace frame

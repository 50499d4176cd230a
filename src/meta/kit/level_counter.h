#pragma once

// The strip of five dots toward a mode's sandbox reward: one dot and a fifth of the fill for each stage won, the dot of
// the stage being played lit too, and the reward's icon at the end, which darkens once the last dot is lit. Each
// mode's progress controller drives it from the mode's stage count.

#include <vector>

#include "frame/windows/ui_view.h"

namespace engine {
class Graphic;
namespace ui {
class Image;
}
}  // namespace engine

namespace meta {

using namespace engine;

class LevelCounterView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  // Unlit dots keep their designed colour.
  std::vector<Ref<ui::Image>> Dots;
  Ref<ui::Image> Progress;
  Ref<Graphic> Ico;
};

}  // namespace meta

#pragma once

// A plain restart button: a click loads the scene again at once, without asking and without an autosave.

#include "engine/scene/component.h"

namespace sandbox {

class Restart final : public engine::Component {
 public:
  // Takes the Button on its own object.
  void StartStep() override;
};

}  // namespace sandbox

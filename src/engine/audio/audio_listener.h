#pragma once

#include "engine/scene/component.h"

namespace engine {

// Makes its object the ears of the world: put it on the main camera. The newest enabled one wins.
class AudioListener final : public Component {
 public:
  void EnableStep() override;
};

}  // namespace engine

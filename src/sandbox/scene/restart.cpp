#include "sandbox/scene/restart.h"

#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"

namespace sandbox {

REGISTER_TYPE(Restart);

void Restart::StartStep() {
  const engine::Ref<engine::Button> button = Self().Get<engine::Button>();
  if (!button) throw std::logic_error("a restart needs a button on its object");
  // Straight to the world's loader: no scene-change message, so nothing is saved on the way.
  button->Clicked().Subscribe(*this, [] {
    engine::World& world = engine::World::Current();
    world.LoadScene(world.SceneName());
  });
}

}  // namespace sandbox

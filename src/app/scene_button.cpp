// A button that takes the player to another scene through the scene loader, so that leaving is saved like any other.

#include "engine/container/scope_root.h"
#include "engine/content/fields.h"
#include "engine/ui/button.h"
#include "frame/services/scene_loader.h"

namespace app {
namespace {

using namespace engine;

class SceneButton final : public Component {
 public:
  void Describe(Fields& fields) override { REQUIRED_FIELD(_scene); }

  void StartStep() override {
    const Ref<Button> button = Self().Get<Button>();
    if (!button) return;
    button->Clicked().Subscribe(*this, [this] {
      if (const Ref<Scope> scope = ScopeRoot::Innermost()) scope->Get<frame::ISceneLoaderService>().LoadScene(_scene);
    });
  }

 private:
  std::string _scene;
};
REGISTER_TYPE(SceneButton);

}  // namespace
}  // namespace app

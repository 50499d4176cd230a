// A button that takes the player to another scene through the scene loader, so that leaving is saved like any other.

#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/ui/button.h"
#include "frame/services/scene_loader.h"

namespace app {
namespace {

using namespace engine;

class SceneButton final : public Component {
 public:
  void Describe(Fields& fields) override { REQUIRED_FIELD(_scene); }
  void Inject(Scope& scope) override { _loader = scope.Find<frame::ISceneLoaderService>(); }

  void StartStep() override {
    const Ref<Button> button = Self().Get<Button>();
    if (!button) return;
    button->Clicked().Subscribe(*this, [this] {
      if (_loader) _loader->LoadScene(_scene);
    });
  }

 private:
  std::string _scene;
  Ref<frame::ISceneLoaderService> _loader;
};
REGISTER_TYPE(SceneButton);

}  // namespace
}  // namespace app

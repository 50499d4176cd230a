// The test yard's one button: each press drops a crate from the sky with a puff of sparks, and the yard counts them
// in the player's preferences.

#include "engine/content/fields.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace app {
namespace {

using namespace engine;

// The component keeps no count of its own. Drop and ShowCount both go to the preferences under
// _countKey, so the label and the stored number cannot drift apart.
class CrateDropper final : public Component {
 public:
  void Describe(Fields& fields) override {
    REQUIRED_FIELD(_button);
    REQUIRED_FIELD(_crate);
    FIELD(_effect);
    FIELD(_counter);
    FIELD(_counterFormat);
    FIELD(_dropPoint);
    FIELD(_spread);
    REQUIRED_FIELD(_countKey);
    fields.Check(_spread >= 0, "_spread may not be negative");
    // The format comes from content and is read at run time, so a text without the placeholder
    // would show no number.
    fields.Check(_counterFormat.find("{}") != std::string::npos, "_counterFormat needs a {} for the count");
  }

  void StartStep() override {
    _button->Clicked().Subscribe(*this, [this] { Drop(); });
    // Shows the stored count before the first press.
    ShowCount();
  }

 private:
  void Drop() {
    // Only x varies: with the defaults a crate starts at height 6 with x between -1 and 1. The
    // effect uses the same point.
    const Vec3 point = _dropPoint + Vec3(Random().Range(-_spread, _spread), 0, 0);
    _crate.Instantiate({.Position = point, .Rotation = Euler(0, Random().Range(-20.0f, 20.0f), 0)});
    if (_effect) _effect.Instantiate({.Position = point});
    // The saturated sum stays at the largest int instead of overflowing.
    Prefs().SetInt(_countKey, AddSaturated(Prefs().GetInt(_countKey), 1));
    ShowCount();
  }

  void ShowCount() {
    if (_counter) _counter->SetValue(fmt::format(fmt::runtime(_counterFormat), Prefs().GetInt(_countKey)));
  }

  Ref<Button> _button;
  Ref<Text> _counter;
  std::string _counterFormat = "{}";
  Template _crate;
  Template _effect;
  Vec3 _dropPoint{0, 6, 0};
  float _spread = 1;
  std::string _countKey;
};
REGISTER_TYPE(CrateDropper);

}  // namespace
}  // namespace app

#include "character_test.h"
#include "engine/paint/decals.h"

namespace cast {
namespace {

// A person in a yard with the scene's painter, taking the big hits that wound.
class Wounds : public CharacterTest {
 protected:
  Wounds() {
    const Ref<SceneObject> scene = Make(R"({"components": {"ScopeRoot": {}}, "children": {"Paint": {"components":
        {"PaintLink": {"_decal": "paint/blood", "_wound": "paint/wound", "PaintData": "data/paint"}}}}})");
    _person = Spawn("slim");
    RunFrames(2);
    ScopeOn(scene)->InjectTree(_person->Self());
  }

  void BigHit(std::string_view part) {
    const Ref<CharacterPart> struck = PartNamed(*_person, part);
    world::DamageArgs args = Bullet(*struck, 10);
    args.DamageType = world::DamageType::Big;
    struck->ActivateBlendShape(args);
  }
  int WoundsOn(std::string_view part) { return SystemOf<Decals>().CountOn(PartNamed(*_person, part)->Self()); }

  Ref<Character> _person;
};

// A wound shows on the struck limb and spreads onto the one it is joined to; a second completes both, and then the
// pair takes no more. A head shows one.
TEST_F(Wounds, ABigHitPaintsAWoundOnTheLimbAndItsNeighbourTwiceAtMost) {
  const struct {
    std::string_view Part;
    int Forearm, UpperArm;
  } steps[] = {{"ForearmL", 1, 1}, {"UpperArmL", 2, 2}, {"ForearmL", 2, 2}};
  for (const auto& step : steps) {
    BigHit(step.Part);
    EXPECT_EQ(WoundsOn("ForearmL"), step.Forearm) << "after a hit on " << step.Part;
    EXPECT_EQ(WoundsOn("UpperArmL"), step.UpperArm) << "after a hit on " << step.Part;
  }
  EXPECT_EQ(WoundsOn("HandL"), 0);
  BigHit("Head");
  BigHit("Head");
  EXPECT_EQ(WoundsOn("Head"), 1);
}

}  // namespace
}  // namespace cast

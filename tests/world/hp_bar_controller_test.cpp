/*
 * Tests health bars through the controller that makes them: where a bar sits over its target, when
 * it goes, how closing the interface hides it, and how it turns with the camera. The fixture
 * builds a scope with the settings service and the controller's view, and the tests then kill the
 * health, switch the setting or turn the camera. Position and removal are read after frames have
 * run, hiding at once.
 */
#include "world/hud/hp_bar_controller.h"

#include <gtest/gtest.h>

#include "engine/container/scope_builder.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/register_ui.h"
#include "support/world_test.h"
#include "world/damage/health.h"
#include "world/hud/hp_bar_element.h"

namespace world {
namespace {

using namespace engine;

// The shipped layer of bars in a scope of its own, and a target with a health of 100 to hang bars on.
class HpBars : public WorldTest {
 protected:
  HpBars() {
    ScopeBuilder builder(_scope);
    builder.Add<frame::UiSettingsService, frame::IUiSettingsService>();
    frame::RegisterUiView<HpBarController, HpBarView>(builder, Template("ui/hud/hp_bars"), Make("{}"));
    _scope.Build();
    _health.Enable(true);
    _target = Make("{}", {.Position = Vec3(2, 1, 0)});
  }
  // Disposed in the destructor's body, while the health and target given to the bars are still
  // alive; members and the base go after it.
  ~HpBars() override { _scope.Dispose(); }

  HpBarController& Bars() { return _scope.Get<HpBarController>(); }
  frame::IUiSettingsService& Settings() { return _scope.Get<frame::IUiSettingsService>(); }

  Scope _scope;
  Health _health{100, 100, HitType::RayCast};
  Ref<SceneObject> _target;
};

TEST_F(HpBars, ABarSitsOverItsTargetAndGoesOnceItsHealthDies) {
  const Ref<HpBarElement> enemy = Bars().AddHpBar(*_target, _health, true);
  const Ref<HpBarElement> friendly = Bars().AddHpBar(*_target, _health, false, {0, 1, 0});
  RunFrames(1);
  EXPECT_EQ(Bars().Bars(), (std::vector<Ref<HpBarElement>>{enemy, friendly}));
  // No offset was passed for this one, so the default applies; the friendly bar's own offset puts
  // it at (2, 2, 0) over a target at (2, 1, 0).
  EXPECT_LT(Length(enemy->Self().Position() - (_target->Position() + HpBarController::kDefaultOffset)), 1e-4f);
  EXPECT_LT(Length(friendly->Self().Position() - (_target->Position() + Vec3(0, 1, 0))), 1e-4f);
  _health.Died(DamageArgs{});
  RunFrames(2);
  // A Ref held by the test does not keep its bar: both read as false once the bars are gone.
  EXPECT_FALSE(enemy);
  EXPECT_FALSE(friendly);
  EXPECT_TRUE(Bars().Bars().empty());
}

TEST_F(HpBars, ClosingTheInterfaceHidesEveryBarAndABarMadeMeanwhile) {
  const Ref<HpBarElement> before = Bars().AddHpBar(*_target, _health, true);
  const Vec3 shown = before->Self().LocalScale();
  Settings().SetCloseUi(true);
  const Ref<HpBarElement> during = Bars().AddHpBar(*_target, _health, true, {0, 1, 0}, true);
  for (const Ref<HpBarElement>& bar : {before, during}) EXPECT_EQ(bar->Self().LocalScale(), Vec3(0));
  Settings().SetCloseUi(false);
  EXPECT_EQ(before->Self().LocalScale(), shown);
  EXPECT_GT(during->Self().LocalScale().x, 0) << "a bar made hidden comes back at the size it was bound with";
}

// Over an arena seen from above, the bar turns square to the camera as it looks, and the side camera's bar does not.
TEST_F(HpBars, ABarMadeToFaceTheCameraFollowsItsTurn) {
  const Ref<SceneObject> camera = Make(R"({"rotation": [90, 0, 0], "components": {"Camera": {"_depth": 5}}})");
  const Ref<HpBarElement> facing = Make(R"({"extends": "ui/kit/hp_bar_top_down"})")->Get<HpBarElement>();
  const Ref<HpBarElement> plain = Bars().AddHpBar(*_target, _health, true);
  facing->Init(_health, false, _target, {0, 2, 1}, false);
  RunFrames(1);
  EXPECT_LT(Length(facing->Self().Forward() - camera->Forward()), 1e-4f);
  EXPECT_LT(Length(facing->Self().Right() - camera->Right()), 1e-4f);
  EXPECT_LT(Length(plain->Self().Forward() - Vec3(0, 0, 1)), 1e-4f);
  // Turned after Init and a first frame, so the bar has to keep following the camera and not take
  // its turn just once.
  camera->SetRotation(Euler(60, 30, 0));
  RunFrames(1);
  EXPECT_LT(Length(facing->Self().Forward() - camera->Forward()), 1e-4f);
  EXPECT_LT(Length(facing->Self().Position() - (_target->Position() + Vec3(0, 2, 1))), 0.01f);
}

}  // namespace
}  // namespace world

#include "modes/ninja/ninja_mode_report.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "frame/prefs/mini_game_prefs.h"
#include "modes/ninja/ninja_flow.h"
#include "modes/ninja/ninja_heads.h"
#include "modes/ninja/ninja_knife.h"
#include "modes/ninja/ninja_level.h"
#include "modes/ninja/ninja_play.h"

namespace modes::ninja {

namespace {
// What is in the air: whole heads, heads split into pieces, and bombs yet to go off, with the height of the
// highest whole head (-100 with none) and the speed of the fastest.
struct Flying {
  int Heads = 0;
  int Split = 0;
  int Bombs = 0;
  float HighestHead = -100;
  float FastestHead = 0;
};

Flying Count(const engine::SceneObject& holder) {
  Flying flying;
  for (const engine::SceneObject* child : holder.Children()) {
    if (const engine::Ref<Head> head = child->Get<Head>()) {
      if (head->IsCut()) {
        ++flying.Split;
      } else {
        ++flying.Heads;
        flying.HighestHead = std::max(flying.HighestHead, child->Position().y);
        flying.FastestHead = std::max(flying.FastestHead, engine::Length(head->Rigidbody2D->Velocity()));
      }
    } else if (const engine::Ref<Bomb> bomb = child->Get<Bomb>(); bomb && !bomb->HasExploded()) {
      ++flying.Bombs;
    }
  }
  return flying;
}
}  // namespace

frame::ModeReport NinjaModeReport::Mode() const {
  const Flying flying = _heads.Holder() ? Count(*_heads.Holder()) : Flying{};
  const engine::Vec2 slice = _knife ? _knife->SliceDir : engine::Vec2(0);
  // Whatever was launched and is neither in the air, cut nor blown up fell into the kill zone.
  const int missed = _balls.Launches() - _cuts.Cuts() - _cuts.Blasts() - flying.Heads - flying.Bombs;
  return {.Name = std::string(kModeName),
          .Event = _prefsController.CurrentEvent(),
          .Stage = _prefsController.CompletedEventCount(),
          .Level = _levelFactory.SpawnedIndex(),
          .Paused = false,
          .Won = _endLevel.IsWon(),
          .Lost = _endLevel.IsLost(),
          .Figures = {{"remaining", _cuts.LastCutCount().Value()},
                      {"launching", _balls.IsRunning() ? 1 : 0},
                      {"launches", _balls.Launches()},
                      {"heads", flying.Heads},
                      {"split", flying.Split},
                      {"bombs", flying.Bombs},
                      {"highestHead", flying.HighestHead},
                      {"fastestHead", flying.FastestHead},
                      {"missed", missed},
                      {"cuts", _cuts.Cuts()},
                      {"blasts", _cuts.Blasts()},
                      {"health", _health.Health()},
                      {"blade", _knife && _knife->IsEnabled() ? 1 : 0},
                      {"sliceX", slice.x},
                      {"sliceY", slice.y},
                      {"cutX", _cuts.LastCut().x},
                      {"cutY", _cuts.LastCut().y},
                      {"ending", _endLevel.IsEnding() ? 1 : 0}}};
}

}  // namespace modes::ninja

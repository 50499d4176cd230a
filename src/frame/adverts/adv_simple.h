#pragma once

// A panel that warns of an advert: hidden at first, shown after a while of game time, counting down the seconds
// before the advert in its label, then hidden again. Nothing in the game places one; it stays for a store build.

#include <string>

#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Text;
}

namespace frame {

class AdvSimple final : public engine::Component {
 public:
  void Describe(engine::Fields& fields) override;
  void StartStep() override;

  void ShowAdv();
  float Remaining() const { return _timer; }

 private:
  engine::Task<> CountDown();

  engine::Ref<engine::SceneObject> _content;
  // Game seconds before the panel shows.
  float _durationToEnable = 0;
  engine::Ref<engine::Text> _text;
  // Seconds counted down while it shows.
  float _advTimer = 3;
  std::string _placeHolder = "Before advertising\n{0}";
  float _timer = 0;
};

}  // namespace frame

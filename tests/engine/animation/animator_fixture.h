#pragma once

#include "engine/animation/animator.h"
#include "support/world_test.h"

namespace engine {

// A box under an animator, and clips that hold it at a height or move it, to build controllers from.
class AnimatorTest : public WorldTest {
 protected:
  AnimatorTest();

  // A looping clip of `seconds` that holds the box at `height`.
  void HoldClip(const std::string& path, float height, float seconds = 1, std::string events = "[]");
  // Writes a one-layer controller and makes an animator that plays it.
  Ref<Animator> Make(std::string_view parameters, std::string_view states, std::string_view anyState = "[]",
                     std::string_view defaultState = "A");
  // Another animator on the same controller.
  Ref<Animator> MakeAnother();
  float Height(const Ref<Animator>& animator) const { return animator->Self().Find("Box")->LocalPosition().y; }
  // The names of the events, enters ("+State") and exits ("-State") an animator tells of, in order.
  void Listen(const Ref<Animator>& animator);
  std::vector<std::string>& Heard() { return _heard; }

 private:
  std::string _controller;
  int _controllers = 0;
  std::vector<std::string> _heard;
  Lifetime _listening;
};

}  // namespace engine

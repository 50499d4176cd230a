/*
 * Builds animators from short JSON fragments and records what they tell. Make wraps the fragments
 * in a one-layer controller, writes it and leaves the rest to MakeAnother, which can then put more
 * animators on that same file.
 */
#include "engine/animation/animator_fixture.h"

namespace engine {

AnimatorTest::AnimatorTest() {
  HoldClip("test/low", 0);
  HoldClip("test/high", 1);
  // Rises one unit a second, with events a quarter and three quarters in.
  Write("test/rise", R"({"type": "AnimationClip", "loop": true,
      "tracks": [{"path": "Box", "position": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}],
      "events": [{"time": 0.25, "name": "A"}, {"time": 0.75, "name": "B", "int": 7}]})");
}

// The single key at time 0 gives no length of its own, so seconds supplies it. The events text
// goes in as it is and must be a whole JSON array.
void AnimatorTest::HoldClip(const std::string& path, float height, float seconds, std::string events) {
  Write(path, fmt::format(R"({{"type": "AnimationClip", "loop": true, "length": {},
      "tracks": [{{"path": "Box", "position": [[0, [0, {}, 0]]]}}], "events": {}}})",
                          seconds, height, events));
}

Ref<Animator> AnimatorTest::Make(std::string_view parameters, std::string_view states, std::string_view anyState,
                                 std::string_view defaultState) {
  // Kept for MakeAnother, which has no controller to name until Make has run.
  _controller = fmt::format("test/controller{}", ++_controllers);
  Write(_controller, fmt::format(R"({{"type": "AnimatorController", "parameters": {{{}}},
      "layers": [{{"name": "Base", "defaultState": "{}", "states": {{{}}}, "anyState": {}}}]}})",
                                 parameters, defaultState, states, anyState));
  return MakeAnother();
}

Ref<Animator> AnimatorTest::MakeAnother() {
  // Qualified because this class's own Make hides the base's. The child must be called Box, the
  // path the clips' tracks animate.
  const Ref<SceneObject> object = WorldTest::Make(fmt::format(
      R"({{"components": {{"Animator": {{"_controller": "{}"}}}}, "children": {{"Box": {{}}}}}})", _controller));
  return object->Get<Animator>();
}

void AnimatorTest::Listen(const Ref<Animator>& animator) {
  // Every animator listened to adds to the same list, so their names interleave.
  animator->Events().Subscribe(_listening, [this](const AnimationEvent& event) { _heard.push_back(event.Name); });
  animator->StateEntered().Subscribe(
      _listening, [this](const AnimatorStateChange& change) { _heard.push_back("+" + std::string(change.Name)); });
  animator->StateExited().Subscribe(
      _listening, [this](const AnimatorStateChange& change) { _heard.push_back("-" + std::string(change.Name)); });
}

}  // namespace engine

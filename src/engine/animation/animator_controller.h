#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"

namespace engine {

class AnimationClip;

// The animator's name for a parameter or a state: a hash of its name, so that game code may keep one as a constant.
struct AnimatorId {
  uint32_t Value = 0;

  constexpr AnimatorId() = default;
  template <class Text>
  requires std::is_convertible_v<const Text&, std::string_view>
  constexpr AnimatorId(const Text& name) : Value(Hash(name)) {}

  static constexpr uint32_t Hash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
  }
  auto operator<=>(const AnimatorId&) const = default;
};

enum class ParameterType { Float, Int, Bool, Trigger };
enum class Comparison { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorParameter {
  std::string Name;
  AnimatorId Id;
  ParameterType Type = ParameterType::Float;
  float Default = 0;
};

// In content, one text: "Walk", "!Walk", "Speed > 0.1", "Speed < 0.1", "Combo == 2" or "Combo != 2". A trigger
// takes only the first form, a bool the first two, a float only > and <.
struct AnimatorCondition {
  AnimatorId Parameter;
  Comparison Test = Comparison::If;
  float Value = 0;
};

// In content: {"to": "Walk", "when": ["Walk"], "exitTime": 0.9, "fade": 0.2, "offset": 0, "toSelf": false}.
// Every condition must hold, and with an exit time the state's normalised time must also have reached it (each
// loop, when it is below 1 and the state loops). A transition needs at least one of the two. While a fade runs, only
// the any-state transitions are tested; the first that holds, in written order, is taken.
struct AnimatorTransition {
  std::string To;
  int Target = -1;  // Index of the state in its layer.
  std::vector<AnimatorCondition> Conditions;
  std::optional<float> ExitTime;
  float Fade = 0.1f;    // Seconds.
  float Offset = 0;     // Normalised time at which the new state starts.
  bool ToSelf = false;  // For any-state transitions: whether it may restart the state it would go to.

  void Describe(Fields& fields);
};

// One entry of a blend by a float parameter, in content [threshold, clip].
struct BlendChild {
  float Threshold = 0;
  Asset<AnimationClip> Clip;
};

// Plays a clip, or blends clips by a float parameter: {"clip": "animation/idle"} or
// {"blend": {"parameter": "Speed", "clips": [[0, "animation/idle"], [2, "animation/walk"]]}}. "speed" scales its
// time, and so does the float parameter named by "speedParameter".
struct AnimatorState {
  std::string Name;
  AnimatorId Id;
  Asset<AnimationClip> Clip;
  std::optional<AnimatorId> BlendParameter;
  std::vector<BlendChild> Blend;  // By rising threshold.
  float Speed = 1;
  std::optional<AnimatorId> SpeedParameter;
  std::vector<AnimatorTransition> Transitions;

  void Describe(Fields& fields);
  bool Loops() const;
};

// {"name": "Base", "defaultState": "Idle", "states": {"Idle": {...}}, "anyState": [transitions]}. A layer above the
// first lies over it with its "weight", on the objects listed in its "mask" (paths or humanoid bone names, each
// with everything under it; all objects without a mask). With a "weightParameter" (a float) its weight follows that
// parameter, clamped to 0..1, so content can fade a layer in as the game turns a value up.
struct AnimatorLayer {
  std::string Name;
  float Weight = 1;
  std::optional<AnimatorId> WeightParameter;
  std::vector<std::string> Mask;
  std::vector<AnimatorState> States;
  int DefaultState = 0;
  std::vector<AnimatorTransition> AnyState;

  void Describe(Fields& fields);
  // -1 when there is none.
  int FindState(AnimatorId id) const;
};

// The states of an animator and what moves between them, shared by every animator that uses it:
//   {"type": "AnimatorController", "parameters": {"Speed": "float", "Walk": "bool", "Hit": "trigger",
//    "Combo": {"type": "int", "default": 1}}, "layers": [...]}
class AnimatorController : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  std::span<const AnimatorParameter> Parameters() const { return _parameters; }
  std::span<const AnimatorLayer> Layers() const { return _layers; }
  // Null when there is none.
  const AnimatorParameter* FindParameter(AnimatorId id) const;

 private:
  void CheckTransition(Fields& fields, const AnimatorLayer& layer, const AnimatorTransition& transition,
                       std::string_view from) const;

  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorLayer> _layers;
};

}  // namespace engine

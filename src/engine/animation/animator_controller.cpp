/*
 * Reads an animator controller from content and checks it, so that playback can follow its indices
 * and parameter lookups without testing them again. Reading runs from the inside out: conditions
 * and transitions are parsed first, each layer then links its transitions to state indices, and
 * the controller last checks whatever depends on parameters. Names become hashed ids on the way,
 * so two names that collide are refused just like duplicates. The order matters, because a
 * transition can be linked only when all states of its layer are read, and checked only when all
 * parameters are.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <charconv>

#include "engine/animation/animation_clip.h"
#include "engine/content/fields.h"

namespace engine {
namespace {

// Strips spaces only, not tabs or line ends. Text that is all spaces gives an empty view;
// otherwise the result points into the argument's characters.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Looks for an operator anywhere in the text and splits there; a text without one is a bare name,
// perhaps after "!". "Speed > 0.1" becomes the id of Speed, Greater and 0.1.
void ReadCondition(const Node& node, AnimatorCondition& condition) {
  const std::string_view text = node.AsText();
  struct Operator {
    std::string_view Spelling;
    Comparison Test;
  };
  static constexpr Operator kOperators[] = {
      {"==", Comparison::Equals}, {"!=", Comparison::NotEquals}, {">", Comparison::Greater}, {"<", Comparison::Less}};
  for (const Operator& op : kOperators) {
    const size_t at = text.find(op.Spelling);
    if (at == std::string_view::npos) continue;
    const std::string_view name = Trimmed(text.substr(0, at));
    const std::string_view number = Trimmed(text.substr(at + op.Spelling.size()));
    float value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must use up all the text after the operator. "Speed > 1x" fails for that reason,
    // and "Speed >= 1" fails because "= 1" is left as its number.
    if (name.empty() || error != std::errc() || end != number.data() + number.size()) {
      node.Fail("a condition reads \"Name > 1\", with ==, !=, > or <");
    }
    condition = {name, op.Test, value};
    return;
  }
  const std::string_view name = Trimmed(text);
  if (name.starts_with('!')) {
    condition = {Trimmed(name.substr(1)), Comparison::IfNot, 0};
  } else {
    condition = {name, Comparison::If, 0};
  }
}

void ReadParameter(const Node& node, AnimatorParameter& parameter) {
  if (node.IsText()) {
    // The short form, such as "float", gives the type alone and leaves the default at 0.
    Read(node, parameter.Type);
    return;
  }
  Fields fields(node);
  fields.Required("type", parameter.Type);
  fields("default", parameter.Default);
  fields.RefuseUnknown();
}

// Playback runs every test on a plain number, whatever the parameter's type, so this table is the
// only place that ties tests to types. An int takes the four comparisons but not the bare or "!"
// form.
bool Allows(ParameterType type, Comparison test) {
  switch (type) {
    case ParameterType::Trigger:
      return test == Comparison::If;
    case ParameterType::Bool:
      return test == Comparison::If || test == Comparison::IfNot;
    case ParameterType::Float:
      return test == Comparison::Greater || test == Comparison::Less;
    case ParameterType::Int:
      return test != Comparison::If && test != Comparison::IfNot;
  }
  return false;
}

}  // namespace

REGISTER_TYPE(AnimatorController);

// Leaves Target at -1. The transition knows only the name of its goal, and the layer that holds
// the states fills in the index.
void AnimatorTransition::Describe(Fields& fields) {
  fields.Required("to", To);
  if (const std::optional<Node> when = fields.Take("when")) {
    Conditions.resize(when->ListSize());
    for (size_t i = 0; i < Conditions.size(); ++i) ReadCondition((*when)[i], Conditions[i]);
  }
  fields("exitTime", ExitTime);
  fields("fade", Fade);
  fields("offset", Offset);
  fields("toSelf", ToSelf);
  // An exit time of 0 counts as given, since the optional is tested and not its value. With
  // neither, Holds would find nothing to refuse and the transition would be taken at the first
  // chance.
  fields.Check(!Conditions.empty() || ExitTime, "a transition needs a condition or an exit time");
  fields.Check(Fade >= 0, "a fade cannot be negative");
}

void AnimatorState::Describe(Fields& fields) {
  fields("clip", Clip);
  if (const std::optional<Node> blend = fields.Take("blend")) {
    Fields blendFields(*blend);
    std::string parameter;
    blendFields.Required("parameter", parameter);
    // Only the hash is kept. Whether it names a float parameter is checked by the controller,
    // which has the parameter list.
    BlendParameter = AnimatorId(parameter);
    const Node clips = blendFields.TakeRequired("clips");
    blendFields.RefuseUnknown();
    for (size_t i = 0; i < clips.ListSize(); ++i) {
      const Node child = clips[i];
      if (!child.IsList() || child.ListSize() != 2) child.Fail("a blended clip is [threshold, clip]");
      BlendChild& added = Blend.emplace_back();
      Read(child[0], added.Threshold);
      Read(child[1], added.Clip);
      // Every lookup takes the first threshold at or above the value, which needs them sorted.
      // Equal neighbours would leave no interval to blend across.
      if (i > 0 && added.Threshold <= Blend[i - 1].Threshold) child.Fail("thresholds must rise");
    }
    blendFields.Check(!Blend.empty(), "a blend needs clips");
  }
  fields("speed", Speed);
  std::optional<std::string> speedParameter;
  fields("speedParameter", speedParameter);
  if (speedParameter) SpeedParameter = AnimatorId(*speedParameter);
  fields("transitions", Transitions);
  // The two sides differ only when exactly one of clip and blend is given; both or neither fails.
  fields.Check(static_cast<bool>(Clip) != !Blend.empty(), "a state has either a clip or a blend");
}

// The first clip of a blend answers for the whole blend.
bool AnimatorState::Loops() const { return (Clip ? Clip : Blend.front().Clip)->Loops(); }

int AnimatorLayer::FindState(AnimatorId id) const {
  for (size_t i = 0; i < States.size(); ++i) {
    if (States[i].Id == id) return static_cast<int>(i);
  }
  return -1;
}

void AnimatorLayer::Describe(Fields& fields) {
  fields.Required("name", Name);
  fields("weight", Weight);
  std::optional<std::string> weightParameter;
  fields("weightParameter", weightParameter);
  if (weightParameter) WeightParameter = AnimatorId(*weightParameter);
  fields("mask", Mask);
  const Node states = fields.TakeRequired("states");
  for (size_t i = 0; i < states.MapSize(); ++i) {
    const Node member = states[i];
    AnimatorState& state = States.emplace_back();
    state.Name = member.Key();
    state.Id = AnimatorId(state.Name);
    Read(member, state);
    // FindState returns the first match, so any index but this state's own means that an earlier
    // state has the same id.
    if (FindState(state.Id) != static_cast<int>(i)) member.Fail("two states share a name or its hash");
  }
  std::string defaultState;
  fields.Required("defaultState", defaultState);
  DefaultState = FindState(AnimatorId(defaultState));
  fields.Check(DefaultState >= 0, fmt::format("there is no state \"{}\"", defaultState));
  fields("anyState", AnyState);
  fields.Check(!States.empty(), "a layer needs states");
  fields.Check(Weight >= 0 && Weight <= 1, "a layer's weight lies in 0..1");

  // Linking waits until States is full, because a transition may go to a state written further
  // down.
  const auto link = [&](AnimatorTransition& transition) {
    transition.Target = FindState(AnimatorId(transition.To));
    fields.Check(transition.Target >= 0, fmt::format("a transition goes to \"{}\", which is no state", transition.To));
  };
  for (AnimatorState& state : States) std::for_each(state.Transitions.begin(), state.Transitions.end(), link);
  std::for_each(AnyState.begin(), AnyState.end(), link);
}

void AnimatorController::Describe(Fields& fields) {
  if (const std::optional<Node> parameters = fields.Take("parameters")) {
    for (size_t i = 0; i < parameters->MapSize(); ++i) {
      const Node member = (*parameters)[i];
      AnimatorParameter& parameter = _parameters.emplace_back();
      parameter.Name = member.Key();
      parameter.Id = AnimatorId(parameter.Name);
      ReadParameter(member, parameter);
      // The lookup returns the first match, so a different address means that an earlier parameter
      // has the same id.
      if (FindParameter(parameter.Id) != &parameter) member.Fail("two parameters share a name or its hash");
    }
  }
  fields.Required("layers", _layers);
  fields.Check(!_layers.empty(), "a controller needs a layer");

  // An id that is not given passes; one that is given must name a parameter, and that parameter
  // must be a float.
  const auto isFloat = [&](std::optional<AnimatorId> id) {
    const AnimatorParameter* parameter = id ? FindParameter(*id) : nullptr;
    return !id || (parameter && parameter->Type == ParameterType::Float);
  };
  for (const AnimatorLayer& layer : _layers) {
    fields.Check(isFloat(layer.WeightParameter),
                 fmt::format("the weight parameter of layer \"{}\" must be a float parameter", layer.Name));
    for (const AnimatorState& state : layer.States) {
      const auto wants = [&](std::optional<AnimatorId> id, std::string_view what) {
        fields.Check(isFloat(id), fmt::format("the {} of state \"{}\" must be a float parameter", what, state.Name));
      };
      wants(state.BlendParameter, "blend parameter");
      wants(state.SpeedParameter, "speed parameter");
      for (const AnimatorTransition& transition : state.Transitions)
        CheckTransition(fields, layer, transition, state.Name);
    }
    for (const AnimatorTransition& transition : layer.AnyState) CheckTransition(fields, layer, transition, "any state");
  }
}

// Holds and TakeTransition use the result of FindParameter without a null test, so every
// transition has to come through here, those from any state included.
void AnimatorController::CheckTransition(Fields& fields, const AnimatorLayer& layer,
                                         const AnimatorTransition& transition, std::string_view from) const {
  for (const AnimatorCondition& condition : transition.Conditions) {
    const AnimatorParameter* parameter = FindParameter(condition.Parameter);
    fields.Check(parameter != nullptr, fmt::format("layer \"{}\", {} to {}: a condition names no parameter", layer.Name,
                                                   from, transition.To));
    // Reads through parameter, so the check before it must not return when it fails.
    fields.Check(Allows(parameter->Type, condition.Test),
                 fmt::format("layer \"{}\", {} to {}: \"{}\" cannot be tested so", layer.Name, from, transition.To,
                             parameter->Name));
  }
}

// Points into _parameters. Playback subtracts Parameters().data() from it to get the index of the
// parameter's value.
const AnimatorParameter* AnimatorController::FindParameter(AnimatorId id) const {
  const auto found = std::find_if(_parameters.begin(), _parameters.end(),
                                  [&](const AnimatorParameter& parameter) { return parameter.Id == id; });
  return found == _parameters.end() ? nullptr : &*found;
}

}  // namespace engine

#pragma once

// The game's own behaviour-tree nodes: composites that look again at the children before the running one on every
// tick, and leaves that run a task or a tween. The builder extensions add them in a chain:
//
//   Repeater(builder.Selector("brain"), "Chase")
//       .Condition("Has Target", [this] { return HasTarget(); });
//   AsyncAction(builder, "Jump", *this, [this] { return Jump(); }).End();

#include <functional>
#include <memory>
#include <optional>

#include "engine/ai/behaviour_tree.h"
#include "engine/core/object.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"

namespace frame {

using engine::BehaviourTreeBuilder;
using engine::NodeStatus;

// A sequence that starts again from its first child on every tick: the children before the running one are reset
// and run again, so a condition that stops holding ends the run at once.
class Repeater final : public engine::Composite {
 public:
  using Composite::Composite;

 protected:
  NodeStatus OnUpdate() override;
};

// A selector that tries the children before the running one again on every tick: one that now succeeds or runs
// takes over. The child it takes over from is not told to stop.
class SelectorRepeater final : public engine::Composite {
 public:
  using Composite::Composite;

 protected:
  NodeStatus OnUpdate() override;
};

// Runs a task on its owner (whose cancellation it carries) and succeeds once the task has ended in any way: done,
// faulted (which is logged) or cancelled; in the same tick when it ends at once. Leaving the node leaves the task be.
class AsyncAction final : public engine::BehaviourNode {
 public:
  AsyncAction(std::string name, engine::Object& owner, std::function<engine::Task<>()> factory);

 protected:
  void OnStart() override;
  NodeStatus OnUpdate() override;

 private:
  engine::Ref<engine::Object> _owner;
  std::function<engine::Task<>()> _factory;
  engine::ActivityHandle _currentTask;
};

// The same for a task that gives a status; a faulted or cancelled one counts as success.
class AsyncActionStatus final : public engine::BehaviourNode {
 public:
  AsyncActionStatus(std::string name, engine::Object& owner, std::function<engine::Task<NodeStatus>()> factory);

 protected:
  void OnStart() override;
  NodeStatus OnUpdate() override;

 private:
  engine::Ref<engine::Object> _owner;
  std::function<engine::Task<NodeStatus>()> _factory;
  engine::ActivityHandle _currentTask;
  std::shared_ptr<std::optional<NodeStatus>> _result;
};

// Each start kills the tween of the last run, without completing it, and makes a new one; it runs while that tween is
// active. Leaving the node does not stop the tween.
class TweenAction final : public engine::BehaviourNode {
 public:
  TweenAction(std::string name, std::function<engine::Tween()> tweener)
      : BehaviourNode(std::move(name)), _tweener(std::move(tweener)) {}

 protected:
  void OnStart() override;
  NodeStatus OnUpdate() override { return _tween && _tween.IsActive() ? NodeStatus::Continue : NodeStatus::Success; }

 private:
  std::function<engine::Tween()> _tweener;
  engine::Tween _tween;
};

// Plays one tween, kept after completion, again from its start (and its delay) on each run.
class TweenReusableAction final : public engine::BehaviourNode {
 public:
  TweenReusableAction(std::string name, engine::Tween tweener)
      : BehaviourNode(std::move(name)), _tweener(std::move(tweener)) {}

 protected:
  void OnStart() override { _tweener.Restart(); }
  NodeStatus OnUpdate() override { return _tweener.IsPlaying() ? NodeStatus::Continue : NodeStatus::Success; }

 private:
  engine::Tween _tweener;
};

BehaviourTreeBuilder& Repeater(BehaviourTreeBuilder& builder, std::string name);
BehaviourTreeBuilder& SelectorRepeater(BehaviourTreeBuilder& builder, std::string name);
BehaviourTreeBuilder& AsyncAction(BehaviourTreeBuilder& builder, std::string name, engine::Object& owner,
                                  std::function<engine::Task<>()> task);
BehaviourTreeBuilder& AsyncAction(BehaviourTreeBuilder& builder, std::string name, engine::Object& owner,
                                  std::function<engine::Task<NodeStatus>()> task);
BehaviourTreeBuilder& TweenDo(BehaviourTreeBuilder& builder, std::string name, std::function<engine::Tween()> tweener);
BehaviourTreeBuilder& TweenDoReusable(BehaviourTreeBuilder& builder, std::string name, engine::Tween tweener);

// Lets a method add a subtree in the middle of a chain.
template <class Build>
BehaviourTreeBuilder& ReturnFromMethod(BehaviourTreeBuilder& builder, Build build) {
  return build(builder);
}

// A selector of one sequence per attack, in priority order; each attack adds its own leaves with CreateTree.
template <class Attacks>
BehaviourTreeBuilder& GenerateAttackTree(BehaviourTreeBuilder& builder, const Attacks& monsterAttackBases) {
  builder.Selector("AttackSelect");
  for (const auto& attack : monsterAttackBases) {
    builder.Sequence("sequence");
    attack->CreateTree(builder);
    builder.End();
  }
  return builder.End();
}

}  // namespace frame

#pragma once

// The nodes of behaviour trees. A node starts on its first tick, reports a status on each, and once it has succeeded
// or failed it runs its exit step and counts as not started, so the next tick starts it afresh. The game's own nodes
// derive from BehaviourNode (leaves) or Composite (nodes with children) and join trees through
// BehaviourTreeBuilder::Leaf and ::Open.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/clock.h"

namespace engine {

enum class NodeStatus { Success, Failure, Continue };

class BehaviourNode {
 public:
  explicit BehaviourNode(std::string name) : Name(std::move(name)) {}
  BehaviourNode(const BehaviourNode&) = delete;
  BehaviourNode& operator=(const BehaviourNode&) = delete;
  virtual ~BehaviourNode() = default;

  // Runs the start step if the node is not running, then the update step, then, unless it is still running, the
  // exit step and Reset.
  NodeStatus Tick();
  // Makes it count as not started, without its exit step; a composite also goes back to its first child.
  virtual void Reset() { _started = false; }
  // Stops a run: the exit steps of every running node below and of this one, each followed by its reset.
  virtual void Abort();
  bool IsRunning() const { return _started; }

  std::string Name;

 protected:
  virtual void OnStart() {}
  virtual NodeStatus OnUpdate() = 0;
  virtual void OnExit() {}

 private:
  bool _started = false;
};

// A node with children, kept in order, and the index of the child it has reached.
class Composite : public BehaviourNode {
 public:
  using BehaviourNode::BehaviourNode;

  void Add(std::unique_ptr<BehaviourNode> child) { _children.push_back(std::move(child)); }
  std::span<const std::unique_ptr<BehaviourNode>> Children() const { return _children; }
  // How many children it takes: a decorator takes one. Checked when the tree is built.
  virtual bool AcceptsChildCount(size_t count) const { return count > 0 || AllowsNoChildren(); }

  void Reset() override;
  void Abort() override;

  int ChildIndex = 0;

 protected:
  virtual bool AllowsNoChildren() const { return false; }
  BehaviourNode& Child() const { return *_children.front(); }

 private:
  std::vector<std::unique_ptr<BehaviourNode>> _children;
};

// Ticks its children in order, going on past each success and resuming at a running one. Fails at the first failure.
class SequenceNode : public Composite {
 public:
  using Composite::Composite;

 protected:
  bool AllowsNoChildren() const override { return true; }
  NodeStatus OnUpdate() override;
};

// Ticks its children in order, going on past each failure and resuming at a running one. Succeeds at the first
// success; with no children it fails.
class SelectorNode : public Composite {
 public:
  using Composite::Composite;

 protected:
  bool AllowsNoChildren() const override { return true; }
  NodeStatus OnUpdate() override;
};

// Ticks every child that has not finished in this run. Succeeds once `toSucceed` children have succeeded, fails once
// `toFail` have failed (failure is tested first), and then stops the children that still run.
class ParallelNode : public Composite {
 public:
  ParallelNode(std::string name, int toSucceed, int toFail)
      : Composite(std::move(name)), _toSucceed(toSucceed), _toFail(toFail) {}

  void Reset() override;

 protected:
  NodeStatus OnUpdate() override;

 private:
  int _toSucceed, _toFail;
  std::vector<NodeStatus> _results;
};

// Swaps the success and failure of its one child.
class InverterNode : public Composite {
 public:
  using Composite::Composite;
  bool AcceptsChildCount(size_t count) const override { return count == 1; }

 protected:
  NodeStatus OnUpdate() override;
};

// Gives `result` whenever its one child finishes, whichever way.
class ReturnNode : public Composite {
 public:
  ReturnNode(std::string name, NodeStatus result) : Composite(std::move(name)), _result(result) {}
  bool AcceptsChildCount(size_t count) const override { return count == 1; }

 protected:
  NodeStatus OnUpdate() override;

 private:
  NodeStatus _result;
};

// Runs its one child to success `times` times, a tick or more each; 0 or less repeats it for as long as it succeeds.
// Fails when the child fails.
class RepeatNode : public Composite {
 public:
  RepeatNode(std::string name, int times) : Composite(std::move(name)), _times(times) {}
  bool AcceptsChildCount(size_t count) const override { return count == 1; }
  void Reset() override;

 protected:
  NodeStatus OnUpdate() override;

 private:
  int _times;
  int _done = 0;
};

// Success when the predicate holds, else failure.
class ConditionNode : public BehaviourNode {
 public:
  ConditionNode(std::string name, std::function<bool()> predicate)
      : BehaviourNode(std::move(name)), _predicate(std::move(predicate)) {}

 protected:
  NodeStatus OnUpdate() override { return _predicate() ? NodeStatus::Success : NodeStatus::Failure; }

 private:
  std::function<bool()> _predicate;
};

// A leaf made of functions: `update` gives the status; `start` and `exit`, which may be empty, frame the run.
class ActionNode : public BehaviourNode {
 public:
  ActionNode(std::string name, std::function<NodeStatus()> update, std::function<void()> start = {},
             std::function<void()> exit = {})
      : BehaviourNode(std::move(name)), _update(std::move(update)), _start(std::move(start)), _exit(std::move(exit)) {}

 protected:
  void OnStart() override {
    if (_start) _start();
  }
  NodeStatus OnUpdate() override { return _update(); }
  void OnExit() override {
    if (_exit) _exit();
  }

 private:
  std::function<NodeStatus()> _update;
  std::function<void()> _start, _exit;
};

// Runs until `seconds` have passed since the tick that started it, then succeeds.
class WaitNode : public BehaviourNode {
 public:
  WaitNode(std::string name, float seconds, TimeBase base = TimeBase::Scaled)
      : BehaviourNode(std::move(name)), _seconds(seconds), _base(base) {}

 protected:
  void OnStart() override;
  NodeStatus OnUpdate() override;

 private:
  float _seconds;
  TimeBase _base;
  double _end = 0;
};

}  // namespace engine

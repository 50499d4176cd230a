#pragma once

// A behaviour tree, built in code and ticked by its owner:
//
//   _tree = BehaviourTreeBuilder()
//               .Sequence("patrol")
//                 .Condition("Has Target", [this] { return _target != nullptr; })
//                 .Do("Walk", [this] { return Walk(); }, [this] { StartWalking(); }, [this] { StopWalking(); })
//                 .Wait(1)
//               .End()
//               .Build();
//   ...
//   void FrameStep() override { _tree.Tick(); }

#include "engine/ai/behaviour_node.h"

namespace engine {

class BehaviourTree {
 public:
  BehaviourTree() = default;
  explicit BehaviourTree(std::unique_ptr<BehaviourNode> root) : _root(std::move(root)) {}

  // Ticks the root. A tick that ends in success or failure resets the tree, and the nodes that were still running
  // anywhere in it run their exit steps. A node that throws does the same before the exception goes on. An empty tree
  // fails.
  NodeStatus Tick();
  // Runs the exit steps of every running node and starts the tree again from its first child.
  void Reset();

  explicit operator bool() const { return _root != nullptr; }
  BehaviourNode& Root() const { return *_root; }
  // Leaves the tree empty; how a subtree is spliced into another.
  std::unique_ptr<BehaviourNode> TakeRoot() { return std::move(_root); }

 private:
  std::unique_ptr<BehaviourNode> _root;
};

// Adds leaves under the node opened last and opens composites until End closes them. Unnamed nodes get the names
// "sequence", "selector", "parallel", "inverter", "return success", "return failure", "repeat", "condition", "action"
// and "Wait Time". Build throws std::logic_error for a composite left open or one with the wrong number of children.
class BehaviourTreeBuilder {
 public:
  BehaviourTreeBuilder();
  BehaviourTreeBuilder(BehaviourTreeBuilder&&) noexcept;
  ~BehaviourTreeBuilder();

  BehaviourTreeBuilder& Sequence(std::string name = "sequence");
  BehaviourTreeBuilder& Selector(std::string name = "selector");
  BehaviourTreeBuilder& Parallel(std::string name, int toSucceed, int toFail);
  BehaviourTreeBuilder& Inverter(std::string name = "inverter");
  BehaviourTreeBuilder& ReturnSuccess(std::string name = "return success");
  BehaviourTreeBuilder& ReturnFailure(std::string name = "return failure");
  BehaviourTreeBuilder& Repeat(std::string name, int times = 0);

  BehaviourTreeBuilder& Condition(std::string name, std::function<bool()> predicate);
  BehaviourTreeBuilder& Condition(std::function<bool()> predicate) { return Condition("condition", predicate); }
  BehaviourTreeBuilder& Do(std::string name, std::function<NodeStatus()> update, std::function<void()> start = {},
                           std::function<void()> exit = {});
  BehaviourTreeBuilder& Do(std::function<NodeStatus()> update) { return Do("action", std::move(update)); }
  BehaviourTreeBuilder& Wait(std::string name, float seconds, TimeBase base = TimeBase::Scaled);
  BehaviourTreeBuilder& Wait(float seconds) { return Wait("Wait Time", seconds); }

  // Adds a tree built elsewhere as a child of the current node.
  BehaviourTreeBuilder& Splice(BehaviourTree subtree);

  // The extension points: a leaf goes under the current node, and a composite becomes the current node until End.
  BehaviourTreeBuilder& Leaf(std::unique_ptr<BehaviourNode> leaf);
  BehaviourTreeBuilder& Open(std::unique_ptr<Composite> composite);
  BehaviourTreeBuilder& End();

  // The first node opened or added is the root.
  BehaviourTree Build();

 private:
  void Attach(std::unique_ptr<BehaviourNode> node);

  std::unique_ptr<BehaviourNode> _root;
  std::vector<Composite*> _open;
};

}  // namespace engine

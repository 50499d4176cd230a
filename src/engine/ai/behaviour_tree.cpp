/*
 * Assembles a tree from chained calls and runs it. Each call that adds a node passes it through
 * Leaf or Open to Attach, which hangs it under the last entry of _open or makes it the root; Open
 * also pushes, and End pops. Build checks nesting and child counts, then moves the root into a
 * BehaviourTree, whose Tick drives the nodes and whose Reset aborts whatever still runs.
 */
#include "engine/ai/behaviour_tree.h"

#include <stdexcept>

namespace engine {
namespace {

void CheckChildren(const BehaviourNode& node) {
  const auto* composite = dynamic_cast<const Composite*>(&node);
  if (!composite) return;
  if (!composite->AcceptsChildCount(composite->Children().size())) {
    throw std::logic_error("the behaviour node \"" + node.Name + "\" has the wrong number of children");
  }
  for (const auto& child : composite->Children()) CheckChildren(*child);
}

}  // namespace

NodeStatus BehaviourTree::Tick() {
  if (!_root) return NodeStatus::Failure;
  NodeStatus status;
  try {
    status = _root->Tick();
  } catch (...) {
    // A node that throws from its start or update step still counts as started, so the abort runs
    // its exit step before the exception goes on.
    Reset();
    throw;
  }
  // The root has run its own exit step by now; this reaches only descendants that are still
  // running.
  if (status != NodeStatus::Continue) Reset();
  return status;
}

void BehaviourTree::Reset() {
  if (_root) _root->Abort();
}

BehaviourTreeBuilder::BehaviourTreeBuilder() = default;
BehaviourTreeBuilder::BehaviourTreeBuilder(BehaviourTreeBuilder&&) noexcept = default;
BehaviourTreeBuilder::~BehaviourTreeBuilder() = default;

BehaviourTreeBuilder& BehaviourTreeBuilder::Sequence(std::string name) {
  return Open(std::make_unique<SequenceNode>(std::move(name)));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Selector(std::string name) {
  return Open(std::make_unique<SelectorNode>(std::move(name)));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Parallel(std::string name, int toSucceed, int toFail) {
  return Open(std::make_unique<ParallelNode>(std::move(name), toSucceed, toFail));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Inverter(std::string name) {
  return Open(std::make_unique<InverterNode>(std::move(name)));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::ReturnSuccess(std::string name) {
  return Open(std::make_unique<ReturnNode>(std::move(name), NodeStatus::Success));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::ReturnFailure(std::string name) {
  return Open(std::make_unique<ReturnNode>(std::move(name), NodeStatus::Failure));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Repeat(std::string name, int times) {
  return Open(std::make_unique<RepeatNode>(std::move(name), times));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Condition(std::string name, std::function<bool()> predicate) {
  return Leaf(std::make_unique<ConditionNode>(std::move(name), std::move(predicate)));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Do(std::string name, std::function<NodeStatus()> update,
                                               std::function<void()> start, std::function<void()> exit) {
  return Leaf(std::make_unique<ActionNode>(std::move(name), std::move(update), std::move(start), std::move(exit)));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Wait(std::string name, float seconds, TimeBase base) {
  return Leaf(std::make_unique<WaitNode>(std::move(name), seconds, base));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Splice(BehaviourTree subtree) {
  if (!subtree) throw std::logic_error("an empty behaviour tree cannot be spliced in");
  // Goes in through Leaf even when its root is a composite, so it is not pushed on _open and later
  // calls do not add into it.
  return Leaf(subtree.TakeRoot());
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Leaf(std::unique_ptr<BehaviourNode> leaf) {
  Attach(std::move(leaf));
  return *this;
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Open(std::unique_ptr<Composite> composite) {
  Composite* opened = composite.get();
  // Attach comes before the push, so a refused second root throws without leaving a dangling
  // pointer in _open. The raw pointer stays valid after the move because the parent or _root then
  // owns the same heap object.
  Attach(std::move(composite));
  _open.push_back(opened);
  return *this;
}

BehaviourTreeBuilder& BehaviourTreeBuilder::End() {
  if (_open.empty()) throw std::logic_error("End closes no behaviour node");
  _open.pop_back();
  return *this;
}

BehaviourTree BehaviourTreeBuilder::Build() {
  if (!_open.empty()) throw std::logic_error("the behaviour node \"" + _open.back()->Name + "\" was never closed");
  if (!_root) throw std::logic_error("a behaviour tree needs a node");
  CheckChildren(*_root);
  // Moves the root out, so a second Build on the same builder throws for want of a node.
  return BehaviourTree(std::move(_root));
}

void BehaviourTreeBuilder::Attach(std::unique_ptr<BehaviourNode> node) {
  if (!_open.empty()) {
    _open.back()->Add(std::move(node));
  } else if (!_root) {
    _root = std::move(node);
  } else {
    // Reached once the root is closed or is a leaf: .Sequence().End().Wait(1) throws at Wait.
    throw std::logic_error("a behaviour tree has one root; \"" + node->Name + "\" would be a second");
  }
}

}  // namespace engine

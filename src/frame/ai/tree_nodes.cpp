/*
 * Supplies composites that walk their children from the first on every tick, and leaves that wait
 * for a task or a tween. The composites note in ChildIndex where a walk stopped, which tells the
 * next tick which children to reset. The task leaves start their work in OnStart and only poll it
 * in OnUpdate, so a tick never blocks. The free functions wrap each node for the builder, opening
 * a composite for more children or adding a finished leaf.
 */
#include "frame/ai/tree_nodes.h"

namespace frame {
namespace {

// Passes the status out of the task through a shared slot, which the coroutine keeps alive by
// itself. If the awaited task throws, nothing is written and the slot stays empty.
engine::Task<> Keep(engine::Task<NodeStatus> task, std::shared_ptr<std::optional<NodeStatus>> result) {
  *result = co_await std::move(task);
}

}  // namespace

NodeStatus Repeater::OnUpdate() {
  const auto children = Children();
  for (size_t i = 0; i < children.size(); ++i) {
    // With ChildIndex at 2, children 0 and 1 are reset and run afresh, while child 2 is ticked
    // without a reset and so carries on where it was.
    if (static_cast<int>(i) < ChildIndex) children[i]->Reset();
    const NodeStatus status = children[i]->Tick();
    if (status == NodeStatus::Success) continue;
    if (status == NodeStatus::Continue) ChildIndex = static_cast<int>(i);
    return status;
  }
  return NodeStatus::Success;
}

NodeStatus SelectorRepeater::OnUpdate() {
  const auto children = Children();
  for (size_t i = 0; i < children.size(); ++i) {
    if (static_cast<int>(i) < ChildIndex) children[i]->Reset();
    const NodeStatus status = children[i]->Tick();
    // Only a failure moves on to the next child. If child 0 fails and child 1 continues, the index
    // becomes 1, and the next tick resets and tries child 0 before it returns to child 1.
    if (status == NodeStatus::Failure) continue;
    ChildIndex = static_cast<int>(i);
    return status;
  }
  return NodeStatus::Failure;
}

AsyncAction::AsyncAction(std::string name, engine::Object& owner, std::function<engine::Task<>()> factory)
    : BehaviourNode(std::move(name)), _owner(&owner), _factory(std::move(factory)) {}

void AsyncAction::OnStart() {
  // Cleared first, so that a factory that throws cannot leave the last run's handle for OnUpdate
  // to poll.
  _currentTask = {};
  engine::Guarded(_owner.Get(), [&] { _currentTask = _owner->Run(_factory()); });
}

NodeStatus AsyncAction::OnUpdate() { return _currentTask.IsRunning() ? NodeStatus::Continue : NodeStatus::Success; }

AsyncActionStatus::AsyncActionStatus(std::string name, engine::Object& owner,
                                     std::function<engine::Task<NodeStatus>()> factory)
    : BehaviourNode(std::move(name)), _owner(&owner), _factory(std::move(factory)) {}

void AsyncActionStatus::OnStart() {
  _currentTask = {};
  // A new slot for each start: a task left over from an earlier run still writes to its old slot
  // and cannot change this run's status.
  _result = std::make_shared<std::optional<NodeStatus>>();
  engine::Guarded(_owner.Get(), [&] { _currentTask = _owner->Run(Keep(_factory(), _result)); });
}

NodeStatus AsyncActionStatus::OnUpdate() {
  if (_currentTask.IsRunning()) return NodeStatus::Continue;
  return _result->value_or(NodeStatus::Success);
}

void TweenAction::OnStart() {
  _tween.Kill();
  _tween = _tweener();
}

BehaviourTreeBuilder& Repeater(BehaviourTreeBuilder& builder, std::string name) {
  // The word class is needed because the function of the same name hides the type here.
  return builder.Open(std::make_unique<class Repeater>(std::move(name)));
}

BehaviourTreeBuilder& SelectorRepeater(BehaviourTreeBuilder& builder, std::string name) {
  return builder.Open(std::make_unique<class SelectorRepeater>(std::move(name)));
}

BehaviourTreeBuilder& AsyncAction(BehaviourTreeBuilder& builder, std::string name, engine::Object& owner,
                                  std::function<engine::Task<>()> task) {
  return builder.Leaf(std::make_unique<class AsyncAction>(std::move(name), owner, std::move(task)));
}

// The return type of the factory picks the overload; this one lets the task decide whether the
// leaf succeeds or fails.
BehaviourTreeBuilder& AsyncAction(BehaviourTreeBuilder& builder, std::string name, engine::Object& owner,
                                  std::function<engine::Task<NodeStatus>()> task) {
  return builder.Leaf(std::make_unique<AsyncActionStatus>(std::move(name), owner, std::move(task)));
}

BehaviourTreeBuilder& TweenDo(BehaviourTreeBuilder& builder, std::string name, std::function<engine::Tween()> tweener) {
  return builder.Leaf(std::make_unique<TweenAction>(std::move(name), std::move(tweener)));
}

// Takes a tween that already exists, where TweenDo takes a function called on each start. The
// tween must outlast its own completion, since later runs restart it.
BehaviourTreeBuilder& TweenDoReusable(BehaviourTreeBuilder& builder, std::string name, engine::Tween tweener) {
  return builder.Leaf(std::make_unique<TweenReusableAction>(std::move(name), std::move(tweener)));
}

}  // namespace frame

/*
 * Advances nodes one tick at a time. Tick frames OnUpdate with the start and exit steps, and
 * composites tick their children through that same Tick, so a status climbs from the leaves
 * upward. Composites keep their progress between ticks while the answer is Continue, and Reset
 * clears it once a run ends.
 */
#include "engine/ai/behaviour_node.h"

#include "engine/scene/world.h"

namespace engine {
namespace {

// Frame lengths are floats, so thirty of them may fall a hair short of a second.
constexpr double kWaitTolerance = 1e-5;

}  // namespace

NodeStatus BehaviourNode::Tick() {
  if (!_started) {
    _started = true;
    OnStart();
  }
  const NodeStatus status = OnUpdate();
  if (status != NodeStatus::Continue) {
    // The exit step runs before Reset, so it can still read the run's progress. If OnUpdate
    // throws, neither runs and the node still counts as started, which lets a later Abort run the
    // exit step.
    OnExit();
    Reset();
  }
  return status;
}

void BehaviourNode::Abort() {
  if (!_started) return;
  OnExit();
  Reset();
}

void Composite::Reset() {
  BehaviourNode::Reset();
  ChildIndex = 0;
}

void Composite::Abort() {
  for (size_t i = _children.size(); i-- > 0;) _children[i]->Abort();
  BehaviourNode::Abort();
  // The base Abort returns early for a node that is not running, so this call clears the progress
  // in that case too.
  Reset();
}

NodeStatus SequenceNode::OnUpdate() {
  const auto children = Children();
  // With the second of three children running, ChildIndex is 1, so the next tick does not repeat
  // the first.
  for (auto i = static_cast<size_t>(ChildIndex); i < children.size(); ++i) {
    const NodeStatus status = children[i]->Tick();
    if (status == NodeStatus::Success) continue;
    ChildIndex = static_cast<int>(i);
    return status;
  }
  return NodeStatus::Success;
}

NodeStatus SelectorNode::OnUpdate() {
  const auto children = Children();
  for (auto i = static_cast<size_t>(ChildIndex); i < children.size(); ++i) {
    const NodeStatus status = children[i]->Tick();
    if (status == NodeStatus::Failure) continue;
    ChildIndex = static_cast<int>(i);
    return status;
  }
  return NodeStatus::Failure;
}

void ParallelNode::Reset() {
  Composite::Reset();
  _results.clear();
}

NodeStatus ParallelNode::OnUpdate() {
  const auto children = Children();
  _results.resize(children.size(), NodeStatus::Continue);
  int succeeded = 0, failed = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    if (_results[i] == NodeStatus::Continue) _results[i] = children[i]->Tick();
    succeeded += _results[i] == NodeStatus::Success;
    failed += _results[i] == NodeStatus::Failure;
  }
  const NodeStatus status = failed >= _toFail         ? NodeStatus::Failure
                            : succeeded >= _toSucceed ? NodeStatus::Success
                                                      : NodeStatus::Continue;
  if (status != NodeStatus::Continue) {
    for (const auto& child : children) child->Abort();
  }
  return status;
}

NodeStatus InverterNode::OnUpdate() {
  switch (Child().Tick()) {
    case NodeStatus::Success:
      return NodeStatus::Failure;
    case NodeStatus::Failure:
      return NodeStatus::Success;
    default:
      return NodeStatus::Continue;
  }
}

NodeStatus ReturnNode::OnUpdate() { return Child().Tick() == NodeStatus::Continue ? NodeStatus::Continue : _result; }

void RepeatNode::Reset() {
  Composite::Reset();
  _done = 0;
}

NodeStatus RepeatNode::OnUpdate() {
  const NodeStatus status = Child().Tick();
  if (status != NodeStatus::Success) return status;
  // An endless repeat stops at the first test, so _done does not count up.
  return _times > 0 && ++_done >= _times ? NodeStatus::Success : NodeStatus::Continue;
}

// OnUpdate follows in the same tick, so a wait of 0 seconds succeeds at once.
void WaitNode::OnStart() { _end = Time().Now(_base) + _seconds - kWaitTolerance; }

NodeStatus WaitNode::OnUpdate() { return Time().Now(_base) >= _end ? NodeStatus::Success : NodeStatus::Continue; }

}  // namespace engine

// Bringing Bullet up to date with the scene, and the scene with Bullet.

#include <algorithm>
#include <bit>
#include <tuple>

#include "engine/physics/bullet_world.h"
#include "engine/scene/layers.h"

namespace engine {
namespace {

bool SamePose(const btTransform& a, const btTransform& b) {
  constexpr float kSlack = 1e-5f;
  return a.getOrigin().distance2(b.getOrigin()) < kSlack * kSlack &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < kSlack;
}

// Where a body is written among the others: with the rest of its scene tree (named by its root's serial), and
// below every object above it.
std::pair<uint64_t, int> PlaceInTree(const SceneObject& object) {
  const SceneObject* root = &object;
  int depth = 0;
  for (Ref<SceneObject> parent = object.Parent(); parent; parent = parent->Parent()) {
    root = parent.Get();
    ++depth;
  }
  return {root->Serial(), depth};
}

// Puts colliders or bodies in creation order, by their objects' serials and then their own order, reading each
// one's key once: comparing through the pointers went back to every object, scattered over the heap, at each of
// the sort's comparisons, and a sync sorts every figure's moved triggers each step. The keys are unique, so the
// order is the same whatever the sort.
template <class T, class OrderOf>
void SortInCreationOrder(std::vector<T*>& items, OrderOf order) {
  struct Keyed {
    uint64_t Serial, Order;
    T* Item;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(items.size());
  for (T* item : items) keyed.push_back({item->Self().Serial(), order(*item), item});
  std::sort(keyed.begin(), keyed.end(),
            [](const Keyed& a, const Keyed& b) { return std::tie(a.Serial, a.Order) < std::tie(b.Serial, b.Order); });
  for (size_t i = 0; i < items.size(); ++i) items[i] = keyed[i].Item;
}

}  // namespace

bool PhysicsInside::Touches(const Collider& a, const Collider& b) const {
  if (&a == &b || !a.IsActiveAndEnabled() || !b.IsActiveAndEnabled()) return false;
  const Rigidbody* bodyA = a._native->Body;
  const Rigidbody* bodyB = b._native->Body;
  if (bodyA == bodyB && (bodyA || !SetsOffTrigger(a, b))) return false;
  if (SameFigure(bodyA, &a, bodyB, &b)) return false;
  if (!LayersTouching(a.Self().Layer()).Has(b.Self().Layer())) return false;
  if (a.PassesThrough().Has(b.Self().Layer()) || b.PassesThrough().Has(a.Self().Layer())) return false;
  return !Ignored.contains(a.Id().Slot < b.Id().Slot ? PairKey{a.Id(), b.Id()} : PairKey{b.Id(), a.Id()});
}

bool PhysicsInside::SameFigure(const Rigidbody* bodyA, const Collider* a, const Rigidbody* bodyB, const Collider* b) {
  const int groupA = bodyA ? bodyA->Group() : a ? a->Group() : 0;
  const int groupB = bodyB ? bodyB->Group() : b ? b->Group() : 0;
  return groupA != 0 && groupA == groupB;
}

bool PhysicsInside::PassesAll(const Collider& collider, const Rigidbody& body) {
  const LayerMask layers = body._state->SolidLayers;
  return (collider.PassesThrough() & layers) == layers;
}

bool PhysicsInside::SetsOffTrigger(const Collider& a, const Collider& b) {
  return (a._native->Mover && b.IsTrigger()) || (b._native->Mover && a.IsTrigger());
}

void PhysicsInside::ForgetPairs(btCollisionObject* object) {
  if (!object || !object->getBroadphaseHandle() || object->getUserIndex2() == Steps) return;
  World.getPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), &Dispatcher);
  object->setUserIndex2(Steps);
}

void PhysicsInside::ForgetPairs(Collider& collider) {
  if (!collider._native) return;
  if (collider._native->Object) ForgetPairs(collider._native->Object.get());
  if (collider._native->Body) ForgetPairs(collider._native->Body->_state->Body.get());
}

void PhysicsInside::Add(Collider& collider) {
  collider._native = std::make_unique<Collider::Native>();
  Colliders.insert(
      std::upper_bound(Colliders.begin(), Colliders.end(), &collider,
                       [](const Collider* a, const Collider* b) { return a->Self().Serial() < b->Self().Serial(); }),
      &collider);
  collider._native->Order = NextOrder++;
  if (auto* mover = dynamic_cast<CharacterMover*>(&collider)) {
    collider._native->Mover = true;
    Movers.insert(std::upper_bound(Movers.begin(), Movers.end(), mover,
                                   [](const CharacterMover* a, const CharacterMover* b) {
                                     return a->Self().Serial() < b->Self().Serial();
                                   }),
                  mover);
  }
  Unassign(collider);
}

void PhysicsInside::Remove(Collider& collider) {
  Collider::Native& native = *collider._native;
  if (native.Object) World.removeCollisionObject(native.Object.get());
  if (native.Body) {
    native.Body->_state->NeedsShape = true;
    MarkChanged(*native.Body);
  }
  if (native.Changed) std::erase(ChangedColliders, &collider);
  if (native.Unassigned) std::erase(UnassignedColliders, &collider);
  // A compound may still hold the shape until the next sync rebuilds it.
  if (native.Shape) RetiredShapes.push_back(std::move(native.Shape));
  std::erase(Colliders, &collider);
  if (native.Mover) std::erase(Movers, static_cast<CharacterMover*>(&collider));
  if (native.Body) std::erase(native.Body->_state->Solids, &collider);
  std::erase_if(Touching,
                [&](const auto& entry) { return entry.first.A == collider.Id() || entry.first.B == collider.Id(); });
  LayerMoves(collider.Self().Layer());
  collider._native.reset();
  Restructure();
}

void PhysicsInside::Add(Rigidbody& body) {
  Rigidbody::State& state = *body._state;
  state.Compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, state.Compound.get());
  state.Body = std::make_unique<btRigidBody>(info);
  body._native = state.Body.get();
  state.Body->setUserPointer(&body);
  state.Body->setUserIndex(int(ObjectKind::Body));
  Fresh(*state.Body);
  state.Body->setCollisionFlags(state.Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  state.True = state.Previous = {body.Self().Position(), body.Self().Rotation()};
  state.NeedsShape = state.NeedsPose = true;
  state.Order = NextOrder++;
  Bodies.insert(
      std::upper_bound(Bodies.begin(), Bodies.end(), &body,
                       [](const Rigidbody* a, const Rigidbody* b) { return a->Self().Serial() < b->Self().Serial(); }),
      &body);
  World.addRigidBody(state.Body.get());
  body.ApplySettings();
  MarkChanged(body);
  // The colliders below it that lay on a body above it, or on none, may now lie on it.
  for (const Ref<Collider>& collider : body.Self().GetAllInChildren<Collider>()) {
    if (collider->_native) Unassign(*collider);
  }
  Restructure();
  // A joint may have waited for this body.
  JointsPending = true;
}

void PhysicsInside::Remove(Rigidbody& body) {
  for (Joint* joint : std::vector(Joints)) {
    if (joint->_state->Own == &body || joint->_state->Other == &body) {
      if (joint->_state->Constraint) World.removeConstraint(joint->_state->Constraint.get());
      joint->_state->Constraint.reset();
      joint->_native = nullptr;
      joint->_state->Own = joint->_state->Other = nullptr;
    }
  }
  Rigidbody::State& state = *body._state;
  World.removeRigidBody(state.Body.get());
  // What lay on it goes to the next body above, or to none.
  for (Collider* collider : Colliders) {
    if (collider->_native->Body != &body) continue;
    collider->_native->Body = nullptr;
    Unassign(*collider);
  }
  state.Solids.clear();
  std::erase(Bodies, &body);
  std::erase(WriteOrder, &body);
  if (state.Changed) std::erase(ChangedBodies, &body);
  if (state.Pushed) std::erase(Pushed, &body);
  JointsPending = true;
  body._native = nullptr;
  state.Body.reset();
  state.Compound.reset();
  Restructure();
}

void PhysicsInside::Unassign(Collider& collider) {
  if (!std::exchange(collider._native->Unassigned, true)) UnassignedColliders.push_back(&collider);
  // A repeated ray asked before the next sync must not keep a hit on the body this collider lay on.
  LayerMoves(collider.Self().Layer());
  Restructure();
}

// Every collider lies on the nearest enabled body above it. Only the colliders that wait for it are looked at, so a
// person added to a crowd costs what the person has, and a body whose solids stay as they were is left as it is.
void PhysicsInside::Assign() {
  if (std::exchange(Reparented, false)) {
    // An object moved under another takes its bodies' pairs and shapes along in ways that only building every body
    // again settles, as a charge stuck to a crate shows: so it does, as rarely as things are put under others.
    for (Collider* collider : Colliders) {
      collider->_native->NeedsShape = true;
      if (!collider->_native->Unassigned) Unassign(*collider);
    }
    for (Rigidbody* body : Bodies) {
      body->_state->NeedsShape = true;
      MarkChanged(*body);
    }
  }
  std::vector<Collider*> waiting = std::move(UnassignedColliders);
  UnassignedColliders.clear();
  const auto inOrder = [](const Collider* a, const Collider* b) {
    return std::pair(a->Self().Serial(), a->_native->Order) < std::pair(b->Self().Serial(), b->_native->Order);
  };
  SortInCreationOrder(waiting, [](const Collider& collider) { return collider._native->Order; });
  for (Collider* collider : waiting) {
    Collider::Native& native = *collider->_native;
    native.Unassigned = false;
    Rigidbody* body = nullptr;
    for (Ref<SceneObject> object = &collider->Self(); object && !body; object = object->Parent()) {
      for (const Ref<Rigidbody>& candidate : object->GetAll<Rigidbody>()) {
        if (candidate->_state && candidate->_state->Body) body = candidate.Get();
      }
    }
    if (native.Mover) body = nullptr;
    const bool ownObject = !body || collider->IsTrigger();
    if (native.Object && (!ownObject || native.Body != body)) {
      World.removeCollisionObject(native.Object.get());
      native.Object.reset();
    }
    if (native.Body != body && !collider->IsTrigger()) {
      // A body's solids keep the order of the colliders, which is the order of its compound's children.
      if (native.Body) {
        std::erase(native.Body->_state->Solids, collider);
        native.Body->_state->NeedsShape = true;
        MarkChanged(*native.Body);
      }
      if (body) {
        std::vector<Collider*>& solids = body->_state->Solids;
        solids.insert(std::upper_bound(solids.begin(), solids.end(), collider, inOrder), collider);
        body->_state->NeedsShape = true;
        MarkChanged(*body);
      }
    }
    native.Body = body;
    MarkChanged(*collider);
  }
  for (Rigidbody* body : Bodies) body->_state->Tree = PlaceInTree(body->Self());
  WriteOrder = Bodies;
  std::stable_sort(WriteOrder.begin(), WriteOrder.end(),
                   [](const Rigidbody* a, const Rigidbody* b) { return a->_state->Tree < b->_state->Tree; });
  TopologyChanged = false;
}

void PhysicsInside::MarkChanged(Collider& collider) {
  if (!collider._native) return;
  LayerMoves(collider.Self().Layer());
  if (WritingPoses && collider._native->Body && !collider.IsTrigger()) return;
  if (std::exchange(collider._native->Changed, true)) return;
  ChangedColliders.push_back(&collider);
}

void PhysicsInside::MarkChanged(Rigidbody& body) {
  if (!body._state) return;
  // A body's colliders go where it goes, whether or not their own objects hear of it.
  LayersMove(body._state->SolidLayers);
  if (WritingPoses || std::exchange(body._state->Changed, true)) return;
  ChangedBodies.push_back(&body);
}

void PhysicsInside::MarkPushed(Rigidbody& body) {
  if (!std::exchange(body._state->Pushed, true)) Pushed.push_back(&body);
}

void PhysicsInside::LayersMove(LayerMask layers) {
  if (layers.Bits == 0) return;
  ++Moves;
  for (uint32_t bits = layers.Bits; bits != 0; bits &= bits - 1) LayerMoved[std::countr_zero(bits)] = Moves;
}

void PhysicsInside::EveryLayerMoves() {
  ++Moves;
  LayerMoved.fill(Moves);
}

void PhysicsInside::NoteSolidLayers(Rigidbody& body) {
  body._state->SolidLayers = {};
  for (const Collider* solid : body._state->Solids) body._state->SolidLayers.Bits |= 1u << solid->Self().Layer();
}

// Only what changed since the last sync is looked at, in creation order as if every collider and body were walked:
// the order objects reach Bullet steers how it solves.
void PhysicsInside::Sync(float stepLength) {
  if (TopologyChanged) Assign();
  if (!ChangedColliders.empty()) {
    std::vector<Collider*> changed = std::move(ChangedColliders);
    ChangedColliders.clear();
    SortInCreationOrder(changed, [](const Collider& collider) { return collider._native->Order; });
    for (Collider* collider : changed) {
      collider->_native->Changed = false;
      SyncCollider(*collider);
    }
    // The list keeps its room for the next step's, unless the sync listed more.
    if (ChangedColliders.empty()) ChangedColliders.swap(changed), ChangedColliders.clear();
  }
  if (!ChangedBodies.empty()) {
    std::vector<Rigidbody*> changed = std::move(ChangedBodies);
    ChangedBodies.clear();
    SortInCreationOrder(changed, [](const Rigidbody& body) { return body._state->Order; });
    for (Rigidbody* body : changed) {
      body->_state->Changed = false;
      SyncBody(*body);
    }
    if (ChangedBodies.empty()) ChangedBodies.swap(changed), ChangedBodies.clear();
  }
  RetiredShapes.clear();
  if (JointsPending) {
    JointsPending = false;
    for (Joint* joint : Joints) {
      if (!joint->_state->Constraint && !joint->_broken) MakeJoint(*joint);
      if (!joint->_state->Constraint && !joint->_broken) JointsPending = true;
    }
  }
  (void)stepLength;
}

void PhysicsInside::SyncCollider(Collider& collider) {
  Collider::Native& native = *collider._native;
  const Vec3 scale = collider.Self().Scale();
  if (native.NeedsShape || scale != native.BuiltScale) {
    if (native.Shape) RetiredShapes.push_back(std::move(native.Shape));
    native.Shape = collider.MakeShape(scale);
    native.Shape->setUserPointer(&collider);
    native.BuiltScale = scale;
    native.NeedsShape = false;
    if (native.Object) {
      native.Object->setCollisionShape(native.Shape.get());
      Moved(*native.Object);
    }
    if (native.Body && !collider.IsTrigger()) native.Body->_state->NeedsShape = true;
  }
  if (!native.Body || collider.IsTrigger()) {
    PlaceOwnObject(collider);
    return;
  }
  // A collider that moved within its body reshapes the compound.
  Rigidbody& body = *native.Body;
  if (!body._state->NeedsShape && !SamePose(native.Placed, Placement(body, collider))) body._state->NeedsShape = true;
  if (body._state->NeedsShape) MarkChanged(body);
}

void PhysicsInside::SyncBody(Rigidbody& body) {
  if (body._state->NeedsShape) Rebuild(body);
  PlaceBody(body);
}

}  // namespace engine

#pragma once

// The inside of the physics system. Only engine/physics and engine/ragdoll include this: it opens Bullet.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"

namespace engine {

inline btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(Vec3 position, Quat rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Throws for a value that must never reach Bullet.
void RefuseNonFinite(Vec3 value, const char* what);
void RefuseNonFinite(float value, const char* what);

// What a collision object stands for: a body's compound, or one collider of its own (static or trigger).
enum class ObjectKind { Body = 1, Collider = 2 };

struct Collider::Native {
  // What a move of the collider's object reads, and a sync's sort of what moved, come first: every figure's
  // colliders hear of their figure's moves every step, and two cache lines a collider were read for it.
  Rigidbody* Body = nullptr;
  // Waits in the world's list of what changed since the last sync.
  bool Changed = false;
  bool NeedsShape = true;
  // A character mover's capsule: never on a body, and it sets off triggers that have none.
  bool Mover = false;
  // Waits in the world's list of colliders to be put on the nearest body above them.
  bool Unassigned = false;
  // Breaks ties between colliders of one object in the order they were added.
  uint64_t Order = 0;
  std::unique_ptr<btCollisionShape> Shape;
  // Static colliders and triggers have an object of their own.
  std::unique_ptr<btCollisionObject> Object;
  // Where the shape was placed: in the body's frame, or in the world for an object of its own.
  btTransform Placed = btTransform::getIdentity();
  Vec3 BuiltScale{0};
};

struct Rigidbody::State {
  std::unique_ptr<btRigidBody> Body;
  // The layers of the solids, so that a body's move tells them without visiting each. It and the two after it are
  // what a move of the body's object and a sync's sort of what moved read, together, as with a collider's Native.
  LayerMask SolidLayers;
  bool Changed = false;
  uint64_t Order = 0;
  std::unique_ptr<btCompoundShape> Compound;
  std::vector<Collider*> Solids;
  Vec3 CenterOfMass;
  // The pose last written to the object, the simulated one, and the one before the last step.
  Pose Written;
  Pose True;
  Pose Previous;
  bool ShowsInterpolated = false;
  bool NeedsShape = true;
  bool NeedsPose = true;
  // The serial of the root of its scene tree, and its depth in it: see WriteOrder.
  std::pair<uint64_t, int> Tree;
  // Listed among the bodies with something to apply before each solver step: see PhysicsInside::Pushed.
  bool Pushed = false;
  std::optional<Pose> MoveTarget;
  Pose MoveStart;
  btVector3 Inertia{0, 0, 0};
  Vec3 Force, Torque;
  Vec3 VelocityBefore, AngularBefore, CenterBefore;

  // Whether the object still stands where its pose was last written. Writing a parent's pose shifts a child's world
  // pose by rounding, which must not count as a teleport: that would wake a sleeping child or leave it interpolated.
  bool StillWritten(const SceneObject& object) const { return Stands(object, Written); }
  static bool Stands(const SceneObject& object, const Pose& pose);
};

struct Joint::State {
  std::unique_ptr<btGeneric6DofSpring2Constraint> Constraint;
  btJointFeedback Feedback;
  Rigidbody* Own = nullptr;
  Rigidbody* Other = nullptr;
  // Where the constraint holds the anchor on the connected body (its object space), or in the world without one.
  Vec3 Connected;
  bool Configured = false;
};

struct PairKey {
  ObjectId A, B;
  // By slot, then generation: each id packed into one number, which a step's many lookups compare fastest.
  auto operator<=>(const PairKey& other) const {
    if (const auto first = Packed(A) <=> Packed(other.A); first != 0) return first;
    return Packed(B) <=> Packed(other.B);
  }
  bool operator==(const PairKey&) const = default;
  static uint64_t Packed(ObjectId id) { return uint64_t{id.Slot} << 32 | id.Generation; }
};

// A touching pair of colliders over one physics step. The normals point toward A.
struct Touch {
  Ref<Collider> A, B;
  Ref<Rigidbody> BodyA, BodyB;
  bool Trigger = false;
  float Impulse = 0;
  Vec3 RelativeVelocity;
  std::vector<ContactPoint> Contacts;
};

// Bullet's own static bodies sleep, so it never tests one against a sleeping body. A static collider here is an
// object of its own that stays awake, so the test is left out in the same way, but only once it has been made since
// either side last moved: a body that wakes then finds its contacts as they would be. A trigger is an object of its
// own too, which Bullet keeps awake and would test every step against every sleeping limb it overlaps (a corpse's
// hit volumes in a pile), so the same holds for it: it moves only when it is placed.
class RestingDispatcher final : public btCollisionDispatcher {
 public:
  RestingDispatcher(btCollisionConfiguration* configuration, const int& steps);

 private:
  static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  // A collider with an object of its own (static, a mover or a trigger), which moves only when the sync places it.
  static bool Placed(const btCollisionObject* object) { return object->getUserIndex() == int(ObjectKind::Collider); }
  const int& _steps;
};

// Bullet carries every body forward before it steps, asleep or not. One asleep and still has nowhere to go, and
// its velocity stays nothing under damping, so it is passed over.
//
// Bullet also stops a fast continuous body short of what it would pass through only when the body is one convex
// shape; a body of several colliders (a knife's blade and handle) would tunnel through the floor, so its small
// swept sphere is sent along its step here in the same way (continuous.cpp).
//
// Bullet solves each island of touching and joined bodies with the joints on it, and finds those by walking the
// whole list of joints for every island, reading both bodies of each: for a crowd of a hundred people that was a
// hundred islands times 1,400 joints of scattered reads a solver step, the most cache misses of any part of it. Here
// the joints are sorted by island as Bullet sorts them, each with its island beside it, and each island takes its
// run of joints from where the last one's ended (islands come in the order of their numbers), so the solver is
// handed the same bodies, contacts and joints in the same order.
class RestingWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar step) override;
  void integrateTransforms(btScalar step) override;
  void solveConstraints(btContactSolverInfo& info) override;

 private:
  struct IslandJoint {
    int Island;
    btTypedConstraint* Joint;
  };
  class IslandSolver;

  // The continuous bodies of several shapes that this step moves, and where each stood before it.
  std::vector<std::pair<btRigidBody*, btTransform>> _swept;
  // The joints in island order, with their islands, and the same joints alone, as the solver takes them.
  btAlignedObjectArray<IslandJoint> _byIsland;
  btAlignedObjectArray<btTypedConstraint*> _joints;
};

// Bullet's solver, counting the rows it sets up for contacts, friction and joints: what a step asks of it.
class CountingSolver final : public btSequentialImpulseConstraintSolver {
 public:
  int ContactRows = 0, FrictionRows = 0, JointRows = 0;

 protected:
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
};

struct PhysicsInside {
  PhysicsInside();
  ~PhysicsInside();

  btDefaultCollisionConfiguration Configuration;
  // Counts Bullet's steps: only a step gives a pair the contacts that forgetting it drops. An object's third user
  // index holds the step it last moved at: when it was placed or reshaped, or a body's when the dispatcher last
  // found it awake.
  int Steps = 0;
  RestingDispatcher Dispatcher{&Configuration, Steps};
  btDbvtBroadphase Broadphase;
  CountingSolver Solver;
  RestingWorld World{&Dispatcher, &Broadphase, &Solver, &Configuration};
  std::unique_ptr<btOverlapFilterCallback> Filter;

  // Each in creation order.
  std::vector<Rigidbody*> Bodies;
  std::vector<Collider*> Colliders;
  std::vector<Joint*> Joints;
  std::vector<CharacterMover*> Movers;
  // Bodies parents first, so that writing a pose never moves one already written, and one scene tree (a figure)
  // after another: writing a figure's limbs one after another finds its objects still in the cache, where writing
  // every figure's pelvis, then every chest, and so on, came back to each figure once per depth after the others had
  // pushed it out.
  std::vector<Rigidbody*> WriteOrder;
  std::vector<std::unique_ptr<btCollisionShape>> RetiredShapes;
  std::set<PairKey> Ignored;
  std::map<PairKey, Touch> Touching;
  // The touches of steps gone, kept to be filled again: a pile at rest has the same thousand touches every step.
  std::vector<std::map<PairKey, Touch>::node_type> SpareTouches;
  std::vector<std::pair<Ref<Joint>, float>> BrokenJoints;
  // While the world writes bodies' poses from Bullet's own, the bodies and their solids need no sync for it: every
  // body's written pose is taken as its own once the writing is done, and a solid keeps its place in its body. Each
  // body's own triggers, objects of their own, still go where it goes.
  bool WritingPoses = false;
  // Touches of the last step, to be told in Phase::Contacts.
  std::map<PairKey, Touch> Pending;
  bool TopologyChanged = true;
  // Colliders that came, or whose body may have changed (it came or went, or they moved under another), since the
  // last sync: only these are put on a body anew.
  std::vector<Collider*> UnassignedColliders;
  // Something was put under another object since the last sync: every collider and body is assigned and built anew.
  bool Reparented = false;
  // What moved, was reshaped or was set by code since the last sync; a sync looks at these alone.
  std::vector<Collider*> ChangedColliders;
  std::vector<Rigidbody*> ChangedBodies;
  // Bodies given a force, a torque or a target to move to since the last step's poses were written: the only ones a
  // solver step has anything to apply to, so that it need not visit every body of the world for the few that do.
  std::vector<Rigidbody*> Pushed;
  bool JointsPending = false;
  uint64_t NextOrder = 0;
  // Counts the moves of colliders: each layer keeps the count at the last time one of its colliders moved, was
  // reshaped, came or went. A repeated query reads these to know whether what it met can have changed.
  uint64_t Moves = 0;
  std::array<uint64_t, kMaxLayers> LayerMoved{};

  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Joint& joint);
  void Remove(Joint& joint);
  void MarkChanged(Collider& collider);
  void MarkChanged(Rigidbody& body);
  void MarkPushed(Rigidbody& body);
  // The colliders of a layer, or of every layer, are not where they were.
  void LayerMoves(int layer) { LayerMoved[layer] = ++Moves; }
  void LayersMove(LayerMask layers);
  void EveryLayerMoves();
  static void NoteSolidLayers(Rigidbody& body);
  // What is assigned to which body has changed: the next sync assigns anew the colliders waiting for it. Only the
  // layers of the colliders that came, went or wait to be assigned count as moved, so a person added to a crowd or
  // taken from it leaves the rays that look for ground alone.
  void Restructure() { TopologyChanged = true; }
  void Unassign(Collider& collider);
  // Drops Bullet's cached pairs of an object, so that a changed filter takes hold. Finding them walks every pair
  // there is, so an object that has not been stepped since it came or was last forgotten is passed over.
  void ForgetPairs(btCollisionObject* object);
  // An object just made has no pairs to forget until the next step.
  void Fresh(btCollisionObject& object) const { object.setUserIndex2(Steps); }
  void Moved(btCollisionObject& object) const { object.setUserIndex3(Steps); }
  void ForgetPairs(Collider& collider);
  bool Touches(const Collider& a, const Collider& b) const;
  // Two bodies or colliders of one figure (Rigidbody::SetGroup, Collider::SetGroup), which never meet.
  static bool SameFigure(const Rigidbody* bodyA, const Collider* a, const Rigidbody* bodyB, const Collider* b);
  // Whether the collider passes through the layers of every solid of the body, so that no leaf of it can meet them.
  static bool PassesAll(const Collider& collider, const Rigidbody& body);
  // A pair without a body that still meets: a mover and a trigger.
  static bool SetsOffTrigger(const Collider& a, const Collider& b);
  // The collider a leaf of the object stands for.
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
  // Whether any collider the object stands for (a body's solids, or its own collider) passes the test.
  template <class Test>
  static bool AnyColliderOf(const btCollisionObject& object, Test test) {
    if (object.getUserIndex() != int(ObjectKind::Body))
      return test(static_cast<const Collider*>(object.getUserPointer()));
    const std::vector<Collider*>& solids = static_cast<const Rigidbody*>(object.getUserPointer())->_state->Solids;
    return std::any_of(solids.begin(), solids.end(), test);
  }
  // Where a collider's shape sits in its body's frame, whose origin is the centre of mass.
  static btTransform Placement(const Rigidbody& body, const Collider& collider);

  void Sync(float stepLength);
  void SyncCollider(Collider& collider);
  void SyncBody(Rigidbody& body);
  void Assign();
  void Rebuild(Rigidbody& body);
  void PlaceOwnObject(Collider& collider);
  void PlaceBody(Rigidbody& body);
  void MakeJoint(Joint& joint);
  // Moves kinematic bodies `fraction` of the way to their targets and applies the step's forces.
  void PrepareSubStep(float fraction, float subStep);
  void WritePoses();
  // Writes a body's stepped pose to its object, or leaves a kinematic body that nothing drove to what carries it.
  void TakeStepped(Rigidbody& body);
  // Writes a body's pose as the world has it: the stepped pose, one drawn between two steps, or the true one back.
  void WriteStepped(Rigidbody& body, Vec3 position, Quat rotation);
  // Lets each mover ride its ground and leave what pushed into it, once the step's poses are written.
  void FollowMovers();
  void Gather(std::map<PairKey, Touch>& into);
  // The touch of a pair in `into`, made when it is new; the pair is put in key order, and the contact's normal with
  // it, and the contact is kept.
  Touch& Meet(std::map<PairKey, Touch>& into, Collider* a, Collider* b, ContactPoint contact);
  // Adds a contact seen from `a`, one of the touch's two sides.
  static void AddContact(Touch& touch, const Collider* a, ContactPoint contact);
  // Adds a touch for each dynamic body that a driven continuous kinematic body passed over on its way through the
  // step, from where it stood before (continuous.cpp).
  void SweepDriven(const std::vector<std::pair<Rigidbody*, btTransform>>& driven, std::map<PairKey, Touch>& into);
  void ReadJoints();
  void KeepJointFrames(const Rigidbody& body, Vec3 shift);
  void Deliver(std::map<PairKey, Touch> now);
};

// The world's inside, made on first use.
PhysicsInside& Physics();

}  // namespace engine

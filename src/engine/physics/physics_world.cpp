#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <chrono>
#include <stdexcept>
#include <utility>

#include "engine/physics/bullet_world.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Bullet keeps contacts a little apart; nearer than this they count as touching.
constexpr float kTouchingDistance = 0.01f;
// A touch tells of at most this many of its contact points.
constexpr size_t kKeptContacts = 8;

class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsInside& inside) : _inside(inside) {}

  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    // A body whose shape is not made yet meets nothing. Were its pair kept, the layers of the lone collider it
    // gets next would never be asked: the broadphase finds the pair again once the shape is there.
    if (IsBare(objectA) || IsBare(objectB)) return false;
    const Rigidbody* bodyA = BodyOf(objectA);
    const Rigidbody* bodyB = BodyOf(objectB);
    // The leaves of a compound are sorted out as they meet.
    const Collider* colliderA = PhysicsInside::ColliderOf(objectA, -1);
    const Collider* colliderB = PhysicsInside::ColliderOf(objectB, -1);
    // Two objects without a body meet only when one is a mover and the other a trigger: two flags, read once when
    // the broadphase first finds the pair.
    if (!bodyA && !bodyB) {
      return colliderA && colliderB && PhysicsInside::SetsOffTrigger(*colliderA, *colliderB) &&
             _inside.Touches(*colliderA, *colliderB);
    }
    if (bodyA == bodyB) return false;
    if (PhysicsInside::SameFigure(bodyA, colliderA, bodyB, colliderB)) return false;
    if (colliderA && colliderB) return _inside.Touches(*colliderA, *colliderB);
    // A collider against a body of several solids: none of the leaves can meet it when it passes through all their
    // layers, and then the pair is not made at all.
    return !(colliderA && PhysicsInside::PassesAll(*colliderA, *bodyB)) &&
           !(colliderB && PhysicsInside::PassesAll(*colliderB, *bodyA));
  }

  static bool IsBare(const btCollisionObject* object) {
    const btCollisionShape* shape = object->getCollisionShape();
    return !shape || (shape->isCompound() && static_cast<const btCompoundShape*>(shape)->getNumChildShapes() == 0);
  }
  static const Collider* ColliderOf(const btCollisionObject* object) {
    return static_cast<const Collider*>(object->getUserPointer());
  }
  static const Rigidbody* BodyOf(const btCollisionObject* object) {
    if (object->getUserIndex() == int(ObjectKind::Body)) return static_cast<const Rigidbody*>(object->getUserPointer());
    return ColliderOf(object)->AttachedRigidbody().Get();
  }

 private:
  const PhysicsInside& _inside;
};

PhysicsInside* gInside = nullptr;

const Collider* LeafCollider(const btCollisionShape* shape) {
  return static_cast<const Collider*>(shape->getUserPointer());
}

bool LeavesTouch(const btCollisionShape* a, const btCollisionShape* b) {
  const Collider* colliderA = LeafCollider(a);
  const Collider* colliderB = LeafCollider(b);
  return !gInside || !colliderA || !colliderB || gInside->Touches(*colliderA, *colliderB);
}

bool MixMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                  const btCollisionObjectWrapper* b, int, int) {
  const Collider* colliderA = LeafCollider(a->getCollisionShape());
  const Collider* colliderB = LeafCollider(b->getCollisionShape());
  if (!colliderA || !colliderB) return false;
  point.m_combinedFriction = (colliderA->Material().Friction + colliderB->Material().Friction) / 2;
  point.m_combinedRestitution = std::max(colliderA->Material().Bounciness, colliderB->Material().Bounciness);
  return true;
}

uint64_t Mix(uint64_t hash, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // FNV-1a over the four bytes.
  for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 0x100000001b3ull;
  return hash;
}

}  // namespace

void RefuseNonFinite(Vec3 value, const char* what) {
  if (!IsFinite(value)) throw std::invalid_argument(fmt::format("refused a non-finite {}", what));
}

void RefuseNonFinite(float value, const char* what) {
  if (!std::isfinite(value)) throw std::invalid_argument(fmt::format("refused a non-finite {}", what));
}

RestingDispatcher::RestingDispatcher(btCollisionConfiguration* configuration, const int& steps)
    : btCollisionDispatcher(configuration), _steps(steps) {
  setNearCallback(Near);
}

void RestingDispatcher::Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const int step = static_cast<RestingDispatcher&>(dispatcher)._steps;
  if (a->isActive() && !Placed(a)) a->setUserIndex3(step);
  if (b->isActive() && !Placed(b)) b->setUserIndex3(step);
  // A sleeping body was last tested as it lies if it was asleep at the step before too; a collider of its own, if it
  // has not moved since that test. A pair without an algorithm has never been tested. Kinematic bodies are moved
  // asleep or awake, so they are always tested.
  const auto tested = [&](const btCollisionObject* object) {
    if (Placed(object)) return object->getUserIndex3() < step;
    return !object->isKinematicObject() && !object->isActive() && object->getUserIndex3() < step - 1;
  };
  if (pair.m_algorithm && (Placed(a) || Placed(b)) && tested(a) && tested(b)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

btScalar CountingSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                      btPersistentManifold** manifolds, int numManifolds,
                                                      btTypedConstraint** constraints, int numConstraints,
                                                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  ContactRows += m_tmpSolverContactConstraintPool.size();
  FrictionRows +=
      m_tmpSolverContactFrictionConstraintPool.size() + m_tmpSolverContactRollingFrictionConstraintPool.size();
  JointRows += m_tmpSolverNonContactConstraintPool.size();
  return result;
}

void RestingWorld::predictUnconstraintMotion(btScalar step) {
  const btVector3 none(0, 0, 0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    if (body.isStaticOrKinematicObject()) continue;
    if (!body.isActive() && body.getLinearVelocity() == none && body.getAngularVelocity() == none) continue;
    body.applyDamping(step);
    body.predictIntegratedTransform(step, body.getInterpolationWorldTransform());
  }
}

// Gathers islands for the solver as Bullet's own callback does: each island's bodies, contacts and joints are added
// to a batch, and a batch is solved once it holds more contacts and joints than the solver's least batch.
class RestingWorld::IslandSolver final : public btSimulationIslandManager::IslandCallback {
 public:
  IslandSolver(btConstraintSolver& solver, btDispatcher& dispatcher, const btContactSolverInfo& info,
               btIDebugDraw* drawer, const btAlignedObjectArray<IslandJoint>& byIsland,
               btAlignedObjectArray<btTypedConstraint*>& joints)
      : _solver(solver), _dispatcher(dispatcher), _info(info), _drawer(drawer), _byIsland(byIsland), _joints(joints) {}

  void processIsland(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds, int manifoldCount,
                     int island) override {
    if (island < 0) {
      // Islands are not split: everything is solved at once.
      _solver.solveGroup(bodies, bodyCount, manifolds, manifoldCount, _joints.size() ? &_joints[0] : nullptr,
                         _joints.size(), _info, _drawer, &_dispatcher);
      return;
    }
    while (_next < _byIsland.size() && _byIsland[_next].Island < island) ++_next;
    const int first = _next;
    while (_next < _byIsland.size() && _byIsland[_next].Island == island) ++_next;
    const int jointCount = _next - first;
    btTypedConstraint** joints = jointCount > 0 ? &_joints[first] : nullptr;
    if (_info.m_minimumSolverBatchSize <= 1) {
      _solver.solveGroup(bodies, bodyCount, manifolds, manifoldCount, joints, jointCount, _info, _drawer, &_dispatcher);
      return;
    }
    for (int i = 0; i < bodyCount; ++i) _batchBodies.push_back(bodies[i]);
    for (int i = 0; i < manifoldCount; ++i) _batchManifolds.push_back(manifolds[i]);
    for (int i = 0; i < jointCount; ++i) _batchJoints.push_back(joints[i]);
    if (_batchManifolds.size() + _batchJoints.size() > _info.m_minimumSolverBatchSize) Flush();
  }

  // Solves what the batch holds.
  void Flush() {
    _solver.solveGroup(_batchBodies.size() ? &_batchBodies[0] : nullptr, _batchBodies.size(),
                       _batchManifolds.size() ? &_batchManifolds[0] : nullptr, _batchManifolds.size(),
                       _batchJoints.size() ? &_batchJoints[0] : nullptr, _batchJoints.size(), _info, _drawer,
                       &_dispatcher);
    _batchBodies.resize(0);
    _batchManifolds.resize(0);
    _batchJoints.resize(0);
  }

 private:
  btConstraintSolver& _solver;
  btDispatcher& _dispatcher;
  const btContactSolverInfo& _info;
  btIDebugDraw* _drawer;
  const btAlignedObjectArray<IslandJoint>& _byIsland;
  btAlignedObjectArray<btTypedConstraint*>& _joints;
  int _next = 0;
  btAlignedObjectArray<btCollisionObject*> _batchBodies;
  btAlignedObjectArray<btPersistentManifold*> _batchManifolds;
  btAlignedObjectArray<btTypedConstraint*> _batchJoints;
};

void RestingWorld::solveConstraints(btContactSolverInfo& info) {
  // A joint lies on the island of its first body, or of its second when the first is static.
  _byIsland.resize(0);
  for (int i = 0; i < m_constraints.size(); ++i) {
    btTypedConstraint* joint = m_constraints[i];
    const int island = joint->getRigidBodyA().getIslandTag();
    _byIsland.push_back({island >= 0 ? island : joint->getRigidBodyB().getIslandTag(), joint});
  }
  // Bullet's own sort on the same keys, so that joints of one island keep the order its solver would see.
  _byIsland.quickSort([](const IslandJoint& a, const IslandJoint& b) { return a.Island < b.Island; });
  _joints.resize(_byIsland.size());
  for (int i = 0; i < _byIsland.size(); ++i) _joints[i] = _byIsland[i].Joint;

  IslandSolver islands(*m_constraintSolver, *getDispatcher(), info, getDebugDrawer(), _byIsland, _joints);
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands);
  islands.Flush();
  m_constraintSolver->allSolved(info, getDebugDrawer());
}

PhysicsInside::PhysicsInside() {
  Filter = std::make_unique<PairFilter>(*this);
  World.getPairCache()->setOverlapFilterCallback(Filter.get());
  World.getSolverInfo().m_erp = 0.6f;
  World.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
  World.setForceUpdateAllAabbs(false);
  gInside = this;
  gCompoundChildShapePairCallback = LeavesTouch;
  gCompoundCompoundChildShapePairCallback = LeavesTouch;
  gContactAddedCallback = MixMaterials;
  gDeactivationTime = 1;
}

PhysicsInside::~PhysicsInside() {
  if (gInside == this) gInside = nullptr;
  World.getPairCache()->setOverlapFilterCallback(nullptr);
}

PhysicsInside& Physics() { return SystemOf<PhysicsWorld>().Native(); }

PhysicsWorld::PhysicsWorld() : _inside(std::make_unique<PhysicsInside>()) {
  SetGravity(_gravity);
  OnPhase(Phase::Input).Subscribe(*this, [this] { RestoreTruePoses(); });
  OnPhase(Phase::Simulate).Subscribe(*this, [this] { Simulate(); });
  OnPhase(Phase::Contacts).Subscribe(*this, [this] { _inside->Deliver(std::exchange(_inside->Pending, {})); });
  OnPhase(Phase::Interpolate).Subscribe(*this, [this] { Interpolate(); });
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 gravity) {
  RefuseNonFinite(gravity, "gravity");
  _gravity = gravity;
  _inside->World.setGravity(ToBullet(gravity));
  for (Rigidbody* body : _inside->Bodies) body->ApplySettings();
}

void PhysicsWorld::SetSubSteps(int count) {
  if (count < 1) throw std::invalid_argument("a physics step needs at least one solver step");
  _subSteps = count;
}

void PhysicsWorld::SetSolverIterations(int count) {
  if (count < 1) throw std::invalid_argument("the solver needs at least one iteration");
  _iterations = count;
  _inside->World.getSolverInfo().m_numIterations = count;
}

int PhysicsWorld::BodyCount() const { return static_cast<int>(_inside->Bodies.size()); }

void PhysicsWorld::Sync() { _inside->Sync(Time().PhysicsStep()); }

void PhysicsWorld::Simulate() {
  PhysicsInside& inside = *_inside;
  const float step = Time().PhysicsStep();
  const float subStep = step / static_cast<float>(_subSteps);
  inside.Sync(step);
  // A continuous kinematic body the game drives is swept along its way, so that what it passed over between two
  // steps is touched too: a blade flicked across the screen. One walk through the bodies notes that and how each
  // stood before the step.
  std::vector<std::pair<Rigidbody*, btTransform>> driven;
  for (Rigidbody* body : inside.Bodies) {
    Rigidbody::State& state = *body->_state;
    state.Previous = state.True;
    state.VelocityBefore = body->Velocity();
    state.AngularBefore = body->AngularVelocity();
    state.CenterBefore = body->WorldCenterOfMass();
    if (body->_isKinematic && body->_continuous && state.MoveTarget && !state.Solids.empty()) {
      driven.emplace_back(body, state.Body->getWorldTransform());
    }
  }

  if (_frameOfSeconds != Time().Frame()) {
    _frameOfSeconds = Time().Frame();
    _stepSecondsThisFrame = 0;
    _loadThisFrame = {};
  }
  std::map<PairKey, Touch> touching;
  for (int i = 0; i < _subSteps; ++i) {
    inside.PrepareSubStep(static_cast<float>(i + 1) / static_cast<float>(_subSteps), subStep);
    _beforeSubStep.Emit(subStep);
    for (Joint* joint : inside.Joints) {
      if (joint->ReportsForce() && joint->_state->Constraint) joint->_state->Feedback = btJointFeedback();
    }
    const auto start = std::chrono::steady_clock::now();
    inside.World.stepSimulation(subStep, 0, subStep);
    ++inside.Steps;
    _stepSecondsThisFrame += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CountLoad(inside);
    inside.Gather(touching);
  }
  _lastFrameStepSeconds = _stepSecondsThisFrame;
  _lastFrameLoad = _loadThisFrame;
  inside.SweepDriven(driven, touching);
  inside.WritePoses();
  inside.FollowMovers();
  inside.ReadJoints();
  inside.Pending = std::move(touching);
}

void PhysicsWorld::CountLoad(PhysicsInside& inside) {
  SolverLoad& load = _loadThisFrame;
  ++load.Steps;
  for (int m = 0; m < inside.Dispatcher.getNumManifolds(); ++m) {
    const int points = inside.Dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
    load.Manifolds += points > 0;
    load.Points += points;
  }
  CountingSolver& solver = inside.Solver;
  load.ContactRows += std::exchange(solver.ContactRows, 0);
  load.FrictionRows += std::exchange(solver.FrictionRows, 0);
  load.JointRows += std::exchange(solver.JointRows, 0);
}

void PhysicsWorld::Interpolate() {
  const float t = Time().StepFraction();
  for (Rigidbody* body : _inside->WriteOrder) {
    Rigidbody::State& state = *body->_state;
    if (!body->_interpolate || !state.StillWritten(body->Self())) {
      continue;
    }
    // A body that the last step left where it was (asleep, say) shows its true pose, as it is, so that writing it
    // again changes nothing: a blend of a rotation with itself would differ in its last bits each frame.
    const bool still = state.Previous.Position == state.True.Position && state.Previous.Rotation == state.True.Rotation;
    _inside->WriteStepped(
        *body, LerpUnclamped(state.Previous.Position, state.True.Position, t),
        still ? state.True.Rotation : SlerpUnclamped(state.Previous.Rotation, state.True.Rotation, t));
    state.ShowsInterpolated = true;
  }
  for (Rigidbody* body : _inside->WriteOrder) {
    if (body->_state->ShowsInterpolated) body->_state->Written = body->Self().WorldPose();
  }
  for (CharacterMover* mover : _inside->Movers) mover->ShowBetweenSteps(t);
}

void PhysicsWorld::RestoreTruePoses() {
  for (Rigidbody* body : _inside->WriteOrder) {
    Rigidbody::State& state = *body->_state;
    if (!state.ShowsInterpolated) continue;
    // A pose the game wrote since is a teleport, and stays.
    if (!state.StillWritten(body->Self())) {
      state.ShowsInterpolated = false;
      continue;
    }
    body->Self().SetPositionAndRotation(state.True.Position, state.True.Rotation);
  }
  for (Rigidbody* body : _inside->WriteOrder) {
    if (std::exchange(body->_state->ShowsInterpolated, false)) body->_state->Written = body->Self().WorldPose();
  }
  for (CharacterMover* mover : _inside->Movers) mover->RestoreTruePose();
}

uint64_t PhysicsWorld::StateHash() const {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const Rigidbody* body : _inside->Bodies) {
    const btRigidBody& native = *body->_state->Body;
    const btTransform& transform = native.getWorldTransform();
    const btQuaternion rotation = transform.getRotation();
    for (int i = 0; i < 3; ++i) {
      hash = Mix(hash, transform.getOrigin()[i]);
      hash = Mix(hash, native.getLinearVelocity()[i]);
      hash = Mix(hash, native.getAngularVelocity()[i]);
    }
    for (int i = 0; i < 4; ++i) hash = Mix(hash, rotation[i]);
  }
  return hash;
}

void PhysicsInside::Gather(std::map<PairKey, Touch>& into) {
  for (int m = 0; m < Dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold& manifold = *Dispatcher.getManifoldByIndexInternal(m);
    // The points of a manifold nearly always lie between the same two colliders, so their touch is looked up once.
    Touch* touch = nullptr;
    const Collider* lastA = nullptr;
    const Collider* lastB = nullptr;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      if (point.getDistance() > kTouchingDistance) continue;
      Collider* a = ColliderOf(manifold.getBody0(), point.m_index0);
      Collider* b = ColliderOf(manifold.getBody1(), point.m_index1);
      if (!a || !b) continue;
      ContactPoint contact{FromBullet(point.getPositionWorldOnB()), FromBullet(point.m_normalWorldOnB),
                           point.getDistance(), point.getAppliedImpulse()};
      if (touch && a == lastA && b == lastB) {
        AddContact(*touch, a, contact);
        continue;
      }
      touch = &Meet(into, a, b, contact);
      lastA = a;
      lastB = b;
    }
  }
}

Touch& PhysicsInside::Meet(std::map<PairKey, Touch>& into, Collider* a, Collider* b, ContactPoint contact) {
  if (PairKey::Packed(b->Id()) < PairKey::Packed(a->Id())) {
    std::swap(a, b);
    contact.Normal = -contact.Normal;
  }
  const PairKey key{a->Id(), b->Id()};
  auto found = into.lower_bound(key);
  if (found == into.end() || found->first != key) {
    if (SpareTouches.empty()) {
      found = into.emplace_hint(found, key, Touch());
    } else {
      // A touch of a step gone, its contacts' room kept.
      std::map<PairKey, Touch>::node_type spare = std::move(SpareTouches.back());
      SpareTouches.pop_back();
      spare.key() = key;
      Touch& reused = spare.mapped();
      std::vector<ContactPoint> room = std::move(reused.Contacts);
      room.clear();
      reused = Touch();
      reused.Contacts = std::move(room);
      found = into.insert(found, std::move(spare));
    }
  }
  Touch& touch = found->second;
  if (!touch.A) {
    touch.A = a;
    touch.B = b;
    touch.BodyA = a->AttachedRigidbody();
    touch.BodyB = b->AttachedRigidbody();
    touch.Trigger = a->IsTrigger() || b->IsTrigger();
    const auto pointVelocity = [&](const Rigidbody* body) {
      if (!body) return Vec3();
      const Rigidbody::State& state = *body->_state;
      return state.VelocityBefore + Cross(state.AngularBefore, contact.Point - state.CenterBefore);
    };
    touch.RelativeVelocity = pointVelocity(touch.BodyA.Get()) - pointVelocity(touch.BodyB.Get());
    touch.Contacts.reserve(kKeptContacts);
  }
  AddContact(touch, a, contact);
  return touch;
}

void PhysicsInside::AddContact(Touch& touch, const Collider* a, ContactPoint contact) {
  if (touch.A.Get() != a) contact.Normal = -contact.Normal;
  touch.Impulse += contact.Impulse;
  if (touch.Contacts.size() < kKeptContacts) touch.Contacts.push_back(contact);
}

Collider* PhysicsInside::ColliderOf(const btCollisionObject* object, int childIndex) {
  if (!object->getCollisionShape()->isCompound()) {
    return static_cast<Collider*>(object->getCollisionShape()->getUserPointer());
  }
  const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
  if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
  return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

}  // namespace engine

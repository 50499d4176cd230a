// The physics world hands the solver its islands in its own way; a step must come out exactly as Bullet's own.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

// Chains of capsules joined end to end, on a floor, in one kind of world or the other.
template <class World>
class Chains {
 public:
  explicit Chains(int leastBatch) : _world(&_dispatcher, &_broadphase, &_solver, &_configuration) {
    _world.setGravity({0, -9.81f, 0});
    _world.getSolverInfo().m_minimumSolverBatchSize = leastBatch;
    Add(0, _floorShape, btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
    // Joints are added out of the chains' order, so that sorting them by island moves them about. Chains 2 and 3
    // lean on each other and make one island; chain 4 hangs from the world, whose side of a joint has no island.
    for (const int chain : {4, 1, 3, 0, 2, 5}) {
      const float x = chain == 3 ? 2.6f : 2.0f * static_cast<float>(chain);
      btRigidBody* above = nullptr;
      for (int link = 0; link < 4; ++link) {
        const btVector3 at(x + 0.1f * static_cast<float>(link), 0.5f + 0.6f * static_cast<float>(link), 0);
        btRigidBody* body = Add(1, _linkShape, btTransform(btQuaternion::getIdentity(), at));
        if (above) {
          Join(*above, *body, at - btVector3(0, 0.3f, 0));
        } else if (chain == 4) {
          Join(btTypedConstraint::getFixedBody(), *body, at - btVector3(0, 0.3f, 0));
        }
        above = body;
      }
    }
  }

  ~Chains() {
    for (auto& joint : _joints) _world.removeConstraint(joint.get());
    for (auto& body : _bodies) _world.removeRigidBody(body.get());
  }

  void Step() { _world.stepSimulation(0.01f, 0, 0.01f); }

  // Every body's pose and velocities, bit for bit.
  std::vector<float> State() const {
    std::vector<float> state;
    for (const auto& body : _bodies) {
      const btTransform& pose = body->getWorldTransform();
      const btQuaternion rotation = pose.getRotation();
      for (int i = 0; i < 3; ++i) {
        state.insert(state.end(), {pose.getOrigin()[i], body->getLinearVelocity()[i], body->getAngularVelocity()[i]});
      }
      for (int i = 0; i < 4; ++i) state.push_back(rotation[i]);
    }
    return state;
  }

 private:
  btRigidBody* Add(float mass, btCollisionShape& shape, const btTransform& pose) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform = pose;
    _bodies.push_back(std::make_unique<btRigidBody>(info));
    _world.addRigidBody(_bodies.back().get());
    return _bodies.back().get();
  }

  void Join(btRigidBody& a, btRigidBody& b, const btVector3& at) {
    const btTransform pivot(btQuaternion::getIdentity(), at);
    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, a.getWorldTransform().inverse() * pivot,
                                                                  b.getWorldTransform().inverse() * pivot);
    for (int axis = 3; axis < 6; ++axis) joint->setLimit(axis, -0.5f, 0.5f);
    _world.addConstraint(joint.get(), true);
    _joints.push_back(std::move(joint));
  }

  btDefaultCollisionConfiguration _configuration;
  btCollisionDispatcher _dispatcher{&_configuration};
  btDbvtBroadphase _broadphase;
  btSequentialImpulseConstraintSolver _solver;
  World _world;
  btBoxShape _floorShape{btVector3(20, 0.5f, 5)};
  btCapsuleShape _linkShape{0.1f, 0.4f};
  std::vector<std::unique_ptr<btRigidBody>> _bodies;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> _joints;
};

TEST(Islands, TheWorldSolvesEveryIslandAsBulletDoes) {
  // Bullet's default gathers islands into batches of at least 128 contacts and joints; 1 solves each alone.
  for (const int leastBatch : {128, 1}) {
    SCOPED_TRACE(leastBatch);
    Chains<btDiscreteDynamicsWorld> bullet(leastBatch);
    Chains<RestingWorld> ours(leastBatch);
    // Long enough for the chains to fall, tangle and come to rest, some islands asleep while others still move.
    for (int step = 0; step < 400; ++step) {
      bullet.Step();
      ours.Step();
      const std::vector<float> expected = bullet.State(), actual = ours.State();
      ASSERT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)), 0) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace engine

// Telling components of touches, after the step and outside Bullet.

#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

enum class Moment { Enter, Stay, Exit };

// The collider's object hears first, then its body's object.
template <class Listener, class Call>
void Tell(const Ref<Collider>& collider, const Ref<Rigidbody>& body, Call call) {
  if (!collider) return;
  std::vector<Ref<Listener>> listeners = collider->Self().GetAll<Listener>();
  if (body && &body->Self() != &collider->Self()) {
    for (const Ref<Listener>& listener : body->Self().GetAll<Listener>()) listeners.push_back(listener);
  }
  for (const Ref<Listener>& listener : listeners) {
    const auto* component = dynamic_cast<const Component*>(listener.Get());
    if (!component || !component->IsActiveAndEnabled()) continue;
    Guarded(component, [&] { call(*listener); });
  }
}

Collision SeenFrom(const Touch& touch, bool fromA) {
  Collision collision;
  collision.This = fromA ? touch.A : touch.B;
  collision.ThisBody = fromA ? touch.BodyA : touch.BodyB;
  collision.Other = fromA ? touch.B : touch.A;
  collision.OtherBody = fromA ? touch.BodyB : touch.BodyA;
  collision.Impulse = touch.Impulse;
  collision.RelativeVelocity = fromA ? touch.RelativeVelocity : -touch.RelativeVelocity;
  collision.Contacts = touch.Contacts;
  Vec3 normal;
  for (ContactPoint& contact : collision.Contacts) {
    if (!fromA) contact.Normal = -contact.Normal;
    normal += contact.Normal;
  }
  collision.Normal = Normalized(normal);
  return collision;
}

void Report(const Touch& touch, Moment moment) {
  if (touch.Trigger) {
    if (moment == Moment::Stay) return;
    const auto tell = [&](const Ref<Collider>& self, const Ref<Rigidbody>& body, const Ref<Collider>& other) {
      Tell<ITriggerListener>(self, body, [&](ITriggerListener& listener) {
        if (!other) return;
        moment == Moment::Enter ? listener.TriggerEnter(*other) : listener.TriggerExit(*other);
      });
    };
    tell(touch.A, touch.BodyA, touch.B);
    tell(touch.B, touch.BodyB, touch.A);
    return;
  }
  for (const bool fromA : {true, false}) {
    const Collision collision = SeenFrom(touch, fromA);
    Tell<ICollisionListener>(collision.This, collision.ThisBody, [&](ICollisionListener& listener) {
      switch (moment) {
        case Moment::Enter:
          listener.CollisionEnter(collision);
          break;
        case Moment::Stay:
          listener.CollisionStay(collision);
          break;
        case Moment::Exit:
          listener.CollisionExit(collision);
          break;
      }
    });
  }
}

}  // namespace

void PhysicsInside::Deliver(std::map<PairKey, Touch> now) {
  // Work out every event first: a handler may change what touches what.
  std::vector<std::pair<Touch, Moment>> events;
  // Nothing changes between two sides that both sleep (a collider without a body always does), so such a pair hears
  // no stay until one wakes: a yard of corpses at rest costs no calls.
  const auto asleep = [](const Ref<Rigidbody>& body) { return !body || body->IsSleeping(); };
  // Both maps are in key order, so one walk through each finds what stays, what began and what ended.
  std::vector<const Touch*> ended;
  auto before = Touching.begin();
  for (auto& [key, touch] : now) {
    for (; before != Touching.end() && before->first < key; ++before) ended.push_back(&before->second);
    const bool staying = before != Touching.end() && before->first == key;
    if (staying) ++before;
    if (staying && asleep(touch.BodyA) && asleep(touch.BodyB)) continue;
    events.emplace_back(touch, staying ? Moment::Stay : Moment::Enter);
  }
  for (; before != Touching.end(); ++before) ended.push_back(&before->second);
  for (const Touch* touch : ended) {
    Touch gone = *touch;
    gone.Impulse = 0;
    gone.Contacts.clear();
    events.emplace_back(std::move(gone), Moment::Exit);
  }
  std::map<PairKey, Touch> past = std::exchange(Touching, std::move(now));
  while (!past.empty()) SpareTouches.push_back(past.extract(past.begin()));
  for (const auto& [touch, moment] : events) Report(touch, moment);

  for (auto& [joint, force] : std::exchange(BrokenJoints, {})) {
    if (joint) joint->_brokenSignal.Emit(force);
  }
}

}  // namespace engine

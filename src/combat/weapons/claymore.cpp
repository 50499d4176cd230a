/*
 * Arms the mine in StartStep by subscribing to the drag's release and to each zone. A release
 * shows the wires; a zone's signal leads to Trip, which recolours them and starts the delayed
 * blast. The subscriptions live in one lifetime held by the mine.
 */
#include "combat/weapons/claymore.h"

#include "combat/weapons/snap.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shape.h"
#include "engine/tasks/task.h"
#include "world/drag/abstract_draggable.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(TripZone);
REGISTER_TYPE(Claymore);

void TripZone::TriggerEnter(Collider& other) {
  if (!other.AttachedRigidbody()) return;
  // A zone with no mine above it skips this test and reports any body.
  if (const Ref<Claymore> mine = Self().GetInParents<Claymore>(); mine && other.Self().IsUnder(mine->Self())) return;
  _entered.Emit();
}

void Claymore::Describe(Fields& fields) {
  ExplosionWeapon::Describe(fields);
  FIELD(_snap);
  FIELD(_triggerZones);
  FIELD(_lasers);
  FIELD(_green);
  FIELD(_red);
}

void Claymore::StartStep() {
  if (_snap) _snap->Init(AudioService());
  if (_drag) _drag->OnRelease().Subscribe(_subscriptions, [this] { ShowWires(); });
  for (const Ref<Shape>& wire : _lasers) {
    wire->Self().SetActive(false);
    wire->SetColor(_green);
  }
  for (const Ref<TripZone>& zone : _triggerZones) zone->Entered().Subscribe(_subscriptions, [this] { Trip(); });
}

bool Claymore::WiresShown() const {
  return std::ranges::any_of(_lasers, [](const Ref<Shape>& wire) { return wire && wire->Self().IsActiveSelf(); });
}

void Claymore::ShowWires() {
  for (const Ref<Shape>& wire : _lasers) wire->Self().SetActive(true);
}

void Claymore::Trip() {
  // Only the first entry counts: zones entered at 0 and 0.1 s give one blast at 0.25 s. A mine
  // already blown up by other means does not trip.
  if (_tripped || IsExploded()) return;
  _tripped = true;
  for (const Ref<Shape>& wire : _lasers) wire->SetColor(_red);
  // Run by the mine, so a mine removed in the meantime stays quiet.
  Run([](Claymore& self) -> Task<> {
    co_await Delay(kTripDelay);
    self.Explosion();
  }(*this));
}

}  // namespace cast

/*
 * Gives objects slots in a table and tells a slot's successive users apart by generation, so a Ref
 * to a gone object stays false when another takes its slot.
 */
#include "engine/core/object.h"

#include <stdexcept>

#include "engine/core/names.h"

namespace engine {
namespace {

std::vector<uint32_t> freeSlots;

}  // namespace

std::vector<uint32_t> Object::_generations;

Object::Object() {
  if (freeSlots.empty()) {
    freeSlots.push_back(static_cast<uint32_t>(_generations.size()));
    // Starts at 1 because IsAlive treats generation 0 as no object.
    _generations.push_back(1);
  }
  _id = {freeSlots.back(), _generations[freeSlots.back()]};
  freeSlots.pop_back();
}

Object::~Object() { Expire(); }

void Object::Expire() {
  // The destructor calls this again after an early Expire; without the test the slot would be
  // freed twice.
  if (!IsAlive(_id)) return;
  ++_generations[_id.Slot];
  freeSlots.push_back(_id.Slot);
}

std::string Object::ClassName() const { return TypeName(typeid(*this)); }

void ThrowDeadRef() { throw std::logic_error("used a reference whose target is gone or was never set"); }

}  // namespace engine

/*
 * Lends out the records of blows from one pool and takes them back, so that repeated blows reuse
 * memory. GetOne makes a record only when the free list is empty, then takes the top one and
 * overwrites its fields; Release clears them and pushes it back. Nothing here takes a lock, so
 * both must stay on one thread.
 */
#include "world/damage/melee_custom_data.h"

#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace world {

namespace {

// Every record ever made lives here for the whole run, so a Ref to one never dangles; the free list is a stack.
struct Pool {
  std::vector<std::unique_ptr<MeleeCustomData>> All;
  std::vector<MeleeCustomData*> Free;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

MeleeCustomData& MeleeCustomData::GetOne(engine::Ref<engine::Object> sourceObj, std::string sourceName,
                                         bool enableDelay, bool enableFX, bool playAudio, bool playAnimation,
                                         MeleeDamageType damageType, engine::Ref<engine::Collider> collider) {
  Pool& pool = ThePool();
  if (pool.Free.empty()) {
    pool.All.push_back(std::make_unique<MeleeCustomData>());
    pool.Free.push_back(pool.All.back().get());
  }
  MeleeCustomData& record = *pool.Free.back();
  pool.Free.pop_back();
  record._out = true;
  record.EnableDelay = enableDelay;
  record.EnableFX = enableFX;
  record.PlayAudio = playAudio;
  record.SourceObj = sourceObj;
  record.SourceName = std::move(sourceName);
  record.DamageType = damageType;
  record.StruckCollider = collider;
  record.PlayAnimation = playAnimation;
  return record;
}

void MeleeCustomData::Release() {
  // Pushing the same pointer twice would let two later GetOne calls share one record.
  if (!_out) return;
  _out = false;
  EnableDelay = EnableFX = PlayAudio = PlayAnimation = false;
  SourceObj = nullptr;
  SourceName.clear();
  DamageType = MeleeDamageType::Sharp;
  StruckCollider = nullptr;
  ThePool().Free.push_back(this);
}

int MeleeCustomData::CountOut() {
  const Pool& pool = ThePool();
  // With five made and three free, two are still waiting for their Release.
  return static_cast<int>(pool.All.size() - pool.Free.size());
}

int MeleeCustomData::CountKept() { return static_cast<int>(ThePool().Free.size()); }

}  // namespace world

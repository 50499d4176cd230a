/*
 * Lends pooled particle effects by name, up to a limit for each, and tracks every loan in _out
 * until it ends. Initialize must run first, as it builds the pools. Release, AutoRelease, the end
 * of a borrower's Lifetime and RescueOrphans all finish in TakeBack, which drops the record before
 * the effect goes back to its pool. A loan is known by its number, not its effect, because the
 * same effect is lent again: a late TakeBack for an ended loan finds no record and does nothing.
 */
#include "frame/effects/vfx_factory.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"

namespace frame {

// Sits in the borrower's lifetime and brings the effect back when that ends.
struct VFXFactory::Loan final : Activity {
  Loan(Ref<VFXFactory> factory, uint64_t number) : Factory(factory), Number(number) {}
  void End() override {
    // The flag is set before TakeBack, which cancels this loan's handle; should that lead back
    // here, the second call stops at once.
    if (std::exchange(Ended, true)) return;
    if (Factory) Factory->TakeBack(Number);
  }
  bool HasEnded() const override { return Ended; }

  Ref<VFXFactory> Factory;
  uint64_t Number;
  bool Ended = false;
};

VFXFactory::~VFXFactory() {
  // _out is emptied before the first Cancel, so a TakeBack reached from it finds nothing and
  // cannot erase from the list being walked.
  for (Out& out : std::exchange(_out, {})) out.Borrower.Cancel();
}

void VFXFactory::Initialize() {
  _vfxHolder = SceneObject::Create("VFX Pool");
  for (const ParticleData& data : _vfxData.ParticleData) {
    if (_pools.contains(data.Name)) throw std::invalid_argument("the effect \"" + data.Name + "\" is listed twice");
    auto pool = std::make_unique<Pool>(data.Particle, data, _vfxHolder);
    // Half the limit, rounded down: 10 gives 5 and 1 gives none.
    pool->Prewarm(data.MaxCount / 2);
    _pools.emplace(data.Name, std::move(pool));
  }
  // The last phase before destruction: an effect whose parent dies this frame is still ours to take back.
  OnPhase(Phase::Presentation).Subscribe(*this, [this] { RescueOrphans(); });
}

void VFXFactory::Dispose() {
  _cancellationDisposable.EndActivities();
  for (Out& out : std::exchange(_out, {})) out.Borrower.Cancel();
}

VFXFactory::Pool* VFXFactory::Find(std::string_view name) const {
  const auto found = _pools.find(name);
  if (found != _pools.end()) return found->second.get();
  LogError("there is no effect \"{}\" in the effects table", name);
  return nullptr;
}

bool VFXFactory::TryGetParticle(std::string_view name, Ref<ParticleSystem>& particle) {
  // Cleared first, so a refusal leaves the caller with an empty reference and not an older effect.
  particle = {};
  Pool* pool = Find(name);
  if (!pool || pool->CountActive() >= pool->Data.MaxCount) return false;
  particle = pool->Get();
  _out.push_back({pool, particle, ++_loans, {}});
  return true;
}

bool VFXFactory::TryGetParticle(std::string_view name, Ref<ParticleSystem>& particle, Lifetime& borrower) {
  if (!TryGetParticle(name, particle)) return false;
  // The call above has just pushed this loan, so it is the last record.
  Out& out = _out.back();
  out.Borrower = borrower.Own(std::make_shared<Loan>(this, out.Number));
  return true;
}

void VFXFactory::Release(std::string_view name, Ref<ParticleSystem> particle) {
  // The name is only checked here. The pool comes from the loan's record, so the effect returns to
  // the pool it came from, and an effect that is not out is ignored.
  if (!Find(name) || !particle) return;
  const auto out = std::find_if(_out.begin(), _out.end(), [&](const Out& o) { return o.Effect == particle; });
  if (out != _out.end()) TakeBack(out->Number);
}

void VFXFactory::TakeBack(uint64_t number) {
  const auto out = std::find_if(_out.begin(), _out.end(), [&](const Out& o) { return o.Number == number; });
  if (out == _out.end()) return;
  // The record is moved out and erased before Cancel, because Cancel may end in a TakeBack of the
  // same number.
  Out taken = std::move(*out);
  _out.erase(out);
  taken.Borrower.Cancel();
  // At teardown the effects stay where they are and go with the scene.
  if (!_vfxHolder || _vfxHolder->IsDoomed() || !_vfxHolder->IsActive()) return;
  taken.From->Release(taken.Effect);
}

void VFXFactory::AutoRelease(std::string_view name, Ref<ParticleSystem> particle) {
  Pool* pool = Find(name);
  if (!pool || !particle) return;
  const auto out = std::find_if(_out.begin(), _out.end(), [&](const Out& o) { return o.Effect == particle; });
  if (out == _out.end()) return;
  _cancellationDisposable.Run([this, particle, number = out->Number, seconds = pool->Data.Duration]() -> Task<> {
    co_await Delay(seconds);
    // An effect destroyed during the delay is left to RescueOrphans, which drops records whose
    // effect is gone.
    if (!particle) co_return;
    particle->Stop();
    // Particles still alive after Stop get to finish: with a Duration of 1 the effect stops after
    // a second but goes back only at a count of 0.
    co_await Until([particle] { return !particle || particle->Count() == 0; });
    TakeBack(number);
  });
}

void VFXFactory::RescueOrphans() {
  // Numbers are gathered first because TakeBack erases from _out, which would break the loop over
  // it.
  std::vector<uint64_t> orphans;
  for (const Out& out : _out) {
    if (!out.Effect) {
      orphans.push_back(out.Number);
      continue;
    }
    const Ref<SceneObject> parent = out.Effect->Self().Parent();
    if (parent && parent->IsDoomed()) {
      // Out from under the dying parent first, or the pool would see a doomed copy and forget it. A borrower that
      // still lives no longer has it.
      out.Effect->Self().SetParent({});
      orphans.push_back(out.Number);
    }
  }
  for (const uint64_t number : orphans) TakeBack(number);
}

int VFXFactory::CountOut(std::string_view name) const {
  // Looked up directly rather than through Find, so asking about an unknown name gives 0 and logs
  // nothing.
  const auto found = _pools.find(name);
  return found == _pools.end() ? 0 : found->second->CountActive();
}

int VFXFactory::CountKept(std::string_view name) const {
  const auto found = _pools.find(name);
  return found == _pools.end() ? 0 : found->second->CountInactive();
}

}  // namespace frame

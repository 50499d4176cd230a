#include "entities.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "by_finger.h"
#include "characters/character.h"
#include "characters/damage/character_damage_handler.h"
#include "characters/damage/melee_damage_handler.h"
#include "characters/glimba/flying_glimba_head.h"
#include "characters/glimba/glimba_character.h"
#include "characters/locomotion/custom_character_controller.h"
#include "characters/monster/monster_attack.h"
#include "characters/monster/monster_character_controller.h"
#include "characters/parts/character_part.h"
#include "characters/props/character_ik.h"
#include "characters/props/character_prop_handler.h"
#include "characters/props/custom_prop.h"
#include "characters/titan/attachment_manager.h"
#include "characters/titan/titan_character.h"
#include "combat/weapon.h"
#include "engine/container/scope_root.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "engine/render/shape.h"
#include "engine/scene/scene_object.h"
#include "player.h"
#include "sandbox/objects/common_obj.h"
#include "script.h"
#include "units/flying/heli_speaker.h"
#include "units/ground/gubba.h"
#include "units/ground/morvo_gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/damage/infection.h"
#include "world/objects/abstract_object.h"
#include "world/objects/ai_switch.h"
#include "world/repository/factory.h"
#include "world/repository/sandbox_repository.h"

namespace playtest {
namespace {

using engine::Ref;
using engine::SceneObject;
using world::IRepositoryEntity;

// Plain zero rather than -0, which reads oddly in a script.
double Rounded(float value) { return std::round(static_cast<double>(value) * 1e4) / 1e4 + 0.0; }

// The sandbox scene's scope; scripts that spawn in another scene fail here.
engine::Scope& SandboxScope() {
  const Ref<engine::Scope> scope = SceneScope();
  if (!scope || !scope->Find<world::IMainFactory>()) throw Failure{"a scene with the sandbox's factory", "none"};
  return *scope;
}

SceneObject& RootOf(IRepositoryEntity& entity) { return dynamic_cast<engine::Component&>(entity).Self(); }

// A character's animated body, or the object that carries the thing's rigid body, or the thing itself.
SceneObject& MainBody(IRepositoryEntity& entity) {
  if (auto* character = dynamic_cast<cast::Character*>(&entity)) return character->Body();
  SceneObject& root = RootOf(entity);
  const Ref<engine::Rigidbody> body = root.GetInChildren<engine::Rigidbody>();
  return body ? body->Self() : root;
}

std::string_view KindOf(IRepositoryEntity& entity) {
  if (dynamic_cast<cast::Character*>(&entity)) return "character";
  if (dynamic_cast<cast::Weapon*>(&entity)) return "weapon";
  return "object";
}

void AddHealth(const world::IHealth& health, Json& facts) {
  facts["health"] = health.CurrentHealth();
  facts["maxHealth"] = health.MaxHealth();
  facts["dead"] = health.IsDead();
}

// Health as far as each kind has one: props and units through the object base, characters their own. Weapons have
// none of their own, so theirs stay null.
void AddHealth(IRepositoryEntity& entity, Json& facts) {
  facts["health"] = facts["maxHealth"] = facts["dead"] = nullptr;
  if (auto* object = dynamic_cast<world::AbstractObject*>(&entity)) AddHealth(object->Health(), facts);
  if (auto* character = dynamic_cast<cast::Character*>(&entity)) AddHealth(character->Health(), facts);
}

// A side by its name, and a mix of sides by their names joined with commas, lowest bit first.
std::string TeamName(cast::TeamTypes team) {
  if (const std::string_view name = engine::EnumName(team); !name.empty()) return std::string(name);
  std::string names;
  for (int bit = 1; bit <= static_cast<int>(cast::TeamTypes::All); bit <<= 1) {
    if ((static_cast<int>(team) & bit) == 0) continue;
    if (!names.empty()) names += ", ";
    names += engine::EnumName(static_cast<cast::TeamTypes>(bit));
  }
  return names;
}

// How far fire has blackened the body, from 0 to 1: its darkest shape.
double Charred(const cast::Character& character) {
  float darkest = 0;
  for (const Ref<engine::Shape>& shape : character.Self().GetAllInChildren<engine::Shape>()) {
    if (shape) darkest = std::max(darkest, shape->Scorch());
  }
  return Rounded(darkest);
}

bool IsBurning(cast::Character& character) {
  const auto* fire = dynamic_cast<const cast::CharacterElementalHandler*>(
      character.DamageHandler().GetHandler(world::HitType::Elemental));
  return fire && fire->IsBurning();
}

// How far each foot's ankle has drawn away from the end of its shin, the larger of the two: a standing person
// keeps it near 0, and a stretched or stuck ankle shows as a gap between shin and foot.
double FootGap(const cast::Character& character) {
  float widest = 0;
  for (const engine::Muscle& muscle : character.RagdollRig().Muscles()) {
    if (muscle.Group != engine::MuscleGroup::Foot || muscle.Severed || !muscle.Joint) continue;
    const engine::Joint& joint = *muscle.Joint;
    const Ref<engine::Rigidbody> shin = joint.ConnectedBody();
    if (!shin) continue;
    const engine::Vec3 ankle = joint.Self().ToWorld(joint.Anchor());
    widest = std::max(widest, glm::distance(ankle, shin->Self().ToWorld(joint.ConnectedAnchor())));
  }
  return Rounded(widest);
}

// Degrees the held prop's barrel points above the holder's forward, below it negative; past 90 it points back.
Json Barrel(const cast::Character& character) {
  const cast::CharacterPropHandler& hand = character.PropHandler();
  if (!hand.IsPickedUp() || !hand.Prop()) return nullptr;
  const engine::Vec3 barrel = hand.Prop()->Origin().Forward();
  const engine::Vec3 ahead = character.Body().Forward();
  const float along =
      glm::dot(engine::Vec3(barrel.x, 0, barrel.z), engine::Normalized(engine::Vec3(ahead.x, 0, ahead.z)));
  return Rounded(engine::Degrees(std::atan2(barrel.y, along)));
}

// The ragdoll's state name, the team, the height of the head, how many limbs are lost, the id of what it holds,
// whether it dances and burns, and how charred it is.
void AddCharacterFacts(cast::Character& character, Json& facts) {
  facts["ragdoll"] = engine::EnumName(character.State());
  facts["team"] = TeamName(character.CharacterTeam);
  const Ref<world::IInfected> infected = character.Self().Get<world::IInfected>();
  facts["infected"] = infected ? Json(infected->IsInfected()) : Json();
  const Ref<cast::CharacterPart> head = character.Head();
  facts["headY"] = head ? Json(Rounded(head->Self().Position().y)) : Json();
  facts["footGap"] = FootGap(character);
  const auto& parts = character.Parts();
  facts["severed"] =
      std::count_if(parts.begin(), parts.end(), [](const auto& part) { return part && part->Disconnected; });
  const Ref<cast::CustomProp> prop = character.PropHandler().IsPickedUp() ? character.PropHandler().Prop() : nullptr;
  const Ref<cast::Weapon> weapon = prop ? prop->Self().GetInParents<cast::Weapon>() : nullptr;
  facts["holding"] = weapon ? Json(weapon->NameKey()) : Json();
  const std::optional<float> aimError = character.IK() ? character.IK()->AimError() : std::nullopt;
  facts["aimError"] = aimError ? Json(Rounded(*aimError)) : Json();
  facts["barrel"] = Barrel(character);
  facts["dancing"] = character.Locomotion().IsDancing();
  facts["stunned"] = character.Locomotion().IsStunned();
  facts["burning"] = IsBurning(character);
  facts["charred"] = Charred(character);
  if (auto* brain = dynamic_cast<cast::MonsterCharacterController*>(&character.Locomotion())) {
    facts["ai"] = brain->IsAiEnabled();
    facts["attack"] = brain->CurrentAttack() ? Json(brain->CurrentAttack()->ClassName()) : Json();
    // Per kind of attack, how often it reached something.
    Json landed = Json::object();
    for (const auto& attack : brain->Attacks()) {
      const std::string kind = attack->ClassName();
      landed[kind] = landed.value(kind, 0) + attack->Landed();
    }
    facts["landed"] = landed;
  }
  // A screen head's flight: whether it is off the body, and its own health.
  if (auto* glimba = dynamic_cast<cast::GlimbaCharacter*>(&character)) {
    facts["headFlying"] = glimba->DisconnectedHead();
    facts["headHealth"] = glimba->FlyingHead().Health().CurrentHealth();
  }
}

// A titan's armour, by group: the pieces still on; and the names of the weapon slots that still work.
void AddTitanFacts(cast::TitanCharacter& titan, Json& facts) {
  Json armour = Json::object();
  Json slots = Json::array();
  for (const cast::TitanWeapon& weapon : titan.Weapons()) {
    if (weapon.IsEnable) slots.push_back(weapon.Id);
  }
  for (const std::string_view name : {"Head", "Chest", "Shoulders", "Legs", "Speakers", "Back"}) {
    if (cast::CharacterAttachmentGroup* group = titan.Attachments().Group(name))
      armour[std::string(name)] = group->PiecesLeft();
  }
  facts["armour"] = armour;
  facts["slots"] = slots;
}

// Whether a ground unit's head is out, its AI on, its tongue busy with a gun, and whether it is stunned.
void AddUnitFacts(cast::Gubba& unit, Json& facts) {
  facts["headShown"] = unit.Head().HeadIsShown();
  facts["ai"] = unit.IsAiEnabled();
  facts["eating"] = unit.IsTakingOver();
  facts["stunned"] = unit.IsStunned();
}

Json Facts(IRepositoryEntity& entity, const std::string* label) {
  SceneObject& body = MainBody(entity);
  const engine::Vec3 at = body.Position();
  const Ref<engine::Rigidbody> rigidbody = body.Get<engine::Rigidbody>();
  Json facts = {{"exists", true},
                {"label", label ? Json(*label) : Json()},
                {"id", entity.NameKey()},
                {"kind", KindOf(entity)},
                {"class", dynamic_cast<engine::Object&>(entity).ClassName()},
                {"x", Rounded(at.x)},
                {"y", Rounded(at.y)},
                {"z", Rounded(at.z)},
                {"speed", rigidbody ? Rounded(glm::length(rigidbody->Velocity())) : 0.0}};
  AddHealth(entity, facts);
  facts["actions"] = ActionsOf(entity);
  // Whether a save made now would keep it.
  const auto* saveable = dynamic_cast<world::ISaveableEntity*>(&entity);
  facts["canSave"] = saveable && saveable->CanSave();
  if (auto* character = dynamic_cast<cast::Character*>(&entity)) AddCharacterFacts(*character, facts);
  if (auto* ai = dynamic_cast<world::IAiSwitch*>(&entity)) facts["ai"] = ai->IsAiEnabled();
  if (auto* unit = dynamic_cast<cast::Gubba*>(&entity)) AddUnitFacts(*unit, facts);
  if (auto* jet = dynamic_cast<cast::MorvoGubba*>(&entity)) facts["piecesLeft"] = jet->PiecesLeft();
  if (auto* copter = dynamic_cast<cast::HeliSpeaker*>(&entity)) facts["rotorLoose"] = copter->RotorLoose();
  if (auto* prop = dynamic_cast<sandbox::CommonObj*>(&entity)) facts["burning"] = prop->Burning().IsBurning();
  if (auto* titan = dynamic_cast<cast::TitanCharacter*>(&entity)) AddTitanFacts(*titan, facts);
  return facts;
}

const std::string* LabelOf(Player& player, const Ref<IRepositoryEntity>& entity) {
  for (const auto& [name, labelled] : player.Labels) {
    if (labelled == entity) return &name;
  }
  return nullptr;
}

template <class T>
void AddAll(Player& player, const engine::Collection<Ref<T>>& entities, Json& into) {
  for (const Ref<T>& entity : entities) {
    if (entity) into.push_back(Facts(*entity, LabelOf(player, entity)));
  }
}

Ref<IRepositoryEntity> Find(Player& player, const std::string& label) {
  const auto found = player.Labels.find(label);
  if (found == player.Labels.end()) throw Failure{fmt::format("an entity labelled {}", label), "no such label"};
  return found->second;
}

// A label that still names a live object.
IRepositoryEntity& Alive(Player& player, const std::string& label) {
  const Ref<IRepositoryEntity> entity = Find(player, label);
  if (!entity) throw Failure{fmt::format("the entity labelled {}", label), "it has been destroyed"};
  return *entity;
}

}  // namespace

Json Entities(Player& player) {
  const Ref<engine::Scope> scope = SceneScope();
  const Ref<world::ISandboxRepository> repository = scope ? scope->Find<world::ISandboxRepository>() : nullptr;
  if (!repository) return Json();
  Json entities = Json::array();
  AddAll(player, repository->Characters(), entities);
  AddAll(player, repository->AbstractObjects(), entities);
  AddAll(player, repository->Weapons(), entities);
  return entities;
}

Json Labelled(Player& player, const std::string& label) {
  const Ref<IRepositoryEntity> entity = Find(player, label);
  if (!entity) return {{"exists", false}};
  return Facts(*entity, &label);
}

engine::Vec3 LabelledPoint(Player& player, const std::string& label, const std::string& part) {
  IRepositoryEntity& entity = Alive(player, label);
  if (part.empty()) return MainBody(entity).Position();
  const Ref<SceneObject> named = RootOf(entity).Find(part);
  if (!named) throw Failure{fmt::format("a {} inside {}", part, label), "none of that name"};
  return named->Position();
}

void Spawn(Player& player, const std::string& id, engine::Vec2 at, bool facingRight,
           const std::optional<std::string>& label) {
  engine::Scope& scope = SandboxScope();
  const world::IResourcesHolder& tables = scope.Get<world::IResourcesHolder>();
  std::optional<world::EntityKind> kind;
  for (const world::EntityKind candidate :
       {world::EntityKind::Character, world::EntityKind::Object, world::EntityKind::Weapon}) {
    if (tables.Of(candidate).contains(id)) kind = candidate;
  }
  if (!kind) throw Failure{fmt::format("a factory id \"{}\"", id), "no table has it"};
  // A character's root stands at its feet; a yaw of 90 faces +x.
  const engine::Quat facing = engine::Euler(0, facingRight ? 90.0f : -90.0f, 0);
  const Ref<engine::Object> made = scope.Get<world::IMainFactory>().Create(*kind, id, {at, 0}, facing);
  const Ref<IRepositoryEntity> entity = made.As<IRepositoryEntity>();
  if (!entity) throw Failure{fmt::format("a {} made", id), "the factory made none"};
  // As a drop from the inventory leaves it: colliders on, so that the units and monsters take it for a target, and
  // turned for good, for the factory turns the new figure but it keeps that facing only once it is told to.
  if (const Ref<cast::Character> character = made.As<cast::Character>()) {
    character->EnableColliders();
    character->TargetRotation = facing;
  }
  if (label) player.Labels[*label] = entity;
}

void Remove(Player& player, const std::string& label, bool unlessGone) {
  if (unlessGone && !Find(player, label)) return;
  RootOf(Alive(player, label)).Destroy();
}

namespace {

template <class Act>
void EachCharacter(Player& player, const std::string& label, Act act) {
  if (!label.empty()) {
    const Ref<cast::Character> character = RootOf(Alive(player, label)).Get<cast::Character>();
    if (!character) throw Failure{fmt::format("a character labelled {}", label), "it is none"};
    act(*character);
    return;
  }
  for (const auto& entity : SandboxScope().Get<world::ISandboxRepository>().Characters()) {
    if (const Ref<cast::Character> character = entity ? entity->Self().Get<cast::Character>() : nullptr) {
      act(*character);
    }
  }
}

}  // namespace

void SetWalking(Player& player, const std::string& label, bool on) {
  EachCharacter(player, label, [on](cast::Character& character) { character.Locomotion().Move(on); });
}

void Kill(Player& player, const std::string& label) {
  EachCharacter(player, label, [](cast::Character& character) {
    world::DamageArgs fatal;
    character.Death(world::PartType::Body, fatal);
  });
}

void SwitchAi(Player& player, const std::string& label, bool on) {
  if (!label.empty()) {
    const Ref<world::IAiSwitch> ai = RootOf(Alive(player, label)).Get<world::IAiSwitch>();
    if (!ai) throw Failure{fmt::format("an AI switch on {}", label), "it has none"};
    ai->SetAiEnabled(on);
    return;
  }
  engine::Scope& scope = SandboxScope();
  const world::ISandboxRepository& repository = scope.Get<world::ISandboxRepository>();
  const auto each = [on](const auto& entities) {
    for (const auto& entity : entities) {
      if (!entity) continue;
      if (const Ref<world::IAiSwitch> ai = entity->Self().template Get<world::IAiSwitch>()) ai->SetAiEnabled(on);
    }
  };
  each(repository.Characters());
  each(repository.AbstractObjects());
  each(repository.Weapons());
}

}  // namespace playtest

#pragma once

// Fixed names of the player's preferences, and the small reads and writes built on them.

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "engine/container/scope.h"
#include "engine/core/clock.h"

namespace frame {

using namespace engine;

enum class MiniGameType {
  None = 0,
  Challenges = 1,
  Bunker = 2,
  Ninja = 3,
  Fighting = 4,
  Zorbin = 5,
  ShopItem = 6,
  DailyReward = 7,
  Survival = 8,
  HideNSeek = 9
};

namespace Consts {
inline constexpr std::string_view AUTO_SAVE_KEY = "AUTO_SAVE_DATA";
inline constexpr std::string_view BUTCH_CHAR = "BUTCH_CHAR";
inline constexpr std::string_view DEADHEAD_CHAR = "DEADHEAD_CHAR";
inline constexpr std::string_view FLAMETHROWER_EVENT = "Flamethrower_event";
inline constexpr std::string_view GRENADE_LAUNCHER_EVENT = "GrenadeLauncher_event";
inline constexpr std::string_view MSIXTEN_RIFLE_EVENT = "MSixtenRifle_event";
inline constexpr std::string_view SHOTGUN_EVENT = "Shotgun_event";
inline constexpr std::string_view KATANA_EVENT = "Katana_event";
inline constexpr std::string_view HOLLIN_EVENT = "Hollin_event";
inline constexpr std::string_view OCULLO_EVENT = "Ocullo_event";
inline constexpr std::string_view RIVVOK_EVENT = "Rivvok_event";
inline constexpr std::string_view GLIMBO_EVENT = "Glimbo_event";
inline constexpr std::string_view DEFAULT_FIGHTING_EVENT = OCULLO_EVENT;
inline constexpr std::string_view TITAN_EVENT = "Titan_event";
inline constexpr std::string_view TITAN_HOLLIN_EVENT = "TitanHollin_event";
inline constexpr std::string_view TITAN_GLIMBO_EVENT = "TitanGlimbo_event";
inline constexpr std::string_view DEFAULT_SURVIVAL_EVENT = TITAN_GLIMBO_EVENT;
inline constexpr std::string_view ZORBIN_EVENT = "Zorbin_event";
inline constexpr std::string_view HIDE_N_SEEK_ZORBIN_DJ = "ZorbinDj_event";
inline constexpr std::string_view DEFAULT_HIDENSEEK_EVENT = HIDE_N_SEEK_ZORBIN_DJ;
inline constexpr std::string_view DAILY_REWARD_CURRENT = "daily_current";
inline constexpr std::string_view DAILY_REWARD_CURRENT_DAY = "daily_current_day";

inline constexpr std::string_view LASER_GUN = "LaserGun";
inline constexpr std::string_view RIVVOK = "Rivvok";
inline constexpr std::string_view BIG_OCULLO = "BigOcullo";
inline constexpr std::string_view ANTI_PARASITE = "AntiParasiteWeapon";
inline constexpr std::string_view ZORBIN_PARASITE = "ZorbinParasite";
inline constexpr std::string_view ZORBIN_MORVO = "ZORBIN_MORVO";
inline constexpr std::string_view PLASMA_GUN_BLUE = "PLASMA_GUN_BLUE";
inline constexpr std::string_view PLASMA_GUN_RED = "PLASMA_GUN_RED";
inline constexpr std::string_view ROCKET_LAUNCHER = "ROCKET_LAUNCHER";
inline constexpr std::string_view HELICOPTER = "HELICOPTER";
inline constexpr std::string_view BIG_GLIMBO = "BIG_GLIMBO";
inline constexpr std::string_view RADIO_WOMAN = "RADIO_WOMAN";
inline constexpr std::string_view ZORBIN_MILITARY = "ZORBIN_MILITARY";
inline constexpr std::string_view ZORBIN_FLY_ROCKET = "ZORBIN_FLY_ROCKET";
inline constexpr std::string_view ZORBIN_FLY_MINIGUN = "ZORBIN_FLY_MINIGUN";
inline constexpr std::string_view CAMERA_MINIGUN = "CAMERA_MINIGUN";
inline constexpr std::string_view ZORBIN_SAW = "ZORBIN_SAW";
inline constexpr std::string_view OCULLO_BLASTER = "Ocullo_Blaster";
inline constexpr std::string_view GLIMBA = "Glimba";
inline constexpr std::string_view PLUNGER = "Plunger";
inline constexpr std::string_view EXPLOSION_BARREL = "ExplosionBarrel";
inline constexpr std::string_view ZORBIN_SPIDER = "ZorbinSpider";
inline constexpr std::string_view CROWBAR = "Crowbar";
inline constexpr std::string_view CLAYMORE = "Claymore";
inline constexpr std::string_view MOLOTOV = "Molotov";
inline constexpr std::string_view RADIOMAN = "RadioMan";

// The events of each kind of mode, the shop's items and the daily rewards, in the order the menus show them.
inline constexpr std::array<std::string_view, 2> ChallengesEvents{BUTCH_CHAR, DEADHEAD_CHAR};
inline constexpr std::array<std::string_view, 4> BunkerEvents{FLAMETHROWER_EVENT, GRENADE_LAUNCHER_EVENT,
                                                              MSIXTEN_RIFLE_EVENT, SHOTGUN_EVENT};
inline constexpr std::array<std::string_view, 1> NinjaEvents{KATANA_EVENT};
inline constexpr std::array<std::string_view, 4> FightingEvents{HOLLIN_EVENT, OCULLO_EVENT, RIVVOK_EVENT, GLIMBO_EVENT};
inline constexpr std::array<std::string_view, 1> ZorbinEvents{ZORBIN_EVENT};
inline constexpr std::array<std::string_view, 3> SurvivalEvents{TITAN_EVENT, TITAN_HOLLIN_EVENT, TITAN_GLIMBO_EVENT};
inline constexpr std::array<std::string_view, 1> HideNSeekEvents{HIDE_N_SEEK_ZORBIN_DJ};
inline constexpr std::array<std::string_view, 19> ShopItems{LASER_GUN,
                                                            RIVVOK,
                                                            BIG_OCULLO,
                                                            ANTI_PARASITE,
                                                            ZORBIN_PARASITE,
                                                            ZORBIN_MORVO,
                                                            PLASMA_GUN_BLUE,
                                                            PLASMA_GUN_RED,
                                                            ROCKET_LAUNCHER,
                                                            HELICOPTER,
                                                            BIG_GLIMBO,
                                                            RADIO_WOMAN,
                                                            ZORBIN_MILITARY,
                                                            ZORBIN_FLY_ROCKET,
                                                            ZORBIN_FLY_MINIGUN,
                                                            CAMERA_MINIGUN,
                                                            ZORBIN_SAW,
                                                            OCULLO_BLASTER,
                                                            GLIMBA};
inline constexpr std::array<std::string_view, 7> DailyRewards{PLUNGER,  EXPLOSION_BARREL, ZORBIN_SPIDER, CROWBAR,
                                                              CLAYMORE, MOLOTOV,          RADIOMAN};
inline constexpr std::span<const std::string_view> Empty{};

// The events or items of a kind of mode; none for None and any other value.
std::span<const std::string_view> GetEvents(MiniGameType miniGameType);
}  // namespace Consts

// The current event and the bunker's progress; the bunker's and the katana's events are those named above.
namespace PlayerPrefsConsts {
inline constexpr std::string_view CURRENT_EVENT_NAME = "CURRENT_EVENT_NAME";
// What follows an event's name in the key of its stage counter.
inline constexpr std::string_view STAGE_SUFFIX = "_STAGE";
inline constexpr std::string_view BUNKER_COMPLETED_LEVELS = "BUNKER_COMPLETED_LEVELS";
using Consts::FLAMETHROWER_EVENT;
using Consts::GRENADE_LAUNCHER_EVENT;
using Consts::KATANA_EVENT;
using Consts::MSIXTEN_RIFLE_EVENT;
inline constexpr std::array<std::string_view, 4> eventsKeys{FLAMETHROWER_EVENT, GRENADE_LAUNCHER_EVENT,
                                                            MSIXTEN_RIFLE_EVENT, KATANA_EVENT};

// The event being played; the flamethrower's when none is stored.
std::string CurrentEvent();
// The key of the current event's stage counter.
std::string CurrentEventStage();
int BunkerCompletedLevelCount();
void SetBunkerCompletedLevelCount(int count);
}  // namespace PlayerPrefsConsts

// Dates kept as the decimal text of a 64-bit count of 100-nanosecond ticks since 1970, in the calendar's time.
namespace PlayerPrefsDateTime {
using Date = Clock::Date;
using Span = std::chrono::system_clock::duration;

void SetDateTime(std::string_view key, Date value);
// A stored text that is not a number is logged and counts as absent.
Date GetDateTime(std::string_view key, Date fallback);
void SetTimeSpan(std::string_view key, Span value);
Span GetTimeSpan(std::string_view key, Span fallback);
// Hours from the stored moment until now, plus the stored moment's hour of the day (local time). Nothing stored
// counts as the start of year 1, which gives a very large value.
double GetDelta(std::string_view key);
bool CanClaimToday(std::string_view key, double hoursStamp);
void ClaimToday(std::string_view key);
}  // namespace PlayerPrefsDateTime

// The stems of the modes' upgrade keys; an upgrade's level is stored under its stem and the mode's name.
namespace BoostConsts {
inline constexpr std::string_view SPEED_BOOST = "SPEED_BOOST";
inline constexpr std::string_view DAMAGE_BOOST = "DAMAGE_BOOST";
inline constexpr std::string_view HEALTH_BOOST = "HEALTH_BOOST";
inline constexpr std::string_view STUN_BOOST = "STUN_BOOST";
}  // namespace BoostConsts

// Values that last as long as the application runs and are never stored.
class IInGamePrefs : public Interface {
 public:
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual int GetInt(std::string_view key) const = 0;
  virtual void SetString(std::string_view key, std::string value) = 0;
  virtual std::string GetString(std::string_view key) const = 0;
  virtual void SetBool(std::string_view key, bool value) = 0;
  virtual bool GetBool(std::string_view key) const = 0;
};

class InGamePrefs final : public Object, public IInGamePrefs {
 public:
  void SetInt(std::string_view key, int value) override { _ints.insert_or_assign(std::string(key), value); }
  // 0, or the empty text, for a key never set.
  int GetInt(std::string_view key) const override;
  void SetString(std::string_view key, std::string value) override;
  std::string GetString(std::string_view key) const override;
  void SetBool(std::string_view key, bool value) override { SetInt(key, value ? 1 : 0); }
  bool GetBool(std::string_view key) const override { return GetInt(key) == 1; }

 private:
  std::map<std::string, int, std::less<>> _ints;
  std::map<std::string, std::string, std::less<>> _strings;
};

}  // namespace frame

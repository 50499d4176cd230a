/*
 * Implements the small reads and writes over the stored preferences, the event lists by mode, and
 * a store that lives only in memory. Dates and spans pass through one checked reader of tick
 * counts, which turns unusable text into an absent value, so each caller supplies its own
 * fallback. The daily claim builds on this: ClaimToday stores the present moment, and
 * CanClaimToday measures from it.
 */
#include "frame/prefs/player_prefs.h"

#include <charconv>
#include <ctime>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"

namespace frame {

std::string PlayerPrefsConsts::CurrentEvent() {
  return Prefs().GetString(CURRENT_EVENT_NAME, std::string(FLAMETHROWER_EVENT));
}

std::string PlayerPrefsConsts::CurrentEventStage() {
  return Prefs().GetString(CURRENT_EVENT_NAME) + std::string(STAGE_SUFFIX);
}

int PlayerPrefsConsts::BunkerCompletedLevelCount() { return Prefs().GetInt(BUNKER_COMPLETED_LEVELS); }

void PlayerPrefsConsts::SetBunkerCompletedLevelCount(int count) { Prefs().SetInt(BUNKER_COMPLETED_LEVELS, count); }

namespace PlayerPrefsDateTime {
namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// The start of year 1, as far back as the stored form reaches.
constexpr int64_t kEarliestTicks = -62135596800LL * 10'000'000;
// The ticks that the calendar's own clock can hold, either side of 1970 (about 1678 to 2262).
constexpr int64_t kClockTicks = std::chrono::duration_cast<Ticks>(Date::duration::max()).count();

// A date edited beyond what any moment of play could store counts as absent, as one that is not a number does.
std::optional<int64_t> ReadTicks(std::string_view key, int64_t earliest = kEarliestTicks) {
  if (!Prefs().HasKey(key)) return std::nullopt;
  const std::string text = Prefs().GetString(key);
  int64_t ticks = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  // The whole text has to be one number: "12x" parses as 12 but stops before the end, so it is
  // refused, as is a number too big for 64 bits.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    LogWarning("the date stored under \"{}\" is not a number (\"{}\"), so it counts as absent", key, text);
    return std::nullopt;
  }
  // The upper bound keeps later conversions to the clock's finer unit from overflowing. The lower
  // one depends on the caller: GetDelta stays in ticks and can accept dates back to year 1.
  if (ticks < earliest || ticks > kClockTicks) {
    LogWarning("the date stored under \"{}\" lies outside the calendar ({}), so it counts as absent", key, text);
    return std::nullopt;
  }
  return ticks;
}

}  // namespace

void SetDateTime(std::string_view key, Date value) {
  // Anything finer than a tick is cut off; one second after the epoch is stored as "10000000".
  Prefs().SetString(key, std::to_string(std::chrono::duration_cast<Ticks>(value.time_since_epoch()).count()));
}

Date GetDateTime(std::string_view key, Date fallback) {
  // The result becomes a clock date, so the range is narrowed to what that clock can hold on both
  // sides of 1970.
  const std::optional<int64_t> ticks = ReadTicks(key, -kClockTicks);
  return ticks ? Date(std::chrono::duration_cast<Date::duration>(Ticks(*ticks))) : fallback;
}

void SetTimeSpan(std::string_view key, Span value) {
  Prefs().SetString(key, std::to_string(std::chrono::duration_cast<Ticks>(value).count()));
}

Span GetTimeSpan(std::string_view key, Span fallback) {
  const std::optional<int64_t> ticks = ReadTicks(key, -kClockTicks);
  return ticks ? std::chrono::duration_cast<Span>(Ticks(*ticks)) : fallback;
}

double GetDelta(std::string_view key) {
  const int64_t stored = ReadTicks(key).value_or(kEarliestTicks);
  const int64_t now = std::chrono::duration_cast<Ticks>(Time().Calendar().time_since_epoch()).count();
  // Ticks divided by the ticks in an hour. The limits in ReadTicks keep the subtraction well
  // within 64 bits.
  const double hours = static_cast<double>(now - stored) / (3600.0 * 10'000'000);
  // The hour of the day of the stored moment, in local time; year 1 is taken as midnight.
  int hourOfDay = 0;
  if (stored != kEarliestTicks) {
    const std::time_t seconds = static_cast<std::time_t>(stored / 10'000'000);
    std::tm local{};
    if (localtime_r(&seconds, &local)) hourOfDay = local.tm_hour;
  }
  // Adding the hour makes the count run from about the start of the stored day. Stored at 15:00
  // and read at 10:00 the next day, it gives 19 + 15 = 34.
  return hours + hourOfDay;
}

// Strictly greater: with a stamp of 24, a delta of exactly 24 is still refused. A key never stored
// passes any ordinary stamp.
bool CanClaimToday(std::string_view key, double hoursStamp) { return GetDelta(key) > hoursStamp; }

// Does not ask CanClaimToday itself, so callers check first. Right after a claim at 15:00 the
// delta is 15, not 0.
void ClaimToday(std::string_view key) { SetDateTime(key, Time().Calendar()); }

}  // namespace PlayerPrefsDateTime

std::span<const std::string_view> Consts::GetEvents(MiniGameType miniGameType) {
  // The spans view constant arrays that last for the whole run, so callers may keep them.
  switch (miniGameType) {
    case MiniGameType::Challenges:
      return ChallengesEvents;
    case MiniGameType::Bunker:
      return BunkerEvents;
    case MiniGameType::Ninja:
      return NinjaEvents;
    case MiniGameType::Fighting:
      return FightingEvents;
    case MiniGameType::Zorbin:
      return ZorbinEvents;
    case MiniGameType::Survival:
      return SurvivalEvents;
    case MiniGameType::HideNSeek:
      return HideNSeekEvents;
    case MiniGameType::ShopItem:
      return ShopItems;
    case MiniGameType::DailyReward:
      return DailyRewards;
    default:
      return Empty;
  }
}

int InGamePrefs::GetInt(std::string_view key) const {
  // Uses find, so asking for an unknown key adds no entry.
  const auto found = _ints.find(key);
  return found == _ints.end() ? 0 : found->second;
}

void InGamePrefs::SetString(std::string_view key, std::string value) {
  _strings.insert_or_assign(std::string(key), std::move(value));
}

std::string InGamePrefs::GetString(std::string_view key) const {
  const auto found = _strings.find(key);
  return found == _strings.end() ? std::string() : found->second;
}

}  // namespace frame

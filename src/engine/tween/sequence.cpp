/*
 * Plays child tweens, pauses and callbacks on one timeline. A Sequence is a tween whose core
 * carries a track: the builder methods lay out items and keep the core's Duration at the latest
 * end, and TweenCore then passes the track a time to render. Layout must be finished before the
 * sequence begins.
 */
#include <algorithm>
#include <stdexcept>

#include "engine/tween/tween.h"
#include "engine/tween/tween_core.h"

namespace engine {

void SequenceTrack::Render(double t, const Lifetime* owner) {
  const bool forward = t >= Position;
  const auto visit = [&](const Item& item) {
    if (!item.Child) {
      // Fires for starts after Position and up to t: a step from 0.9 to 1.1 calls an item at 1.0
      // once, and the next step does not. Moving backwards calls nothing.
      if (item.Call && forward && item.Start <= t && item.Start > Position) Guarded(owner, item.Call);
      return;
    }
    TweenCore& child = *item.Child;
    // A child not yet reached is left alone, so it does not read its start value early. One that
    // has begun is still rendered, to bring it back to its start.
    if (child.Ended || (t < item.Start && !child.HasBegun)) return;
    const double local = std::clamp(t - item.Start, 0.0, item.Span);
    child.Elapsed = local;
    child.Goto(local);
    if (local < item.Span) {
      child.IsComplete = false;
    } else if (!std::exchange(child.IsComplete, true)) {
      // The actions are fired here rather than through Complete, which could end the child and
      // keep it from playing in the next loop.
      for (const auto& action : child.Completed) Guarded(owner, action);
    }
  };
  // Callbacks may not add to the sequence, but they may end it.
  const size_t count = Items.size();
  // Going back, the last added goes first. When two children move one object, the earlier one then
  // writes last and wins.
  for (size_t i = 0; i < count; ++i) visit(Items[forward ? i : count - 1 - i]);
  Position = t;
}

void SequenceTrack::Rewind() {
  for (auto item = Items.rbegin(); item != Items.rend(); ++item) {
    if (!item->Child || !item->Child->HasBegun || item->Child->Ended) continue;
    // Must come before the child's Rewind. With a nested track's Position at -1, going to 0 would
    // count as forward and fire its callbacks at 0.
    item->Child->Goto(0);
    item->Child->Rewind();
  }
  Position = -1;
}

double SequenceTrack::End() const {
  double end = 0;
  for (const Item& item : Items) end = std::max(end, item.Start + item.Span);
  return end;
}

namespace {

SequenceTrack& TrackOf(TweenCore& core) {
  // Also keeps Items from growing while Render holds references into it.
  if (core.HasBegun) throw std::logic_error("a sequence cannot change once it has begun");
  return *core.Track;
}

// An endless child counts once, or a sequence could never go past it.
double SpanOf(const TweenCore& child) { return child.Loops < 0 ? child.Delay + child.Duration : child.Total(); }

}  // namespace

Sequence::Sequence(Lifetime& owner) : Tween(Make(owner, 0, {}, {})) {
  _core->Track.emplace();
  _core->Shape = Ease::Linear;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
  if (!_core || !tween._core || tween._core->Ended) return *this;
  if (tween._core == _core || tween._core->Nested) throw std::logic_error("a tween can play in one sequence only");
  // Checked before the tween is marked, so that a throw leaves it playing by itself.
  SequenceTrack& track = TrackOf(*_core);
  tween._core->Nested = true;
  // Laid out now, so a speed-based tween plays its number as seconds.
  if (const std::optional<float> speed = std::exchange(tween._core->Speed, std::nullopt))
    tween._core->Duration = *speed;
  track.Items.push_back({std::max(seconds, 0.0f), SpanOf(*tween._core), tween._core, {}});
  _core->Duration = static_cast<float>(track.End());
  return *this;
}

Sequence& Sequence::Append(Tween tween) {
  if (!_core) return *this;
  // Tweens of 2 s and 3 s start at 0 and 2. Joining one of 4 s also starts it at 2, and the next
  // Append starts at 6.
  const auto start = static_cast<float>(TrackOf(*_core).End());
  Insert(start, std::move(tween));
  _core->Track->LastStart = start;
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (_core) Insert(static_cast<float>(TrackOf(*_core).LastStart), std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!_core) return *this;
  SequenceTrack& track = TrackOf(*_core);
  track.LastStart = track.End();
  track.Items.push_back({track.End(), std::max(seconds, 0.0f), nullptr, {}});
  _core->Duration = static_cast<float>(track.End());
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) {
  if (_core) InsertCallback(static_cast<float>(TrackOf(*_core).End()), std::move(action));
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> action) {
  if (!_core) return *this;
  SequenceTrack& track = TrackOf(*_core);
  // A callback has no span but still counts towards the end: one at 5 s stretches a 3 s sequence
  // to 5 s.
  track.Items.push_back({std::max(seconds, 0.0f), 0, nullptr, std::move(action)});
  _core->Duration = static_cast<float>(track.End());
  return *this;
}

}  // namespace engine

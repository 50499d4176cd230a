/*
 * Reads keyframed clips from content and samples them at a given time. Every key becomes a Vec4,
 * so that one KeyTrack type can serve positions, rotations and scales, with a flag telling
 * rotations apart. Tracks are read before the clip's length is settled, and the events are then
 * sorted and checked against that length. LocalTime turns a running time into one within the clip,
 * and BoneTrack::Sample writes the values for such a time into a pose.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/content/fields.h"

namespace engine {
namespace {

Vec4 FromQuat(Quat q) { return {q.x, q.y, q.z, q.w}; }
// The constructor takes w first while the vector keeps it last. Normalizing matters for blended
// values, which leave unit length.
Quat ToQuat(Vec4 v) { return Normalized(Quat(v.w, v.x, v.y, v.z)); }

// Catmull-Rom through p1 and p2, with the tangents that their neighbours give.
Vec4 CatmullRom(Vec4 p0, Vec4 p1, Vec4 p2, Vec4 p3, float t) {
  // At t = 0 only p1 remains, and at t = 1 the terms of p0, p1 and p3 cancel and leave p2, so the
  // curve meets both keys.
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// The same rotation on the side of `near`, so that blending takes the short way round.
Vec4 Beside(Vec4 near, Vec4 q) { return glm::dot(near, q) < 0 ? -q : q; }

// Keys are [time, value]; a rotation value is three Euler degrees or a quaternion [x, y, z, w].
void ReadKeys(const Node& node, KeyTrack& track, bool rotation) {
  for (size_t i = 0; i < node.ListSize(); ++i) {
    const Node key = node[i];
    if (!key.IsList() || key.ListSize() != 2) key.Fail("a key is [time, value]");
    const float time = static_cast<float>(key[0].AsNumber());
    // Equal times are refused too: Sample divides by the gap between neighbouring keys.
    if (!track.Times.empty() && time <= track.Times.back()) key[0].Fail("keys must be in rising time order");
    const Node value = key[1];
    Vec4 read;
    if (!rotation) {
      Vec3 v;
      Read(value, v);
      read = Vec4(v, 0);
    } else if (value.IsList() && value.ListSize() == 4) {
      Read(value, read);
      if (glm::length(read) < kEpsilon) value.Fail("a quaternion cannot be zero");
      read = FromQuat(ToQuat(read));
    } else {
      Quat q;
      Read(value, q);
      read = FromQuat(q);
    }
    // A quaternion and its negative are the same rotation. Each key is matched to the one stored
    // before it, so (0, 0, 0, -1) after (0, 0, 0, 1) is stored as (0, 0, 0, 1), and the
    // component-wise Smooth curve makes no detour.
    if (rotation && !track.Values.empty()) read = Beside(track.Values.back(), read);
    track.Times.push_back(time);
    track.Values.push_back(read);
  }
}

}  // namespace

REGISTER_TYPE(AnimationClip);

void AnimationEvent::Describe(Fields& fields) {
  fields.Required("time", Time);
  fields.Required("name", Name);
  fields("string", String);
  fields("int", Int);
  fields("float", Float);
}

Vec4 KeyTrack::Sample(float time, Interpolation mode, bool rotation) const {
  const size_t count = Times.size();
  if (count == 0) return rotation ? Vec4(0, 0, 0, 1) : Vec4();
  if (time <= Times.front()) return Values.front();
  if (time >= Times.back()) return Values.back();
  // The checks above leave a time strictly between the first and last keys, so both neighbours
  // exist. With keys at 0, 1 and 2, time 1 gives next = 2 and last = 1, hence t = 0.
  const size_t next = std::upper_bound(Times.begin(), Times.end(), time) - Times.begin();
  const size_t last = next - 1;
  if (mode == Interpolation::Step) return Values[last];
  const float t = (time - Times[last]) / (Times[next] - Times[last]);
  Vec4 value;
  if (mode == Interpolation::Linear && rotation) {
    return FromQuat(Slerp(ToQuat(Values[last]), ToQuat(Values[next]), t));
  } else if (mode == Interpolation::Linear) {
    value = Values[last] + (Values[next] - Values[last]) * t;
  } else {
    // At either end of the track the missing neighbour is replaced by the end key itself.
    const Vec4 before = Values[last > 0 ? last - 1 : last];
    const Vec4 after = Values[next + 1 < count ? next + 1 : next];
    value = CatmullRom(before, Values[last], Values[next], after, t);
  }
  // Only Smooth rotations still need this: the curve runs through the four components separately.
  return rotation ? FromQuat(ToQuat(value)) : value;
}

void BoneTrack::Describe(Fields& fields) {
  fields("path", Path);
  fields("interpolation", Mode);
  if (const std::optional<Node> keys = fields.Take("position")) ReadKeys(*keys, Position, false);
  if (const std::optional<Node> keys = fields.Take("rotation")) ReadKeys(*keys, Rotation, true);
  if (const std::optional<Node> keys = fields.Take("scale")) ReadKeys(*keys, Scale, false);
  fields.Check(!Position.IsEmpty() || !Rotation.IsEmpty() || !Scale.IsEmpty(),
               "a track needs position, rotation or scale keys");
}

void BoneTrack::Sample(float time, Pose& pose) const {
  if (!Position.IsEmpty()) pose.Position = Vec3(Position.Sample(time, Mode, false));
  if (!Rotation.IsEmpty()) pose.Rotation = ToQuat(Rotation.Sample(time, Mode, true));
  if (!Scale.IsEmpty()) pose.Scale = Vec3(Scale.Sample(time, Mode, false));
}

void AnimationClip::Describe(Fields& fields) {
  fields("name", _name);
  fields("length", _length);
  fields("loop", _loop);
  fields("tracks", _tracks);
  fields("events", _events);

  float lastKey = 0;
  for (const BoneTrack& track : _tracks) {
    for (const KeyTrack* keys : {&track.Position, &track.Rotation, &track.Scale}) {
      if (!keys->IsEmpty()) lastKey = std::max(lastKey, keys->Times.back());
    }
  }
  // A length of 0 counts as not given. Tracks ending at 0.5 and 1.5 make a clip of 1.5 seconds.
  if (_length == 0) _length = lastKey;
  fields.Check(_length > 0, "a clip needs a positive length, or keys after time 0");
  // The stable sort keeps events of the same time in the order they were written.
  std::stable_sort(_events.begin(), _events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
  for (const AnimationEvent& event : _events) {
    fields.Check(event.Time >= 0 && event.Time <= _length,
                 fmt::format("the event \"{}\" lies outside the clip", event.Name));
  }
}

const BoneTrack* AnimationClip::Track(std::string_view path) const {
  for (const BoneTrack& track : _tracks) {
    if (track.Path == path) return &track;
  }
  return nullptr;
}

float AnimationClip::LocalTime(double time) const {
  // With a length of 2, time 5 gives 5 - 2 * 2 = 1 and time -0.5 gives 1.5. The wrap is done in
  // double, so a long running time keeps its precision until the result is small.
  if (_loop) return static_cast<float>(time - std::floor(time / _length) * _length);
  return static_cast<float>(std::clamp<double>(time, 0, _length));
}

}  // namespace engine

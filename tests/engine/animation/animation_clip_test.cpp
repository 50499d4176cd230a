/*
 * Writes small JSON clips, loads them as assets and samples their tracks at chosen times. A test
 * goes through Clip, which writes the text under a new path and loads it, so a malformed clip
 * throws from that call. The checks cover interpolation, rotation formats, the mapping of time
 * into the clip and the clips that must be refused.
 */
#include "engine/animation/animation_clip.h"

#include "engine/content/content.h"
#include "support/world_test.h"

namespace engine {
namespace {

class AnimationClipTest : public WorldTest {
 protected:
  Asset<AnimationClip> Clip(std::string json) {
    // A new number for each call keeps the clips of one test from overwriting each other.
    const std::string path = fmt::format("test/clip{}", ++_clips);
    Write(path, std::move(json));
    return LoadAsset<AnimationClip>(path);
  }

 private:
  int _clips = 0;
};

TEST_F(AnimationClipTest, ChannelsFollowTheirInterpolation) {
  struct Case {
    const char* Mode;
    float Time;
    float Height;
  };
  // Keys at heights 0, 1, 0, 1 at times 0, 1, 2, 3.
  const Case cases[] = {
      {"Linear", 0.5f, 0.5f}, {"Linear", 1.25f, 0.75f}, {"Step", 0.99f, 0}, {"Step", 1, 1},
      {"Smooth", 1, 1},       {"Smooth", 1.5f, 0.5f},   {"Linear", -1, 0},  {"Linear", 9, 1},
  };
  // Linear at 1.25 is a quarter of the way down from 1 to 0, so 0.75. Step holds the earlier key
  // until the next one is reached. Times before the first key or after the last, -1 and 9, give
  // the end keys' heights.
  for (const Case& c : cases) {
    const Asset<AnimationClip> clip = Clip(fmt::format(
        R"({{"type": "AnimationClip", "tracks": [{{"path": "Box", "interpolation": "{}",
            "position": [[0, [0, 0, 0]], [1, [0, 1, 0]], [2, [0, 0, 0]], [3, [0, 1, 0]]]}}]}})",
        c.Mode));
    Pose pose;
    clip->Tracks()[0].Sample(c.Time, pose);
    EXPECT_NEAR(pose.Position.y, c.Height, 1e-5f) << c.Mode << " at " << c.Time;
  }
}

TEST_F(AnimationClipTest, SmoothOvershootsNoKeyOfAMonotoneRise) {
  const Asset<AnimationClip> clip = Clip(R"({"type": "AnimationClip", "tracks": [{"path": "", "interpolation": "Smooth",
      "position": [[0, [0, 0, 0]], [1, [0, 1, 0]], [2, [0, 2, 0]]]}]})");
  Pose early, late;
  clip->Tracks()[0].Sample(0.5f, early);
  clip->Tracks()[0].Sample(1.5f, late);
  // The bounds are the neighbouring keys, so a curve that swings past the key at height 1 from
  // either side fails.
  EXPECT_GT(early.Position.y, 0);
  EXPECT_LT(early.Position.y, 1);
  EXPECT_GT(late.Position.y, 1);
  EXPECT_LT(late.Position.y, 2);
}

TEST_F(AnimationClipTest, RotationsReadAsEulerDegreesOrQuaternionsAndTurnTheShortWay) {
  // Three numbers are Euler degrees and four a quaternion with w last, so A and B both turn 90
  // degrees about y. C goes from 170 to 190: the short way passes 180 at half time, the long way
  // would pass 0.
  const Asset<AnimationClip> clip = Clip(R"({"type": "AnimationClip", "tracks": [
      {"path": "A", "rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
      {"path": "B", "rotation": [[0, [0, 0, 0, 1]], [1, [0, 0.7071068, 0, 0.7071068]]]},
      {"path": "C", "rotation": [[0, [0, 170, 0]], [1, [0, 190, 0]]]}]})");
  for (const int track : {0, 1}) {
    Pose pose;
    clip->Tracks()[track].Sample(0.5f, pose);
    EXPECT_NEAR(Angle(pose.Rotation, Euler(0, 45, 0)), 0, 0.01f) << track;
  }
  Pose pose;
  clip->Tracks()[2].Sample(0.5f, pose);
  EXPECT_NEAR(Angle(pose.Rotation, Euler(0, 180, 0)), 0, 0.01f);
}

TEST_F(AnimationClipTest, LengthAndLoopingDecideLocalTime) {
  const Asset<AnimationClip> held = Clip(R"({"type": "AnimationClip", "tracks": [{"position": [[0, 0], [2, 1]]}]})");
  // No length is given, so the last key's time sets it, and a clip that does not loop holds at
  // that end.
  EXPECT_EQ(held->Length(), 2);
  EXPECT_EQ(held->LocalTime(3), 2);
  const Asset<AnimationClip> looped =
      Clip(R"({"type": "AnimationClip", "length": 1, "loop": true, "tracks": [{"position": [[0, 0]]}]})");
  EXPECT_NEAR(looped->LocalTime(2.25), 0.25f, 1e-6f);
  // Negative time wraps forward into the clip: -0.25 becomes 0.75, where a plain remainder would
  // stay negative.
  EXPECT_NEAR(looped->LocalTime(-0.25), 0.75f, 1e-6f);
}

TEST_F(AnimationClipTest, BrokenClipsAreRefused) {
  // In turn: a track without keys, keys out of order, a clip with no length to derive, an event
  // past the end, a quaternion of zero length, and an unknown field.
  const char* broken[] = {
      R"({"type": "AnimationClip", "tracks": [{"path": "A"}]})",
      R"({"type": "AnimationClip", "tracks": [{"position": [[1, 0], [0, 1]]}]})",
      R"({"type": "AnimationClip", "tracks": [{"position": [[0, 0]]}]})",
      R"({"type": "AnimationClip", "length": 1, "tracks": [{"position": [[0, 0]]}], "events": [{"time": 2, "name": "Late"}]})",
      R"({"type": "AnimationClip", "length": 1, "tracks": [{"rotation": [[0, [0, 0, 0, 0]]]}]})",
      R"({"type": "AnimationClip", "length": 1, "tracks": [{"position": [[0, 0]], "colour": 1}]})",
  };
  for (const char* json : broken) EXPECT_THROW(Clip(json), ContentError) << json;
}

}  // namespace
}  // namespace engine

/*
 * Checks easing curves by their values, then plays tweens and sequences through simulated frames
 * and compares what their setters receive. A tween is configured through chained calls, starts in
 * a later frame, and ends by completing, by being killed or along with its owner or target.
 * Sequences place tweens, pauses and callbacks on one timeline. The expected numbers rest on a
 * fixed step of thirty frames a second, so 15 frames are half a second.
 */
#include "engine/tween/tween.h"

#include <gmock/gmock.h>

#include "engine/math/curve.h"
#include "engine/tween/object_tween.h"
#include "support/world_test.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using TweenTest = WorldTest;

TEST(Ease, EveryEaseRunsFromZeroToOne) {
  for (const Enumerator& ease : Enumerators<Ease>()) {
    if (ease.Name.empty()) continue;
    SCOPED_TRACE(ease.Name);
    EXPECT_NEAR(Eased(static_cast<Ease>(ease.Value), 0), 0, 1e-5);
    EXPECT_NEAR(Eased(static_cast<Ease>(ease.Value), 1), 1, 1e-5);
  }
  EXPECT_EQ(EnumName(Ease::InOutBounce), "InOutBounce") << "content can name every ease";
}

TEST(Ease, ShapesOfTheFamilies) {
  const struct {
    Ease Shape;
    float At, Expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutCubic, 0.5f, 0.5f},      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutSine, 0.5f, 0.7071f},   {Ease::InOutQuart, 0.75f, 0.96875f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InExpo, 0.5f, 0.03125f},   {Ease::OutCirc, 0.4f, 0.8f},         {Ease::Linear, 2.0f, 1.0f},
  };
  // Some of the values worked out: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, InOutQuart at 0.75 is
  // 1 - 8 * 0.25^4 = 0.96875, and OutCirc at 0.4 is sqrt(1 - 0.6^2) = 0.8. The last row passes a
  // time of 2 and expects 1, so input past the end is clamped.
  for (const auto& c : cases) {
    SCOPED_TRACE(EnumName(c.Shape));
    EXPECT_NEAR(Eased(c.Shape, c.At), c.Expected, 1e-4);
  }
  EXPECT_LT(Eased(Ease::InBack, 0.2f), 0) << "back dips below the start";
  EXPECT_GT(Eased(Ease::OutElastic, 0.2f), 1) << "elastic overshoots the end";
}

TEST_F(TweenTest, RunsOverItsDurationAndEndsOnItsValue) {
  Lifetime owner;
  // Starts at -1, a value outside the tween's range, so that a setter call made too early would
  // show.
  float value = -1;
  std::vector<std::string> events;
  TweenValue(owner, 0.0f, 10.0f, 1, [&](float v) { value = v; })
      .SetEase(Ease::Linear)
      .OnStart([&] { events.push_back("start"); })
      .OnComplete([&] { events.push_back("complete"); })
      .OnKill([&] { events.push_back("kill"); });
  EXPECT_EQ(value, -1) << "nothing happens before the tween's phase";
  RunFrames(15);
  EXPECT_NEAR(value, 5, 0.01);
  RunFrames(15);
  EXPECT_EQ(value, 10);
  // Frames after the end must add no further events: completion comes once, followed by the kill.
  RunFrames(5);
  EXPECT_THAT(events, ElementsAre("start", "complete", "kill"));
}

TEST_F(TweenTest, InterpolatesEveryKindOfValue) {
  Lifetime owner;
  Color paint;
  Vec2 spot;
  Quat turn;
  TweenValue(owner, Color{0, 0, 0, 0}, Color{1, 0.5f, 0, 1}, 1, [&](Color c) { paint = c; }).SetEase(Ease::Linear);
  TweenValue(owner, Vec2(0, 0), Vec2(4, -2), 1, [&](Vec2 v) { spot = v; }).SetEase(Ease::Linear);
  TweenValue(owner, Quat(), Euler(0, 90, 0), 1, [&](Quat q) { turn = q; }).SetEase(Ease::Linear);
  Quat back;
  // Going to 270 degrees the short way means turning 90 degrees backwards, so the halfway point is
  // -45, which is 315.
  TweenValue(owner, Quat(), Euler(0, 270, 0), 1, [&](Quat q) { back = q; }).SetEase(Ease::Linear);
  RunFor(0.5f);
  EXPECT_NEAR(paint.G, 0.25f, 0.01);
  EXPECT_NEAR(paint.A, 0.5f, 0.01);
  EXPECT_NEAR(spot.x, 2, 0.02);
  EXPECT_NEAR(spot.y, -1, 0.02);
  EXPECT_LT(Angle(turn, Euler(0, 45, 0)), 1) << "rotations turn evenly";
  EXPECT_LT(Angle(back, Euler(0, 315, 0)), 1) << "and the shortest way";
}

TEST_F(TweenTest, ReadsItsStartOnlyOnceTheDelayIsOver) {
  const Ref<SceneObject> box = SceneObject::Create("Box");
  const Tween move = MoveTo(*box, {0, 4, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  // Three frames are 0.1 seconds, still inside the delay, so the move below changes the start that
  // will be read. From y = 2, half of the one-second run leads to 3; a start read at creation
  // would give 2 there.
  RunFrames(3);
  box->SetPosition({0, 2, 0});
  RunFor(0.4f);
  EXPECT_NEAR(box->Position().y, 2, 0.01) << "it starts from where the box was when the delay ended";
  RunFor(0.5f);
  EXPECT_NEAR(box->Position().y, 3, 0.01);
  RunFor(0.6f);
  EXPECT_EQ(box->Position(), Vec3(0, 4, 0));
  EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, ASpeedBasedTweenTakesAsLongAsItsWayFromWhereItStarted) {
  const Ref<SceneObject> box = SceneObject::Create("Box");
  // With SetSpeedBased the number 2 is a speed in units a second, not a duration.
  const Tween move = MoveTo(*box, {0, 4, 0}, 2).SetSpeedBased().SetDelay(0.5f).SetEase(Ease::Linear);
  EXPECT_EQ(move.Duration(), 0) << "its way is not known before it starts";
  RunFrames(3);
  box->SetPosition({0, -2, 0});
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(move.Duration(), 3) << "six units at two a second, from where the box was when the delay ended";
  // About 0.1 seconds of the run have passed already, so this reaches 1.5 of its 3 seconds: -2 +
  // 1.5 * 2 = 1.
  RunFor(1.4f);
  EXPECT_NEAR(box->Position().y, 1, 0.1);
  RunFor(1.7f);
  EXPECT_EQ(box->Position(), Vec3(0, 4, 0));
  EXPECT_FALSE(move.IsActive());

  Lifetime owner;
  bool done = false;
  TweenValue(owner, 5.0f, 5.0f, 1, [](float) {}).SetSpeedBased().OnComplete([&] { done = true; });
  RunFrames(1);
  EXPECT_TRUE(done) << "no way to go takes no time";
  const Tween turn = RotateTo(*box, Euler(0, 90, 0), 45).SetSpeedBased();
  RunFrames(1);
  EXPECT_NEAR(turn.Duration(), 2, 1e-3) << "a turn's speed is in degrees a second";
  // The box stands at y = 4, so at this speed the 96 units would take 192 seconds. Inside the
  // sequence the 0.5 counts as half a second instead.
  const Tween inSequence = MoveTo(*box, {0, 100, 0}, 0.5f).SetSpeedBased();
  const Sequence sequence = Sequence(owner).Append(inSequence);
  EXPECT_FLOAT_EQ(sequence.Duration(), 0.5f) << "a sequence lays it out by its number, as seconds";
}

TEST_F(TweenTest, LoopsRestartOrComeBack) {
  Lifetime owner;
  std::vector<float> yoyo, restart;
  TweenValue(owner, 0.0f, 1.0f, 0.5f, [&](float v) { yoyo.push_back(v); })
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo);
  // A loop count of -1 never runs out, which the ten seconds at the end of the test confirm.
  const Tween endless =
      TweenValue(owner, 0.0f, 1.0f, 0.5f, [&](float v) { restart.push_back(v); }).SetEase(Ease::Linear).SetLoops(-1);
  RunFor(0.5f);
  EXPECT_NEAR(yoyo.back(), 1, 1e-4);
  RunFor(0.25f);
  EXPECT_NEAR(yoyo.back(), 0.5f, 0.05);
  // This brings the total to 1.25 seconds. The yoyo was over after two loops of 0.5 seconds, while
  // the endless tween is halfway through its third.
  RunFor(0.5f);
  EXPECT_EQ(yoyo.back(), 0) << "a yoyo of two loops ends where it began";
  EXPECT_NEAR(restart.back(), 0.5f, 0.05);
  // With std::greater, adjacent_find looks for the first value that is larger than its successor,
  // which is a drop from the end of one loop to the start of the next.
  EXPECT_TRUE(std::adjacent_find(restart.begin(), restart.end(), std::greater<>()) != restart.end())
      << "a restarting loop jumps back";
  RunFor(10);
  EXPECT_TRUE(endless.IsPlaying());
}

TEST_F(TweenTest, StandsStillAtTimeScaleZeroUnlessInRealTime) {
  Lifetime owner;
  float scaled = 0, real = 0;
  TweenValue(owner, 0.0f, 1.0f, 1, [&](float v) { scaled = v; });
  TweenValue(owner, 0.0f, 1.0f, 1, [&](float v) { real = v; }).SetTimeBase(TimeBase::Real);
  Time().SetScale(0);
  RunFor(0.5f);
  EXPECT_EQ(scaled, 0);
  // No ease is set on these tweens, and the default one is already past half its value at half its
  // time.
  EXPECT_GT(real, 0.5f);
  // At double speed half a second counts as a full one, enough for the scaled tween to run from
  // start to end.
  Time().SetScale(2);
  RunFor(0.5f);
  EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, KillEndsWhereItStandsOrCompletes) {
  Lifetime owner;
  float left = 0, finished = 0;
  int completions = 0, kills = 0;
  const auto count = [&](Tween tween) { return tween.OnComplete([&] { ++completions; }).OnKill([&] { ++kills; }); };
  Tween stop = count(TweenValue(owner, 0.0f, 1.0f, 1, [&](float v) { left = v; }));
  Tween jump = count(TweenValue(owner, 0.0f, 1.0f, 1, [&](float v) { finished = v; }));
  RunFrames(3);
  stop.Kill();
  jump.Kill(true);
  // The second kill meets a tween that has already ended and must do nothing. That leaves one
  // completion, from jump, and two kills, one from each tween.
  jump.Kill(true);
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(kills, 2);
  EXPECT_FALSE(stop.IsActive());
  EXPECT_FALSE(stop.Restart());

  Tween held = TweenValue(owner, 0.0f, 1.0f, 1, [](float) {});
  // The callback clears held while Kill is still running on that same handle, so Kill must not
  // depend on the handle's contents after calling back.
  held.OnKill([&] { held = {}; });
  held.Kill(true);
  EXPECT_FALSE(held) << "a callback may drop the very handle that kills";
}

TEST_F(TweenTest, EndsWithItsOwnerOrTargetAndWakesItsAwaiter) {
  const Ref<SceneObject> box = SceneObject::Create("Box");
  const Ref<SceneObject> watcher = SceneObject::Create("Watcher");
  Lifetime link;
  const Tween linked = TweenValue(*watcher, 0.0f, 1.0f, 5, [](float) {}).LinkTo(link);
  bool resumed = false;
  // The task belongs to watcher while the tween it awaits moves box. Destroying box therefore ends
  // the tween but does not cancel the task, which goes on after its wait.
  watcher->Run([&, box]() -> Task<> {
    co_await MoveTo(*box, {5, 0, 0}, 5);
    resumed = true;
  });
  RunFrames(2);
  box->Destroy();
  RunFrames(2);
  EXPECT_TRUE(resumed) << "a killed tween ends the wait as well";
  // Its owner is watcher, so the end of box leaves it alone. Ending the linked Lifetime is what
  // stops it, although watcher still exists.
  EXPECT_TRUE(linked.IsActive());
  link.EndActivities();
  EXPECT_FALSE(linked.IsActive());
}

TEST_F(TweenTest, AnAwaitedTweenResumesInTheFrameItCompletes) {
  Lifetime owner;
  float value = 0;
  // The two start values differ, so the comparison at the end cannot pass if neither callback nor
  // task ran.
  int64_t completedIn = 0, resumedIn = -1;
  owner.Run([&]() -> Task<> {
    co_await TweenValue(owner, 0.0f, 1.0f, 0.2f, [&](float v) { value = v; }).OnComplete([&] {
      completedIn = Time().Frame();
    });
    resumedIn = Time().Frame();
  });
  RunFor(0.5f);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(resumedIn, completedIn);
}

TEST_F(TweenTest, ASetterThatThrowsEndsItsTweenWithOneError) {
  Ref<SceneObject> gone = SceneObject::Create("Gone");
  const Ref<SceneObject> owner = SceneObject::Create("Owner");
  // The lambda holds its own copy of the reference, so the handle outlives Destroy and the setter
  // throws when it uses the destroyed object.
  const Tween tween = TweenValue(*owner, 0.0f, 1.0f, 1, [gone](float v) { gone->SetLocalScale(Vec3(v)); });
  gone->Destroy();
  // Several frames are run so that a tween left alive after its fault would log again and break
  // the count of one.
  RunFrames(3);
  EXPECT_FALSE(tween.IsActive());
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("Owner"));
}

TEST_F(TweenTest, SequencePlaysItsTimeline) {
  Lifetime owner;
  std::vector<std::string> log;
  // Adds the frame number to each entry, so the log proves timing as well as order.
  const auto note = [&](std::string text) {
    return [&log, text] { log.push_back(fmt::format("{} {}", text, Time().Frame())); };
  };
  const auto step = [&](std::string name, float seconds) {
    return TweenValue(owner, 0.0f, 1.0f, seconds, [](float) {})
        .OnStart(note(name + " starts"))
        .OnComplete(note(name + " ends"));
  };
  // The timeline at thirty frames a second: a and b start together and end after 0.5 and 1
  // seconds, at frames 15 and 30. The interval follows the longer of the two, so "late" comes at
  // 1.5 seconds, frame 45. Insert takes an absolute time and moves nothing else: c runs from 0.2
  // to 0.3 seconds, frames 6 to 9.
  Sequence(owner)
      .AppendCallback(note("first"))
      .Append(step("a", 0.5f))
      .Join(step("b", 1))
      .AppendInterval(0.5f)
      .AppendCallback(note("late"))
      .Insert(0.2f, step("c", 0.1f))
      .OnComplete(note("all"));
  RunFor(2.5f);
  EXPECT_THAT(log, ElementsAre("first 1", "a starts 1", "b starts 1", "c starts 6", "c ends 9", "a ends 15",
                               "b ends 30", "late 45", "all 45"));
}

TEST_F(TweenTest, SequenceLoopsReplayItsCallbacks) {
  Lifetime owner;
  int calls = 0;
  float value = 0;
  const Sequence loop = Sequence(owner);
  // A Sequence made from another is a second handle to the same timeline, so what is appended here
  // plays under loop. The Tween handle below works the same way.
  Sequence(loop).AppendCallback([&] { ++calls; }).Append(TweenValue(owner, 0.0f, 1.0f, 0.5f, [&](float v) {
    value = v;
  }));
  Tween(loop).SetLoops(3);
  // One loop lasts 0.5 seconds, so this stops 0.1 seconds into the second, with its callback
  // already called. One more second passes the end of the third loop at 1.5.
  RunFor(0.6f);
  EXPECT_EQ(calls, 2);
  EXPECT_LT(value, 0.5f) << "the second loop begins again from the start";
  RunFor(1);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(loop.IsActive());
}

TEST_F(TweenTest, SequencesNestAndPauseAsOne) {
  Lifetime owner;
  float x = 0, y = 0;
  Sequence inner(owner);
  inner.Append(TweenValue(owner, 0.0f, 1.0f, 0.5f, [&](float v) { y = v; }).SetEase(Ease::Linear));
  Sequence outer(owner);
  outer.Append(TweenValue(owner, 0.0f, 1.0f, 0.5f, [&](float v) { x = v; }).SetEase(Ease::Linear)).Append(inner);
  EXPECT_FLOAT_EQ(outer.Duration(), 1);
  // Stops at the seam, where the first tween is done and the nested sequence has yet to move.
  // After the pause, y must still be 0.
  RunFor(0.5f);
  outer.Pause();
  RunFor(1);
  EXPECT_EQ(y, 0) << "a paused sequence stands still";
  EXPECT_THROW(outer.AppendInterval(1), std::logic_error) << "a sequence is fixed once it has begun";
  outer.Play();
  RunFor(0.25f);
  EXPECT_EQ(x, 1);
  EXPECT_NEAR(y, 0.5f, 0.05);
  RunFor(0.3f);
  EXPECT_EQ(y, 1);
  EXPECT_FALSE(inner.IsActive()) << "what a sequence holds ends with it";
}

TEST_F(TweenTest, KeptTweenRestartsFromTheStartWithItsDelay) {
  const Ref<SceneObject> lid = SceneObject::Create("Lid");
  Tween open = MoveTo(*lid, {0, 1, 0}, 0.5f, PoseSpace::Local).SetDelay(0.2f).KeepAfterCompletion();
  // Delay and move take 0.7 seconds together, so the tween is finished here. Being kept, it stays
  // active without playing, and that is what allows Restart to succeed.
  RunFor(1);
  EXPECT_TRUE(open.IsActive());
  EXPECT_FALSE(open.IsPlaying());
  EXPECT_TRUE(open.Restart());
  EXPECT_TRUE(open.IsPlaying());
  RunFor(0.1f);
  EXPECT_EQ(lid->LocalPosition(), Vec3()) << "it waits out its delay again, at its start";
  // Now 0.3 seconds after the restart, of which 0.2 were delay, so the lid is only 0.1 seconds
  // into its half-second move.
  RunFor(0.2f);
  EXPECT_LT(lid->LocalPosition().y, 0.7f);
  RunFor(0.5f);
  EXPECT_EQ(lid->LocalPosition(), Vec3(0, 1, 0));
}

TEST_F(TweenTest, ObjectTweensWorkInWorldOrLocalSpace) {
  const Ref<SceneObject> arm = SceneObject::Create("Arm");
  const Ref<SceneObject> hand = SceneObject::Create("Hand", arm);
  arm->SetPosition({10, 0, 0});
  arm->SetRotation(Euler(0, 90, 0));
  // Without a PoseSpace the target is in world space, and it must be met exactly even though the
  // parent is turned and is growing at the same time.
  MoveTo(*hand, {10, 2, 0}, 0.3f);
  RotateTo(*hand, Euler(0, 90, 0), 0.3f, PoseSpace::Local);
  // The curve reaches 1 at half its time, 0.15 seconds here, and stays there, so the scale is
  // final at the check after 0.2 seconds.
  ScaleTo(*arm, Vec3(2), 0.3f).SetEase(Curve{{{0, 0}, {0.5f, 1}, {1, 1}}});
  RunFor(0.2f);
  EXPECT_EQ(arm->LocalScale(), Vec3(2)) << "the curve reached its end halfway";
  RunFor(0.2f);
  EXPECT_LT(Distance(hand->Position(), {10, 2, 0}), 1e-4);
  // The local turn of 90 degrees adds to the arm's own 90, giving 180 in the world.
  EXPECT_LT(Angle(hand->Rotation(), Euler(0, 180, 0)), 0.01);
}

}  // namespace
}  // namespace engine

// The athlete animation base on engine objects (in a loaded level: its update needs the
// behaviour manager): clips copied by name from a source object, and
// the five-frame cross-fade stepped as the engine steps the coroutine.
using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;
using GameCoreTests;

namespace GameCoreSceneTests
{
    [TestFixture]
    public class AthleteAnimationTests
    {
        readonly MadeObjects made = new MadeObjects();
        List<string> log;
        AthleteAnimationBase athlete;
        GameObject source;

        AnimationClip MakeClip(float length)
        {
            AnimationClip clip = made.Keep(new AnimationClip());
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.FromLine(0, 0, length, 1));
            return clip;
        }

        [SetUp]
        public void MakeAthleteAndSource()
        {
            log = new List<string>();
            GameLog.Sink = log.Add;
            GameObject body = made.Keep(new GameObject("Athlete"));
            body.AddComponent(typeof(Animation));
            athlete = (AthleteAnimationBase)body.AddComponent(typeof(AthleteAnimationBase));
            source = made.Keep(new GameObject("Clips"));
            Animation clips = (Animation)source.AddComponent(typeof(Animation));
            clips.AddClip(MakeClip(1.0f), "Idle");
            clips.AddClip(MakeClip(2.0f), "Run");
        }

        [TearDown]
        public void DestroyMade()
        {
            GameLog.Sink = null;
            made.DestroyAll();
        }

        [Test]
        public void ClipsAreCopiedUnderTheirNames()
        {
            AnimationState run = athlete.AddClipFrom(source, "Run");
            AnimationState idle = athlete.AddClipFrom(source, "Idle");
            Assert.AreEqual("Run", run.name);
            Assert.AreEqual("Idle", idle.name);
            Assert.AreSame(source.animation.GetClip("Run"), run.clip);
            Assert.AreEqual(2.0f, run.length);
            Assert.AreEqual(2, athlete.animation.GetClipCount());
            Assert.AreEqual(run, athlete.animation["Run"]);
        }

        [Test]
        public void AMissingClipOrAnimationGivesNullWithALogLine()
        {
            Assert.IsNull(athlete.AddClipFrom(source, "Jump"));
            Assert.IsNull(athlete.AddClipFrom(made.Keep(new GameObject("Bare")), "Run"));
            Assert.IsNull(athlete.AddClipFrom(null, "Run"));
            Assert.AreEqual(0, athlete.animation.GetClipCount());
            Assert.AreEqual(3, log.Count);
            StringAssert.StartsWith("Athlete animation: cannot copy clip Jump from Clips", log[0]);
        }

        [Test]
        public void TheCrossFadeBlendsOverFiveFramesAndEndsOnTheNewState()
        {
            AnimationState idle = athlete.AddClipFrom(source, "Idle");
            AnimationState run = athlete.AddClipFrom(source, "Run");
            // Whatever the weights were before.
            idle.enabled = true;
            idle.weight = 0.3f;
            run.enabled = false;
            run.weight = 0.9f;
            athlete.SetCrossFade(idle, run);
            Assert.AreEqual(idle, athlete.FadeFrom);
            Assert.AreEqual(run, athlete.FadeTo);

            IEnumerator blend = athlete.CrossFadeRoutine();
            float[] toWeights = { 0.0f, 0.2f, 0.4f, 0.6f, 0.8f };
            foreach (float expected in toWeights)
            {
                Assert.IsTrue(blend.MoveNext(), "frame with weight " + expected);
                Assert.IsInstanceOf<WaitForEndOfFrame>(blend.Current);
                Assert.IsTrue(run.enabled);
                Assert.AreEqual(expected, run.weight, 1e-6f);
                Assert.AreEqual(1.0f - expected, idle.weight, 1e-6f);
            }
            Assert.IsFalse(blend.MoveNext(), "the sixth step ends the blend");
            Assert.AreEqual(0.0f, idle.weight);
            Assert.IsFalse(idle.enabled);
            Assert.AreEqual(1.0f, run.weight);
            Assert.IsTrue(run.enabled);
        }

        [Test]
        public void ACrossFadeWithoutBothStatesEndsWithALogLine()
        {
            athlete.SetCrossFade(athlete.AddClipFrom(source, "Idle"), null);
            IEnumerator blend = athlete.CrossFadeRoutine();
            Assert.IsFalse(blend.MoveNext());
            CollectionAssert.AreEqual(new[] { "Athlete animation: cross-fade without both states on Athlete" }, log);
        }
    }
}

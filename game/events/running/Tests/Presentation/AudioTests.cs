// The running sounds: footsteps by progress (one per passed multiple and frame, five in the halt,
// none in the laps), the voices by the current athlete, and the finish crowd held two seconds.
using System;
using System.Collections.Generic;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;

namespace RunningPresentationTests
{
    public class RecordedHundredMetresAudio : HundredMetresEvent.HundredMetresAudio
    {
        public readonly List<string> Played = new List<string>();

        public RecordedHundredMetresAudio()
        {
            startVoiceA = new AudioClip();
            startVoiceB = new AudioClip();
            finishVoiceA = new AudioClip();
            finishVoiceB = new AudioClip();
            footsteps = new Footsteps(() => 0.0f);
        }

        protected internal override void PlayOnStepSource(AudioClip clip)
        {
            object c = clip;
            Played.Add(c == (object)startVoiceA ? "start A" : c == (object)startVoiceB ? "start B"
                       : c == (object)finishVoiceA ? "finish A" : c == (object)finishVoiceB ? "finish B" : "step");
        }

        protected internal override void PlayFaded(AudioSource source, AudioClip clip, float holdSeconds)
        {
            Played.Add("crowd " + holdSeconds);
        }
    }

    public class RecordedFourHundredAudio : FourHundredEvent.FourHundredAudio
    {
        public int Plays;
        protected internal override void PlayOnStepSource(AudioClip clip) { ++Plays; }
    }

    [TestFixture]
    public class AudioTests : GameCoreFixture
    {
        static string Steps(Footsteps steps, params object[] progressAndState)
        {
            List<string> played = new List<string>();
            for (int i = 0; i < progressAndState.Length; i += 2)
                steps.Advance((float)progressAndState[i], (int)progressAndState[i + 1], c => played.Add(c == Footsteps.StepA ? "A" : "B"));
            return string.Join(" ", played.ToArray());
        }

        [Test]
        public void AStepSoundsStrictlyAboveEachMultipleOnePerFrame()
        {
            Assert.AreEqual("", Steps(new Footsteps(() => 0.9f), 0.45f, 3), "at the multiple");
            Assert.AreEqual("B", Steps(new Footsteps(() => 0.9f), 0.46f, 3), "above it; a high draw is B");
            Assert.AreEqual("A", Steps(new Footsteps(() => 0.5f), 0.46f, 3), "0.5 is A");
            Assert.AreEqual("A A", Steps(new Footsteps(() => 0.1f), 0.95f, 5, 0.95f, 5, 0.95f, 5),
                            "a jump past two multiples catches up one a frame");
            Assert.AreEqual("A", Steps(new Footsteps(() => 0.1f), 0.05f, 4), "the race's interval is 0.041");
        }

        [Test]
        public void TheHaltHasFiveFixedStepsAtMostAndARunStartsAfresh()
        {
            Footsteps steps = new Footsteps(() => 0.0f);
            Assert.AreEqual("", Steps(steps, 0.15f, 6));
            Assert.AreEqual("A B", Steps(steps, 0.33f, 6));
            Assert.AreEqual("A B A", Steps(steps, 1.0f, 6));
            Assert.AreEqual("", Steps(steps, 1.0f, 6), "five in all");
            steps.Reset();
            Assert.AreEqual("A B A B A", Steps(steps, 1.0f, 6));
            Assert.AreEqual("", Steps(steps, 0.9f, 7, 0.9f, 2), "other states have none");
        }

        [Test]
        public void VoicesFollowTheCurrentAthleteAndTheCrowdIsHeldTwoSeconds()
        {
            // athlete index, the voice
            ForEachCase(new object[][] {
                new object[] { 0, "A" }, new object[] { 1, "A" }, new object[] { 2, "B" }, new object[] { 3, "B" },
                new object[] { 4, "A" },
            }, c => {
                GameSession.Instance.PlayerOneProfile = new PlayerProfile((int)c[0], "Runner");
                var audio = new RecordedHundredMetresAudio();
                audio.OnPlayerStateChanged(HundredMetresEvent.PlayerStateEnum.Start);
                audio.OnPlayerStateChanged(HundredMetresEvent.PlayerStateEnum.Finished);
                Assert.AreEqual("start " + c[1] + ", finish " + c[1] + ", crowd 2", string.Join(", ", audio.Played.ToArray()));
            });
        }

        [Test]
        public void TheLapsHaveNoFootsteps()
        {
            var laps = new RecordedFourHundredAudio();
            for (int state = 3; state <= 6; ++state)
                laps.OnAthleteProgress(1.0f, (FourHundredEvent.PlayerStateEnum)state);
            Assert.AreEqual(0, laps.Plays);
            var sprint = new RecordedHundredMetresAudio();
            sprint.OnAthleteProgress(1.0f, HundredMetresEvent.PlayerStateEnum.Halt);
            Assert.AreEqual(5, sprint.Played.Count);
        }
    }
}

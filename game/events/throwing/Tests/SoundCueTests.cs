// The discus's sound cues: one turn sound a frame however far the progress jumps, the counter
// kept through the release window, and the once-an-attempt sounds.
using System.Collections.Generic;
using DiscusEvent;
using NUnit.Framework;

namespace ThrowingEventTests
{
    [TestFixture]
    public class SoundCueTests
    {
        static SpinSoundCues DiscusCues()
        {
            return new SpinSoundCues(DiscusAudio.SpinPoints, DiscusAudio.SpinCues);
        }

        [Test]
        public void AJumpOverEveryPointPlaysOneSoundAFrame()
        {
            SpinSoundCues cues = DiscusCues();
            Assert.AreEqual(ThrowCue.None, cues.Next(ThrowSoundState.Spin, 0.2f));
            List<ThrowCue> played = new List<ThrowCue>();
            for (int frame = 0; frame < 8; ++frame)
                played.Add(cues.Next(ThrowSoundState.Spin, 0.95f));
            CollectionAssert.AreEqual(new[]
            {
                ThrowCue.Grunt, ThrowCue.Grunt, ThrowCue.Whoosh1, ThrowCue.Whoosh2, ThrowCue.Whoosh1, ThrowCue.Whoosh2,
                ThrowCue.None, ThrowCue.None,
            }, played);
        }

        [Test]
        public void TheReleaseWindowRestartingAtZeroRepeatsNoGrunt()
        {
            SpinSoundCues cues = DiscusCues();
            Assert.AreEqual(ThrowCue.Grunt, cues.Next(ThrowSoundState.Spin, 0.34f));
            Assert.AreEqual(ThrowCue.None, cues.Next(ThrowSoundState.Spin, 0.33f), "exclusive");
            Assert.AreEqual(ThrowCue.Grunt, cues.Next(ThrowSoundState.Spin, 0.52f));
            // The release window's own progress.
            Assert.AreEqual(ThrowCue.None, cues.Next(ThrowSoundState.Spin, 0.4f));
            Assert.AreEqual(ThrowCue.Whoosh1, cues.Next(ThrowSoundState.Spin, 0.72f));
        }

        [Test]
        public void ReleaseFoulAndLandingSoundOnceAnAttempt()
        {
            SpinSoundCues cues = DiscusCues();
            ThrowSoundState[] states = { ThrowSoundState.Release, ThrowSoundState.Landed, ThrowSoundState.Foul };
            ThrowCue[] once = { ThrowCue.Release, ThrowCue.Landing, ThrowCue.Foul };
            for (int i = 0; i < states.Length; ++i)
            {
                Assert.AreEqual(once[i], cues.Next(states[i], 0.5f));
                Assert.AreEqual(ThrowCue.None, cues.Next(states[i], 0.9f));
            }
            Assert.AreEqual(ThrowCue.None, cues.Next(ThrowSoundState.Other, 1.0f));
            cues.Next(ThrowSoundState.Spin, 0.95f);
            cues.Reset();
            Assert.AreEqual(0, cues.Played);
            Assert.AreEqual(ThrowCue.Release, cues.Next(ThrowSoundState.Release, 0.0f));
            Assert.AreEqual(ThrowCue.Grunt, cues.Next(ThrowSoundState.Spin, 0.95f));
            Assert.AreEqual(ThrowSoundState.Landed, DiscusAudio.SoundState(PlayerStateEnum.Landed));
            Assert.AreEqual(ThrowSoundState.Other, DiscusAudio.SoundState(PlayerStateEnum.ValidThrow));
        }
    }
}

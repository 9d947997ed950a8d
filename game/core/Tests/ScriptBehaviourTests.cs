// The flip-book cells of the sprite-sheet animator and the horizontal facing point, and the
// scene's event-audio lookup.
using System;
using Common.InGame;
using NUnit.Framework;
using OrvikEngine;

namespace GameCoreTests
{
    [TestFixture]
    public class ScriptBehaviourTests : GameCoreFixture
    {
        class EventAudio : IEventAudio
        {
            public void OnGameStateChanged(GameState state) { }
            public void PlayEffect() { }
        }

        static void AssertCell(SpriteSheetAnimator animator, float time, float u, float v, float su, float sv)
        {
            Vector2 offset;
            Vector2 size;
            animator.CellAt(time, out offset, out size);
            string at = "at " + time;
            Assert.AreEqual(u, offset.x, 1e-6, at);
            Assert.AreEqual(v, offset.y, 1e-6, at);
            Assert.AreEqual(su, size.x, 1e-6, at);
            Assert.AreEqual(sv, size.y, 1e-6, at);
        }

        [Test]
        public void TheDefaultSheetAlternatesEveryHalfSecond()
        {
            SpriteSheetAnimator animator = new SpriteSheetAnimator();
            AssertCell(animator, 0f, 0f, 0f, 0.5f, 1f);
            AssertCell(animator, 0.49f, 0f, 0f, 0.5f, 1f);
            AssertCell(animator, 0.5f, 0.5f, 0f, 0.5f, 1f);
            AssertCell(animator, 1.0f, 0f, 0f, 0.5f, 1f);
            AssertCell(animator, 1.75f, 0.5f, 0f, 0.5f, 1f);
        }

        [Test]
        public void CellsRunLeftToRightThenTopToBottom()
        {
            SpriteSheetAnimator animator = new SpriteSheetAnimator { Columns = 4, Rows = 2, FramesPerSecond = 1 };
            AssertCell(animator, 5f, 0.25f, 0f, 0.25f, 0.5f);
            AssertCell(animator, 0f, 0f, 0.5f, 0.25f, 0.5f);
            AssertCell(animator, 3f, 0.75f, 0.5f, 0.25f, 0.5f);
            // The offset shifts the phase; the count wraps after the last cell.
            animator.FrameOffset = 2;
            AssertCell(animator, 8f, 0.5f, 0.5f, 0.25f, 0.5f);
        }

        [Test]
        public void AFrameCountPastThe32BitRangeRaisesOverflow()
        {
            SpriteSheetAnimator animator = new SpriteSheetAnimator { FramesPerSecond = 1e10f };
            Vector2 offset;
            Vector2 size;
            Assert.Throws<OverflowException>(() => animator.CellAt(1f, out offset, out size));
            animator = new SpriteSheetAnimator { Columns = 65536, Rows = 65536 };
            Assert.Throws<OverflowException>(() => animator.CellAt(1f, out offset, out size));
        }

        [Test]
        public void TheFacingPointIsTheTargetAtTheOwnHeight()
        {
            Vector3 own = new Vector3(1, 2, 3);
            Vector3 level = FaceTargetXZ.FacingPoint(own, new Vector3(5, 2, -4));
            Vector3 higher = FaceTargetXZ.FacingPoint(own, new Vector3(5, 40, -4));
            Assert.AreEqual(new Vector3(5, 2, -4), level);
            Assert.AreEqual(level, higher);
        }

        [Test]
        public void TheEventAudioIsFoundByItsTag()
        {
            Assert.IsNull(SceneLocator.FindEventAudio());
            EventAudio audio = new EventAudio();
            Scene.Add(audio, SceneLocator.FlowTag);
            Assert.IsNull(SceneLocator.FindEventAudio(), "on the flow's object");
            Scene.Add(audio, SceneLocator.AudioTag);
            Assert.AreSame(audio, SceneLocator.FindEventAudio());
        }
    }
}

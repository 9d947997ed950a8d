// Sprite animations stepped frame by frame on a clock the test moves, the root's To and From, and
// sprites that go away while they animate.
using System.Collections;
using NUnit.Framework;
using OrvikEngine;

namespace ToolkitTests
{
    [TestFixture]
    public class SpriteAnimationTests
    {
        UIRoot m_Root;
        UISprite m_Sprite;
        float m_Now;

        [SetUp]
        public void MakeRootAndClock()
        {
            m_Now = 10f;
            UISpriteAnimation.now = () => m_Now;
            m_Root = UIRootScene.MakeRoot(2);
            m_Sprite = m_Root.AddSprite(new Rect(0f, 0f, 8f, 4f), UVRect.zero, 0);
        }

        [TearDown]
        public void DestroyRootAndResetClock()
        {
            UIRootScene.Destroy(m_Root);
            m_Root = null;
            UISpriteAnimation.ResetClock();
        }

        // One frame: the clock moves, then the coroutine takes its step.
        bool Frame(IEnumerator routine, float frameTime)
        {
            m_Now += frameTime;
            return routine.MoveNext();
        }

        [Test]
        public void PositionAdvancesOncePerFrameAndEndsTheFrameAfterItsTimeIsUp()
        {
            Vector3 target = new Vector3(100f, -40f, 4f);
            UISpriteAnimation animation = new UISpriteAnimation(m_Sprite, 1f, UIAnimationProperty.Position,
                                                                new Vector3(0f, 0f, 0f), target,
                                                                LinearEasing.factory, EaseMode.In);
            Assert.IsTrue(animation.running);
            m_Now = 12f;
            IEnumerator routine = animation.Animate();
            Assert.IsTrue(routine.MoveNext(), "the first step runs at once");
            Assert.AreEqual(12f, animation.startTime, "the start is when the coroutine first runs");
            Assert.IsInstanceOf<WaitForEndOfFrame>(routine.Current);
            ToolkitScene.AreEqual(new Vector3(0f, 0f, 0f), m_Sprite.transform.position, "start");

            foreach (float t in new[] { 0.25f, 0.5f, 0.75f, 1f })
            {
                Assert.IsTrue(Frame(routine, 0.25f), "frame at " + t);
                ToolkitScene.AreEqual(target * t, m_Sprite.transform.position, "at " + t);
                // The sprite's quad follows its transform.
                ToolkitScene.AreEqual(m_Sprite.transform.TransformPoint(m_Sprite.cornerTopLeft),
                                      m_Sprite.vertices[m_Sprite.vertexIndices.vertex.topLeft], "quad at " + t);
                Assert.IsTrue(animation.running);
            }
            // Time exactly at the end applied t = 1 and ran on; the next frame stops it.
            Assert.IsFalse(Frame(routine, 0.25f));
            Assert.IsFalse(animation.running);
            ToolkitScene.AreEqual(target, m_Sprite.transform.position, "end");
        }

        [Test]
        public void EachPropertyFollowsItsModeOfTheCurve()
        {
            // Quartic with frame time 0.5 over 2 seconds: t = 0.25 then 0.5.
            Color start = m_Sprite.color;
            UISpriteAnimation alpha = new UISpriteAnimation(m_Sprite, 2f, UIAnimationProperty.Alpha, 1f, 0f,
                                                            QuarticEasing.factory, EaseMode.Out);
            UISpriteAnimation scale = new UISpriteAnimation(m_Sprite, 2f, UIAnimationProperty.Scale,
                                                            new Vector3(1f, 1f, 1f), new Vector3(3f, 5f, 1f),
                                                            QuarticEasing.factory, EaseMode.In);
            UISpriteAnimation rotation = new UISpriteAnimation(m_Sprite, 2f, UIAnimationProperty.Rotation,
                                                               new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 160f),
                                                               QuarticEasing.factory, (EaseMode)7);
            IEnumerator[] routines = { alpha.Animate(), scale.Animate(), rotation.Animate() };
            foreach (IEnumerator routine in routines)
                Assert.IsTrue(routine.MoveNext());
            m_Now += 0.5f;
            foreach (IEnumerator routine in routines)
                Assert.IsTrue(routine.MoveNext());
            Assert.AreEqual(1f - 0.68359375f, m_Sprite.color.a, 1e-5f, "alpha eases out");
            Assert.AreEqual(start.r, m_Sprite.color.r, "only the alpha changes");
            ToolkitScene.AreEqual(new Vector3(1f + 2f * 0.00390625f, 1f + 4f * 0.00390625f, 1f),
                                  m_Sprite.transform.localScale, "scale eases in");
            // An unknown mode acts as in-out: quartic in-out at 0.25 is 0.03125.
            ToolkitScene.AreEqual(new Vector3(0f, 0f, 160f * 0.03125f), m_Sprite.transform.eulerAngles, "rotation");
        }

        [Test]
        public void OvershootIsCutAtTheTargetAndAZeroDurationEndsInOneStep()
        {
            Vector3 target = new Vector3(50f, 0f, 0f);
            UISpriteAnimation back = new UISpriteAnimation(m_Sprite, 1f, UIAnimationProperty.Position,
                                                           new Vector3(0f, 0f, 0f), target, BackEasing.factory,
                                                           EaseMode.Out);
            IEnumerator routine = back.Animate();
            Assert.IsTrue(routine.MoveNext());
            Assert.IsTrue(Frame(routine, 0.5f));
            ToolkitScene.AreEqual(target, m_Sprite.transform.position, "1.0877 of the way is clamped");

            UISpriteAnimation instant = new UISpriteAnimation(m_Sprite, 0f, UIAnimationProperty.Alpha, 1f, 0.25f,
                                                              LinearEasing.factory, EaseMode.In);
            routine = instant.Animate();
            Assert.IsTrue(routine.MoveNext(), "the end value in the first step");
            Assert.AreEqual(0.25f, m_Sprite.color.a, 1e-6f);
            Assert.IsFalse(Frame(routine, 0.1f), "stopped in the next frame");
            Assert.IsFalse(instant.running);
        }

        [Test]
        public void ToAndFromStartFromTheSpritesCurrentValues()
        {
            m_Sprite.transform.position = new Vector3(5f, -6f, 0f);
            UISpriteAnimation to = m_Root.To(m_Sprite, 1f, UIAnimationProperty.Position, new Vector3(20f, -30f, 0f),
                                             LinearEasing.factory, EaseMode.Out);
            Assert.IsTrue(to.running);
            Assert.AreSame(m_Sprite, to.sprite);
            Assert.AreEqual(m_Now, to.startTime);
            Assert.AreEqual(1f, to.duration);
            Assert.AreEqual(EaseMode.Out, to.easeMode);
            ToolkitScene.AreEqual(new Vector3(5f, -6f, 0f), to.startVector, "to starts where it is");
            ToolkitScene.AreEqual(new Vector3(20f, -30f, 0f), to.targetVector, "to target");
            ToolkitScene.AreEqual(new Vector3(5f, -6f, 0f), m_Sprite.transform.position, "first step at t = 0");

            m_Sprite.transform.localScale = new Vector3(2f, 2f, 1f);
            UISpriteAnimation from = m_Root.From(m_Sprite, 1f, UIAnimationProperty.Scale, new Vector3(0f, 0f, 1f),
                                                 LinearEasing.factory, EaseMode.In);
            ToolkitScene.AreEqual(new Vector3(0f, 0f, 1f), from.startVector, "from the given value");
            ToolkitScene.AreEqual(new Vector3(2f, 2f, 1f), from.targetVector, "to the current one");
            ToolkitScene.AreEqual(new Vector3(0f, 0f, 1f), m_Sprite.transform.localScale, "applied at once");

            // Fading in: alpha 0 from a sprite whose alpha is 1.
            Assert.AreEqual(1f, m_Sprite.color.a);
            UISpriteAnimation fade = m_Root.From(m_Sprite, 1f, UIAnimationProperty.Alpha, 0f, LinearEasing.factory,
                                                 EaseMode.In);
            Assert.AreEqual(0f, fade.startValue);
            Assert.AreEqual(1f, fade.targetValue);
            Assert.AreEqual(0f, m_Sprite.color.a);

            // The float form on a vector property animates between zeros: the sprite goes to the origin.
            m_Root.To(m_Sprite, 1f, UIAnimationProperty.Position, 7f, LinearEasing.factory, EaseMode.In);
            ToolkitScene.AreEqual(new Vector3(0f, 0f, 0f), m_Sprite.transform.position, "float form on position");
        }

        [Test]
        public void ASpriteThatGoesAwayEndsItsAnimationWithoutTouchingOthers()
        {
            UISpriteAnimation moving = new UISpriteAnimation(m_Sprite, 1f, UIAnimationProperty.Position,
                                                             new Vector3(0f, 0f, 0f), new Vector3(30f, 0f, 0f),
                                                             LinearEasing.factory, EaseMode.In);
            IEnumerator routine = moving.Animate();
            Assert.IsTrue(routine.MoveNext());
            Assert.IsTrue(Frame(routine, 0.25f));

            // A removed sprite's slot goes to the next sprite; the animation must not write into it.
            m_Root.RemoveSprite(m_Sprite);
            UISprite next = m_Root.AddSprite(new Rect(200f, 100f, 8f, 4f), UVRect.zero, 0);
            Assert.AreEqual(m_Sprite.index, next.index, "the slot was reused");
            Vector3[] before = (Vector3[])m_Root.vertices.Clone();
            Assert.IsFalse(Frame(routine, 0.25f));
            Assert.IsFalse(moving.running);
            CollectionAssert.AreEqual(before, m_Root.vertices);

            // A sprite destroyed with its object.
            UISpriteAnimation fading = new UISpriteAnimation(next, 1f, UIAnimationProperty.Alpha, 1f, 0f,
                                                             LinearEasing.factory, EaseMode.In);
            routine = fading.Animate();
            Assert.IsTrue(routine.MoveNext());
            Object.DestroyImmediate(next.gameObject);
            Assert.IsFalse(Frame(routine, 0.25f));
            Assert.IsFalse(fading.running);
        }
    }
}

// The animation classes as scripts use them: clips built with SetCurve, the component's states
// by name and index, normalized time and speed, events made by scripts.
using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace OrvikObjectTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class AnimationTests : LevelFixture
    {
        // A clip whose x position moves from 0 to 1 over `length` seconds.
        AnimationClip MakeClip(float length)
        {
            AnimationClip clip = Keep(new AnimationClip());
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.FromLine(0, 0, length, 1));
            return clip;
        }

        Animation MakeAnimation(string name)
        {
            return (Animation)Make(name).AddComponent(typeof(Animation));
        }

        [Test]
        public void StatesAreFoundByNameAndIndexAndOutOfRangeIndexesRaise()
        {
            Animation animation = MakeAnimation("Walker");
            Assert.AreSame(animation, animation.gameObject.animation);
            Assert.AreSame(animation, animation.transform.animation);
            animation.AddClip(MakeClip(2), "Walk");
            animation.AddClip(MakeClip(1), "Run");
            Assert.AreEqual(2, animation.GetClipCount());
            Assert.AreEqual("Walk", animation["Walk"].name);
            Assert.IsNull(animation.GetClip("Missing"));
            Assert.IsNotNull(animation.GetClip("Run"));
            List<string> names = new List<string>();
            foreach (AnimationState state in animation)
                names.Add(state.name);
            Assert.AreEqual(new string[] { "Walk", "Run" }, names.ToArray());
            OrvikException low = Assert.Throws<OrvikException>(() => animation.GetStateAtIndex(-1));
            Assert.AreEqual("Animation State out of bounds!", low.Message);
            Assert.Throws<OrvikException>(() => animation.GetStateAtIndex(2));
        }

        [Test]
        public void NormalizedSpeedAndTimeAreInUnitsOfTheLength()
        {
            Animation animation = MakeAnimation("Walker");
            animation.AddClip(MakeClip(2), "Walk");
            AnimationState state = animation["Walk"];
            Assert.AreEqual(2f, state.length);
            state.normalizedSpeed = 0.5f;
            Assert.AreEqual(1f, state.speed);
            state.normalizedTime = 0.25f;
            Assert.AreEqual(0.5f, state.time);
            state.weight = 1;
            state.enabled = true;
            animation.Sample();
            Assert.AreEqual(0.25f, animation.transform.localPosition.x, 1e-5f);
        }

        [Test]
        public void AStateOfARemovedClipIsDead()
        {
            Animation animation = MakeAnimation("Walker");
            animation.AddClip(MakeClip(1), "Walk");
            AnimationState state = animation["Walk"];
            Assert.IsTrue(state);
            animation.RemoveClip("Walk");
            Assert.IsFalse(state);
            Assert.Throws<NullReferenceException>(() => { float unused = state.weight; });
        }

        [Test]
        public void ScriptEventsOwnTheirRecordAndForgetDestroyedObjects()
        {
            AnimationEvent evt = new AnimationEvent();
            Assert.AreEqual(0f, evt.time);
            Assert.IsNull(evt.animationState);
            evt.stringParameter = "a";
            Assert.AreEqual("a", evt.data);
            evt.data = "b";
            Assert.AreEqual("b", evt.stringParameter);
            GameObject target = Make("Target");
            evt.objectReferenceParameter = target;
            Assert.AreSame(target, evt.objectReferenceParameter);
            Object.DestroyImmediate(target);
            Assert.IsNull(evt.objectReferenceParameter);

            AnimationClip clip = MakeClip(1);
            evt.time = 0.5f;
            clip.AddEvent(evt);
            Assert.Throws<NullReferenceException>(() => clip.AddEvent(null));
        }

        [Test]
        public void SampleAnimationWritesOnePose()
        {
            GameObject walker = Make("Walker");
            walker.SampleAnimation(MakeClip(1), 0.25f);
            Assert.AreEqual(0.25f, walker.transform.localPosition.x, 1e-5f);
        }
    }
}

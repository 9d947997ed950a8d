// The animation classes as scripts use them: clips built with SetCurve, the component's states
// by name and index, normalized time and speed, events made by scripts, and script fields animated
// by clips.
using System;
using System.Collections.Generic;
using Game;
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

        // A float field and a vector's member follow their curves; a bool field is true beyond
        // ±0.001, and an int field is left alone.
        AnimationClip MakeFieldsClip()
        {
            AnimationClip clip = Keep(new AnimationClip());
            clip.SetCurve("", typeof(AnimatedFields), "speed", AnimationCurve.FromLine(0, 0, 1, 2));
            clip.SetCurve("", typeof(AnimatedFields), "lit", AnimationCurve.FromLine(0, -0.002f, 1, 0.0005f));
            clip.SetCurve("", typeof(AnimatedFields), "count", AnimationCurve.FromLine(0, 9, 1, 9));
            clip.SetCurve("", typeof(AnimatedFields), "offset.y", AnimationCurve.FromLine(0, 1, 1, 3));
            return clip;
        }

        [Test]
        public void SampleAnimationWritesFloatAndBoolScriptFields()
        {
            GameObject target = Make("Fields");
            AnimatedFields fields = target.AddComponent<AnimatedFields>();
            AnimationClip clip = MakeFieldsClip();
            target.SampleAnimation(clip, 0);
            Assert.AreEqual(0f, fields.speed);
            Assert.IsTrue(fields.lit); // -0.002
            Assert.AreEqual(4, fields.count);
            target.SampleAnimation(clip, 1);
            Assert.AreEqual(2f, fields.speed, 1e-5f);
            Assert.IsFalse(fields.lit); // 0.0005
            target.SampleAnimation(clip, 0.25f);
            Assert.AreEqual(0.5f, fields.speed, 1e-5f);
            Assert.IsTrue(fields.lit);
            Assert.AreEqual(4, fields.count);
            Assert.AreEqual(new Vector3(0, 1.5f, 0), fields.offset);
            Assert.AreEqual("", EngineLog.Take());
        }

        [Test]
        public void AnAnimationBlendsIntoScriptFields()
        {
            Animation animation = MakeAnimation("Fields");
            AnimatedFields fields = animation.gameObject.AddComponent<AnimatedFields>();
            animation.AddClip(MakeFieldsClip(), "Fields");
            AnimationState state = animation["Fields"];
            state.weight = 1;
            state.enabled = true;
            state.time = 0.25f;
            animation.Sample();
            Assert.AreEqual(0.5f, fields.speed, 1e-5f);
            Assert.IsTrue(fields.lit); // -0.001375
            state.time = 0.9f;
            animation.Sample();
            Assert.AreEqual(1.8f, fields.speed, 1e-5f);
            Assert.IsFalse(fields.lit); // 0.00025
            Assert.AreEqual(4, fields.count);
        }

        [Test]
        public void ACurveOnATypeThatIsNoComponentIsRefused()
        {
            foreach (Type type in new Type[] { typeof(Material), typeof(AnimationClip), typeof(string) })
            {
                AnimationClip clip = Keep(new AnimationClip());
                clip.SetCurve("", type, "_Color.r", AnimationCurve.FromLine(0, 0, 3, 1));
                Assert.AreEqual(1f, clip.length, type.Name); // no curve was stored
                StringAssert.Contains("Can't assign curve because the type does not inherit from Component.",
                                      EngineLog.Take(), type.Name);
            }
        }
    }
}

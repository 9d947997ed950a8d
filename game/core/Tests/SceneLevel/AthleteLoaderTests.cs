// Athletes built from the level's resources: an athlete prefab with physics parts and a relay
// (one child inactive), the default-clip source and the runner and hurdles sources. The other
// sources and athletes are missing on purpose.
using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace GameCoreSceneTests
{
    [TestFixture]
    public class AthleteLoaderTests
    {
        static readonly string[] s_RunnerClips = ContentNames.RunnerClips;
        static readonly string[] s_HurdlesClips = ContentNames.HurdlesClips;

        List<string> m_Log;
        GameObject m_Holder;
        AthleteLoader m_Loader;
        GameObject m_Athlete;

        [SetUp]
        public void SetUp()
        {
            GameSession.ResetForTests();
            m_Log = new List<string>();
            GameLog.Sink = m_Log.Add;
            m_Holder = new GameObject("Loader");
            m_Loader = (AthleteLoader)m_Holder.AddComponent(typeof(AthleteLoader));
        }

        [TearDown]
        public void TearDown()
        {
            if (m_Athlete != null)
                Object.DestroyImmediate(m_Athlete);
            Object.DestroyImmediate(m_Holder);
            GameLog.Sink = null;
            GameSession.ResetForTests();
        }

        GameObject Spawn(EventEnum discipline, bool loadAnimations, int layer)
        {
            GameSession.Instance.CurrentEvent = discipline;
            m_Athlete = m_Loader.SpawnAthlete(0, loadAnimations, layer);
            Assert.IsNotNull(m_Athlete, discipline.ToString());
            return m_Athlete;
        }

        static List<string> ClipNames(GameObject athlete)
        {
            List<string> names = new List<string>();
            foreach (AnimationState state in athlete.animation)
                names.Add(state.name);
            names.Sort(StringComparer.Ordinal);
            return names;
        }

        static List<string> Sorted(params string[][] lists)
        {
            List<string> names = new List<string>();
            foreach (string[] list in lists)
                names.AddRange(list);
            names.Sort(StringComparer.Ordinal);
            return names;
        }

        static int Count(GameObject athlete, Type type)
        {
            return athlete.GetComponentsInChildren(type, true).Length;
        }

        [Test]
        public void EachAthleteIndexHasItsOwnPrefabPath()
        {
            HashSet<string> paths = new HashSet<string>();
            for (int index = 0; index < 5; ++index)
                Assert.IsTrue(paths.Add(AthleteLoader.PrefabPathForAthlete(index)));
            foreach (int index in new[] { -1, 5 })
                Assert.Throws<Exception>(() => AthleteLoader.PrefabPathForAthlete(index));
        }

        [Test]
        public void TheRunningEventsGetTheRunnersClipsWithoutPhysicsParts()
        {
            foreach (EventEnum discipline in new[] { EventEnum.HundredMetres, EventEnum.FourHundred,
                                                     EventEnum.FifteenHundred })
            {
                GameObject athlete = Spawn(discipline, true, 0);
                CollectionAssert.AreEqual(Sorted(new[] { AthleteLoader.DefaultClip }, s_RunnerClips),
                                          ClipNames(athlete), discipline.ToString());
                Assert.AreEqual(AthleteLoader.DefaultClip, athlete.animation.clip.name);
                Assert.AreEqual(0, Count(athlete, typeof(Rigidbody)));
                Assert.AreEqual(0, Count(athlete, typeof(Collider)));
                Assert.AreEqual(0, Count(athlete, typeof(NameMessageRelay)));
                Object.DestroyImmediate(athlete);
            }
            CollectionAssert.IsEmpty(m_Log);
        }

        [Test]
        public void HurdlesAddFiveClipsAndKeepThePhysicsParts()
        {
            GameObject athlete = Spawn(EventEnum.Hurdles, true, 0);
            CollectionAssert.AreEqual(Sorted(new[] { AthleteLoader.DefaultClip }, s_RunnerClips, s_HurdlesClips),
                                      ClipNames(athlete));
            Assert.AreEqual(2, Count(athlete, typeof(Rigidbody)), "the inactive child's too");
            Assert.AreEqual(2, Count(athlete, typeof(Collider)));
            Assert.AreEqual(1, Count(athlete, typeof(NameMessageRelay)));
            CollectionAssert.IsEmpty(m_Log);
        }

        [Test]
        public void WithoutAnimationsThePartsAlwaysGo()
        {
            GameObject athlete = Spawn(EventEnum.Hurdles, false, 0);
            CollectionAssert.AreEqual(new[] { AthleteLoader.DefaultClip }, ClipNames(athlete));
            Assert.AreEqual(0, Count(athlete, typeof(Rigidbody)));
            Assert.AreEqual(0, Count(athlete, typeof(Collider)));
            Assert.AreEqual(0, Count(athlete, typeof(NameMessageRelay)));
        }

        [Test]
        public void EveryObjectEndsOnTheLayerAndNoSourceStays()
        {
            GameObject athlete = Spawn(EventEnum.Hurdles, true, 9);
            Component[] parts = athlete.GetComponentsInChildren(typeof(Transform), true);
            Assert.AreEqual(3, parts.Length);
            foreach (Component part in parts)
                Assert.AreEqual(9, part.gameObject.layer, part.name);
            Object[] animations = Object.FindObjectsOfType(typeof(Animation));
            Assert.AreEqual(1, animations.Length, "only the athlete's animation is in the scene");
        }

        [Test]
        public void AMissingPrefabGivesNullAndALogLine()
        {
            Assert.IsNull(m_Loader.SpawnAthlete(1, true, 0));
            Assert.AreEqual(1, m_Log.Count);
            StringAssert.Contains(AthleteLoader.PrefabPathForAthlete(1), m_Log[0]);
        }

        [Test]
        public void AMissingSourceIsLoggedAndTheAthleteStillBuilt()
        {
            GameObject athlete = Spawn(EventEnum.Longjump, true, 0);
            CollectionAssert.AreEqual(new[] { AthleteLoader.DefaultClip }, ClipNames(athlete));
            Assert.AreEqual(0, Count(athlete, typeof(Rigidbody)));
            Assert.AreEqual(1, m_Log.Count);
            StringAssert.Contains(AthleteLoader.LongJumpSource, m_Log[0]);
        }
    }
}

// The animation sources as built into the Data folder: their clip lists, loops, what the clips
// may move, and the poses the disciplines rely on.
using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace GameContentTests
{
    [TestFixture]
    public class MotionContentTests
    {
        // Each source with its clips in the loader's order (the high-jump source also holds Idle).
        static readonly object[][] s_Sources =
        {
            new object[] { ContentNames.HighJumpSource, ContentNames.HighJumpClips, 12 },
            new object[] { ContentNames.DiscusSource, ContentNames.DiscusClips, 9 },
            new object[] { ContentNames.LongJumpSource, ContentNames.LongJumpClips, 9 },
            new object[] { ContentNames.RunnerSource, ContentNames.RunnerClips, 9 },
            new object[] { ContentNames.HurdlesSource, ContentNames.HurdlesClips, 5 },
            new object[] { ContentNames.JavelinSource, ContentNames.JavelinClips, 10 },
            new object[] { ContentNames.ShotPutSource, ContentNames.ShotPutClips, 10 },
            new object[] { ContentNames.PoleVaultSource, ContentNames.PoleVaultClips, 11 },
        };

        AthletePose m_Pose;

        [SetUp]
        public void SetUp()
        {
            m_Pose = new AthletePose(0);
        }

        [TearDown]
        public void TearDown()
        {
            m_Pose.Destroy();
            GameSession.ResetForTests();
        }

        static List<string> ClipNames(GameObject holder)
        {
            List<string> names = new List<string>();
            foreach (AnimationState state in holder.animation)
                names.Add(state.name);
            names.Sort(StringComparer.Ordinal);
            return names;
        }

        [Test]
        public void EachSourceHoldsItsClips()
        {
            foreach (object[] row in s_Sources)
                CheckClipList((string)row[0], (string[])row[1], (int)row[2]);
        }

        static void CheckClipList(string path, string[] clips, int count)
        {
            GameObject source = Resources.Load(path, typeof(GameObject)) as GameObject;
            Assert.IsNotNull(source, path);
            List<string> expected = new List<string>(clips);
            if (path == ContentNames.HighJumpSource)
                expected.Add(ContentNames.IdleClip);
            expected.Sort(StringComparer.Ordinal);
            Assert.AreEqual(count, expected.Count);
            CollectionAssert.AreEqual(expected, ClipNames(source));
        }

        [Test]
        public void LoopsCloseAndNoClipMovesTheRootMarkers()
        {
            foreach (object[] row in s_Sources)
                CheckClips((string)row[0], (string[])row[1]);
        }

        void CheckClips(string path, string[] clips)
        {
            List<string> names = new List<string>(clips);
            if (path == ContentNames.HighJumpSource)
                names.Add(ContentNames.IdleClip);
            Transform target = m_Pose.Find(ContentNames.CameraTarget);
            Transform ground = m_Pose.Find(ContentNames.GroundMark);
            Vector3 targetPosition = target.localPosition, groundPosition = ground.localPosition;
            Quaternion targetRotation = target.localRotation, groundRotation = ground.localRotation;
            foreach (string clip in names)
            {
                float length = m_Pose.Use(path, clip);
                Assert.Greater(length, 0.0f, clip);
                bool loops = m_Pose.Athlete.animation[clip].clip.wrapMode == WrapMode.Loop;
                m_Pose.Athlete.animation[clip].wrapMode = WrapMode.ClampForever;
                Quaternion[] start = new Quaternion[ContentNames.BonePaths.Length];
                for (int step = 0; step <= 8; ++step)
                {
                    m_Pose.Sample(clip, length * step / 8.0f);
                    Assert.AreEqual(targetPosition, target.localPosition, clip);
                    Assert.AreEqual(groundPosition, ground.localPosition, clip);
                    Assert.AreEqual(targetRotation, target.localRotation, clip);
                    Assert.AreEqual(groundRotation, ground.localRotation, clip);
                    for (int b = 0; b < start.Length; ++b)
                    {
                        Quaternion rotation = m_Pose.Find(ContentNames.BonePaths[b]).localRotation;
                        if (step == 0)
                            start[b] = rotation;
                        else if (step == 8 && loops)
                            Assert.Less(1.0f - Math.Abs(Quaternion.Dot(start[b], rotation)), 1e-4f,
                                        clip + " " + ContentNames.BonePaths[b]);
                    }
                }
            }
        }

        [Test]
        public void NoClipPutsAFootOrAHandThroughTheGround()
        {
            // The ankle stands 0.08 above the sole, the ball of the foot (the toes' bone) 0.03;
            // a hand's fingertips run 0.17 along its -x.
            string[] feet = { ContentNames.LeftFootPath, ContentNames.RightFootPath };
            string[] hands = { ContentNames.LeftHandPath, ContentNames.RightHandPath };
            foreach (object[] row in s_Sources)
            {
                List<string> names = new List<string>((string[])row[1]);
                if ((string)row[0] == ContentNames.HighJumpSource)
                    names.Add(ContentNames.IdleClip);
                foreach (string clip in names)
                {
                    float length = m_Pose.Use((string)row[0], clip);
                    m_Pose.Athlete.animation[clip].wrapMode = WrapMode.ClampForever;
                    for (int step = 0; step <= 16; ++step)
                    {
                        m_Pose.Sample(clip, length * step / 16.0f);
                        string where = clip + " at step " + step;
                        foreach (string path in feet)
                        {
                            Transform foot = m_Pose.Find(path);
                            Assert.GreaterOrEqual(foot.position.y, 0.06f, where + " " + path);
                            Assert.GreaterOrEqual(foot.GetChild(0).position.y, 0.01f, where + " toes of " + path);
                        }
                        foreach (string path in hands)
                        {
                            Transform hand = m_Pose.Find(path);
                            Assert.GreaterOrEqual(hand.TransformPoint(new Vector3(-0.17f, 0.0f, 0.0f)).y, -0.01f,
                                                  where + " " + path);
                        }
                    }
                }
            }
        }

        float AnkleHeight(string footPath)
        {
            return m_Pose.Find(footPath).position.y;
        }

        [Test]
        public void StandingFeetStayOnTheGround()
        {
            m_Pose.Use(ContentNames.HighJumpSource, ContentNames.IdleClip);
            for (int step = 0; step <= 10; ++step)
            {
                m_Pose.Sample(ContentNames.IdleClip, 0.2f * step);
                Assert.AreEqual(AthletePose.AnkleHeight, AnkleHeight(ContentNames.LeftFootPath), 0.02f);
                Assert.AreEqual(AthletePose.AnkleHeight, AnkleHeight(ContentNames.RightFootPath), 0.02f);
            }
        }

        // The number of separate spells (around the cycle) in which the foot is down.
        int Touchdowns(string clip, float length, string footPath)
        {
            const int kSteps = 60;
            bool[] down = new bool[kSteps];
            for (int step = 0; step < kSteps; ++step)
            {
                m_Pose.Sample(clip, length * step / kSteps);
                down[step] = AnkleHeight(footPath) < AthletePose.AnkleHeight + 0.02f;
            }
            int spells = 0;
            for (int step = 0; step < kSteps; ++step)
            {
                if (down[step] && !down[(step + kSteps - 1) % kSteps])
                    ++spells;
            }
            return spells;
        }

        [Test]
        public void RunTouchesEachFootDownOnceACycle()
        {
            float length = m_Pose.Use(ContentNames.RunnerSource, ContentNames.RunClip);
            Assert.AreEqual(1, Touchdowns(ContentNames.RunClip, length, ContentNames.LeftFootPath));
            Assert.AreEqual(1, Touchdowns(ContentNames.RunClip, length, ContentNames.RightFootPath));
        }

        [Test]
        public void TheJavelinRunUpMovesTheBodyMarkElevenPointFourMetres()
        {
            const string clip = "JT_RunUp";
            float length = m_Pose.Use(ContentNames.JavelinSource, clip);
            Transform mark = m_Pose.Find(ContentNames.BodyMarkPath);
            m_Pose.Sample(clip, 0.0f);
            Vector3 start = mark.position;
            m_Pose.Athlete.animation[clip].wrapMode = WrapMode.ClampForever;
            m_Pose.Sample(clip, length);
            Assert.AreEqual(11.4f, mark.position.z - start.z, 0.1f);
        }

        [Test]
        public void MidHurdleStrideBothFeetAreAboveTheBar()
        {
            const string clip = "HU_Stride";
            float length = m_Pose.Use(ContentNames.HurdlesSource, clip);
            m_Pose.Sample(clip, length * 0.5f);
            Assert.Greater(AnkleHeight(ContentNames.LeftFootPath), 1.05f);
            Assert.Greater(AnkleHeight(ContentNames.RightFootPath), 1.05f);
        }

        [Test]
        public void TheCarriedJavelinPointsForwardAndRises()
        {
            // The javelin sits in the right hand as the javelin event holds it; its length runs along +y.
            Quaternion held = Quaternion.Euler(70.4050293f, 84.4247818f, 274.0f);
            Transform hand = m_Pose.Find(ContentNames.RightHandPath);
            foreach (string clip in new[] { "JT_Carry", "JT_Ready", "JT_RunUp" })
            {
                float length = m_Pose.Use(ContentNames.JavelinSource, clip);
                for (int step = 0; step < 6; ++step)
                {
                    m_Pose.Sample(clip, length * step / 6.0f);
                    Vector3 along = (hand.rotation * held) * new Vector3(0.0f, 1.0f, 0.0f);
                    float rise = (float)(Math.Asin(along.y) * 180.0 / Math.PI);
                    float turn = (float)(Math.Atan2(along.x, along.z) * 180.0 / Math.PI);
                    Assert.Less(Math.Abs(turn), 25.0f, clip + " at step " + step);
                    Assert.That(rise, Is.InRange(5.0f, 25.0f), clip + " at step " + step);
                }
            }
        }

        [Test]
        public void TheHeldDiscusLiesInThePalm()
        {
            // The discus event holds it at this point of the right hand; the nearest skin of the
            // hand lies within 4 cm.
            Transform hand = m_Pose.Find(ContentNames.RightHandPath);
            Vector3 discus = hand.TransformPoint(new Vector3(-0.0661f, 0.0275f, 0.0179f));
            SkinnedMeshRenderer skin =
                (SkinnedMeshRenderer)m_Pose.Find(ContentNames.BodyObject).GetComponent(typeof(SkinnedMeshRenderer));
            int handIndex = Array.IndexOf(ContentNames.BonePaths, ContentNames.RightHandPath);
            Vector3[] vertices = skin.sharedMesh.vertices;
            BoneWeight[] weights = skin.sharedMesh.boneWeights;
            float nearest = float.MaxValue;
            for (int v = 0; v < vertices.Length; ++v)
            {
                if (weights[v].boneIndex0 == handIndex)
                    nearest = Math.Min(nearest, Vector3.Distance(skin.transform.TransformPoint(vertices[v]), discus));
            }
            Assert.Less(nearest, 0.04f);
        }

        [Test]
        public void ThePoleVaultBarFlightStartsAtItsPoint()
        {
            const string clip = "PV_BarFlight";
            m_Pose.Use(ContentNames.PoleVaultSource, clip);
            m_Pose.Sample(clip, 0.0f);
            Vector3 mark = m_Pose.Find(ContentNames.BodyMarkPath).position - m_Pose.Athlete.transform.position;
            Assert.Less(Vector3.Distance(new Vector3(-0.3f, 6.0f, -5.3f), mark), 0.05f, mark.ToString());
        }

        // How far the swing's path carries the athlete's root from the plant to the release.
        static readonly Vector3 s_SwingCarry = new Vector3(0.3f, 0.0f, 8.57f);
        // Where the fist closes round a bar, in the hand's frame (-x runs to the fingertips).
        static readonly Vector3 s_Fist = new Vector3(-0.08f, 0.0f, 0.0f);

        static void SamplePole(GameObject pole, string clip, float time)
        {
            AnimationState state = pole.animation[clip];
            pole.animation.Stop();
            state.enabled = true;
            state.weight = 1.0f;
            state.time = time;
            pole.animation.Sample();
        }

        [Test]
        public void ThePoleClipsKeepThePoleInBothHandsAndPlantedThroughTheSwing()
        {
            GameObject pole = (GameObject)Object.Instantiate(Resources.Load(ContentNames.PolePrefab, typeof(GameObject)));
            GameObject source = Resources.Load(ContentNames.PoleClipSource, typeof(GameObject)) as GameObject;
            try
            {
                Assert.IsNotNull(source);
                Transform grip = pole.transform.Find(ContentNames.PoleGrip);
                Transform right = m_Pose.Find(ContentNames.RightHandPath), left = m_Pose.Find(ContentNames.LeftHandPath);
                // Held until the bar flight lets go; the run-through drops it at 0.62 of its time.
                foreach (string clip in ContentNames.PoleVaultClips)
                {
                    if (clip == "PV_BarFlight" || clip == "PV_Cleared" || clip == "PV_Failed")
                        continue;
                    float length = m_Pose.Use(ContentNames.PoleVaultSource, clip);
                    Assert.IsNotNull(source.animation.GetClip(clip), clip);
                    pole.animation.AddClip(source.animation.GetClip(clip), clip);
                    Assert.AreEqual(length, pole.animation[clip].length, 1e-4f, clip);
                    m_Pose.Athlete.animation[clip].wrapMode = WrapMode.ClampForever;
                    pole.animation[clip].wrapMode = WrapMode.ClampForever;
                    float end = clip == "PV_RunThrough" ? 0.6f : 1.0f;
                    for (int step = 0; step <= 8; ++step)
                    {
                        float time = length * end * step / 8.0f;
                        m_Pose.Sample(clip, time);
                        SamplePole(pole, clip, time);
                        string where = clip + " at " + time;
                        Assert.Less(Vector3.Distance(grip.position, right.TransformPoint(s_Fist)), 0.03f, where);
                        Assert.GreaterOrEqual(pole.transform.position.y, -0.02f, where + ": the plant end below the ground");
                        // The lower hand closes round the pole below the grip; it lets go as the
                        // body turns upside down in the swing.
                        if (clip == "PV_Swing" && step > 4)
                            continue;
                        Vector3 along = Vector3.Normalize(grip.position - pole.transform.position);
                        Vector3 fromGrip = left.TransformPoint(s_Fist) - grip.position;
                        Assert.Less(Vector3.Magnitude(fromGrip - along * Vector3.Dot(fromGrip, along)), 0.03f, where);
                        Assert.Less(Vector3.Dot(fromGrip, along), -0.3f, where);
                    }
                    if (clip != "PV_Swing")
                        continue;
                    // Planted: the plant end stays in the box on the ground. The swing's path
                    // carries the root on steadily by s_SwingCarry over the clip, so in the root's
                    // frame the plant end goes back by as much.
                    Vector3 pivot = new Vector3();
                    for (int step = 0; step <= 8; ++step)
                    {
                        float time = length * step / 8.0f;
                        SamplePole(pole, clip, time);
                        string where = clip + " at " + time;
                        if (step == 0)
                            pivot = pole.transform.position;
                        Assert.AreEqual(0.0f, pole.transform.position.y, 0.02f, where);
                        Vector3 carried = pole.transform.position + s_SwingCarry * (step / 8.0f);
                        Assert.Less(Vector3.Distance(pivot, carried), 0.02f, where);
                    }
                }
            }
            finally
            {
                Object.DestroyImmediate(pole);
            }
        }

        [Test]
        public void TheLoaderGivesEachDisciplineItsRow()
        {
            GameObject holder = new GameObject("Loader");
            AthleteLoader loader = (AthleteLoader)holder.AddComponent(typeof(AthleteLoader));
            object[][] rows =
            {
                new object[] { EventEnum.Highjump, new[] { ContentNames.HighJumpClips } },
                new object[] { EventEnum.Discus, new[] { ContentNames.DiscusClips } },
                new object[] { EventEnum.Longjump, new[] { ContentNames.LongJumpClips } },
                new object[] { EventEnum.HundredMetres, new[] { ContentNames.RunnerClips } },
                new object[] { EventEnum.FifteenHundred, new[] { ContentNames.RunnerClips } },
                new object[] { EventEnum.FourHundred, new[] { ContentNames.RunnerClips } },
                new object[] { EventEnum.Hurdles, new[] { ContentNames.RunnerClips, ContentNames.HurdlesClips } },
                new object[] { EventEnum.Javelin, new[] { ContentNames.JavelinClips } },
                new object[] { EventEnum.Shotput, new[] { ContentNames.ShotPutClips } },
                new object[] { EventEnum.Polevault, new[] { ContentNames.PoleVaultClips } },
            };
            try
            {
                foreach (object[] row in rows)
                {
                    GameSession.Instance.CurrentEvent = (EventEnum)row[0];
                    GameObject athlete = loader.SpawnAthlete(1, true, 0);
                    List<string> expected = new List<string> { ContentNames.IdleClip };
                    foreach (string[] list in (string[][])row[1])
                        expected.AddRange(list);
                    expected.Sort(StringComparer.Ordinal);
                    CollectionAssert.AreEqual(expected, ClipNames(athlete), row[0].ToString());
                    Object.DestroyImmediate(athlete);
                }
            }
            finally
            {
                Object.DestroyImmediate(holder);
            }
        }
    }
}

// The athlete set-up: the discipline written into the session, the lanes of the two devices,
// the remote athlete's placement along the trajectory, its state and its removal.
using System;
using Common.InGame;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace RunningEventTests
{
    [TestFixture]
    public class AthleteSetupTests : RunningFixture
    {
        FlowDouble flow;

        [SetUp]
        public void PutAFlowInTheScene()
        {
            flow = new FlowDouble();
            Scene.Tag(SceneLocator.FlowTag, flow);
        }

        SetupHandle StartSetup(Discipline discipline, Vector3 at, out GameObject holder)
        {
            holder = Make("Setup");
            holder.transform.position = at;
            SetupHandle setup = discipline.AddSetup(holder, discipline.MakeRoles());
            setup.Start();
            return setup;
        }

        static void AssertNear(Vector3 expected, Vector3 actual, string what)
        {
            Assert.Less(Vector3.Distance(expected, actual), 1e-5f, what + ": " + actual.x + ", " + actual.y + ", " + actual.z);
        }

        [Test]
        public void StartWritesTheDisciplineIntoTheSession()
        {
            int[] expected = { 3, 8, 7, 5 };
            for (int i = 0; i < Discipline.All.Length; ++i)
            {
                GameSession.Instance.CurrentEvent = EventEnum.Highjump;
                GameObject holder;
                StartSetup(Discipline.All[i], Vector3.Zero, out holder);
                Assert.AreEqual(expected[i], (int)GameSession.Instance.CurrentEvent, Discipline.All[i].Name);
                Assert.IsTrue(flow.HasListeners, Discipline.All[i].Name + " follows the flow");
            }
        }

        [Test]
        public void TheTwoDevicesTakeLanesTwoUnitsApart()
        {
            // Lane offset x and anchor move x, with the turn on this device and on the other.
            float[,] lanes = {
                { -2.0f, 0.0f, 0.0f, 2.0f },
                { -2.0f, -2.0f, 0.0f, 0.0f },
                { 0.0f, 2.0f, 0.0f, 0.0f },
                { 0.0f, 2.0f, 0.0f, 0.0f },
            };
            Vector3 start = new Vector3(10.0f, 1.0f, 5.0f);
            for (int i = 0; i < Discipline.All.Length; ++i)
            {
                for (int turn = 0; turn < 2; ++turn)
                {
                    GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
                    flow.LocalTurn = turn == 0;
                    string what = Discipline.All[i].Name + (flow.LocalTurn ? " with the turn" : " without the turn");
                    GameObject holder;
                    SetupHandle setup = StartSetup(Discipline.All[i], start, out holder);
                    AssertNear(new Vector3(lanes[i, turn * 2], 0.0f, 0.0f), setup.LaneOffset(), what + " lane");
                    AssertNear(start + new Vector3(lanes[i, turn * 2 + 1], 0.0f, 0.0f), holder.transform.position,
                               what + " anchor");
                }
            }
        }

        [Test]
        public void OnOneDeviceNothingMoves()
        {
            foreach (GameModeEnum mode in new[] { GameModeEnum.SinglePlayer, GameModeEnum.SharedDevice })
            {
                foreach (Discipline discipline in Discipline.All)
                {
                    GameSession.Instance.GameMode = mode;
                    GameObject holder;
                    SetupHandle setup = StartSetup(discipline, new Vector3(1.0f, 2.0f, 3.0f), out holder);
                    AssertNear(Vector3.Zero, setup.LaneOffset(), discipline + " " + mode);
                    AssertNear(new Vector3(1.0f, 2.0f, 3.0f), holder.transform.position, discipline + " " + mode);
                }
            }
        }

        [Test]
        public void TheRemoteAthleteRunsOnItsLaneUpToTheEndOfThePath()
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            Discipline hundred = Discipline.All[0];
            GameObject holder;
            SetupHandle setup = StartSetup(hundred, Vector3.Zero, out holder);

            // The stand-in trajectory gives (progress, 0, state).
            setup.Place(4, 1.0f);
            AssertNear(new Vector3(-1.0f, 0.0f, 4.0f), holder.transform.position, "race at the end of the path");
            setup.Place(5, 0.5f);
            AssertNear(new Vector3(-1.5f, 0.0f, 5.0f), holder.transform.position, "run-out");
            foreach (int state in new[] { 4, 5, 6 })
            {
                setup.Place(state, 1.01f);
                AssertNear(new Vector3(-1.5f, 0.0f, 5.0f), holder.transform.position, "past the path in state " + state);
            }
            foreach (int state in new[] { 0, 1, 2, 3, 6, 7, 8 })
            {
                setup.Place(state, 0.2f);
                AssertNear(new Vector3(-1.5f, 0.0f, 5.0f), holder.transform.position, "state " + state);
            }
        }

        [Test]
        public void OnTheBendTheRemoteLaneLiesOutwardOfTheTrackCentre()
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            Make(RunningSceneTags.TrackCentre).transform.position = new Vector3(0.0f, 0.0f, 1.0f);
            foreach (Discipline discipline in new[] { Discipline.All[2], Discipline.All[3] })
            {
                GameObject holder;
                SetupHandle setup = StartSetup(discipline, Vector3.Zero, out holder);
                // Path point (0.75, 0, 4): 0.75 across and 3 along from the centre.
                setup.Place(4, 0.75f);
                Vector3 outward = new Vector3(0.75f, 0.0f, 3.0f) * (1.0f / (float)Math.Sqrt(0.75 * 0.75 + 9.0));
                AssertNear(outward * 2.0f, setup.LaneOffset(), discipline + " lane");
                AssertNear(new Vector3(0.75f, 0.0f, 4.0f) + outward * 2.0f, holder.transform.position, discipline.Name);
            }
        }

        [Test]
        public void ARemoteStateIsRaisedOnlyWhenItChanges()
        {
            foreach (Discipline discipline in Discipline.All)
            {
                GameObject holder;
                SetupHandle setup = StartSetup(discipline, Vector3.Zero, out holder);
                setup.SetRemoteState(0);
                setup.SetRemoteState(3);
                setup.SetRemoteState(3);
                setup.SetRemoteState(4);
                Assert.AreEqual(2, setup.RaisedStates(), discipline.Name);
            }
        }

        // A behaviour on an athlete object: Destroy switches it off at once.
        Behaviour Athlete(string name)
        {
            return (Behaviour)Make(name).AddComponent(typeof(HundredMetresEvent.HundredMetresTrajectory));
        }

        [Test]
        public void ThePresentationRemovesBothRemoteAthletesInEveryMode()
        {
            foreach (GameModeEnum mode in new[] { GameModeEnum.SinglePlayer, GameModeEnum.TwoDevices })
            {
                GameSession.Instance.GameMode = mode;
                Behaviour remoteOne = Athlete("PlayerOne" + DisciplineSceneTags.AthleteSetup);
                Behaviour remoteTwo = Athlete("PlayerTwo" + DisciplineSceneTags.AthleteSetup);
                Behaviour local = Athlete("PlayerOne");
                GameObject holder;
                StartSetup(Discipline.All[0], Vector3.Zero, out holder);
                flow.Enter(GameState.Presentation);
                Assert.IsFalse(remoteOne.enabled, mode + ": player one's remote athlete");
                Assert.IsFalse(remoteTwo.enabled, mode + ": player two's remote athlete");
                Assert.IsTrue(local.enabled, mode + ": the local athlete stays");
                Object.DestroyImmediate(holder);
                Object.DestroyImmediate(remoteOne.gameObject);
                Object.DestroyImmediate(remoteTwo.gameObject);
                Object.DestroyImmediate(local.gameObject);
            }
        }

        [Test]
        public void AnAttemptStartMakesWayForTheOtherDevicesAthleteOnlyOverTwoDevices()
        {
            Vector3 start = new Vector3(4.0f, 0.0f, 0.0f);
            GameSession.Instance.PlayerOneProfile = new PlayerProfile(2, "One");
            GameSession.Instance.PlayerTwoProfile = new PlayerProfile(3, "Two");
            foreach (GameModeEnum mode in new[] { GameModeEnum.SharedDevice, GameModeEnum.TwoDevices })
            {
                foreach (bool localTurn in new[] { true, false })
                {
                    GameSession.Instance.GameMode = mode;
                    flow.LocalTurn = localTurn;
                    string what = mode + (localTurn ? " with the turn" : " without the turn");
                    Behaviour remoteOne = Athlete("PlayerOne" + DisciplineSceneTags.AthleteSetup);
                    Behaviour remoteTwo = Athlete("PlayerTwo" + DisciplineSceneTags.AthleteSetup);
                    GameObject holder;
                    StartSetup(Discipline.All[1], start, out holder);
                    Vector3 anchor = holder.transform.position;
                    holder.transform.position = new Vector3(50.0f, 0.0f, 0.0f);
                    AthleteModifiers.Instance.Factor1 = 0.5f;

                    flow.Enter(GameState.AttemptStart);
                    bool twoDevices = mode == GameModeEnum.TwoDevices;
                    Assert.AreEqual(!(twoDevices && localTurn), remoteTwo.enabled, what + ": player two's");
                    Assert.AreEqual(!(twoDevices && !localTurn), remoteOne.enabled, what + ": player one's");
                    AssertNear(twoDevices ? anchor : new Vector3(50.0f, 0.0f, 0.0f), holder.transform.position,
                               what + ": anchor");
                    Assert.AreEqual(twoDevices ? 1.0f : 0.5f, AthleteModifiers.Instance.Factor1, what + ": modifiers");
                    Object.DestroyImmediate(holder);
                    Object.DestroyImmediate(remoteOne.gameObject);
                    Object.DestroyImmediate(remoteTwo.gameObject);
                }
            }
        }
    }
}

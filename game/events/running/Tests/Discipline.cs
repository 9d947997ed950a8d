// The four running disciplines as the table-driven tests see them: their locators, a stand-in
// for their roles and a handle on their athlete set-up.
using System;
using OrvikEngine;

namespace RunningEventTests
{
    // An athlete set-up of any discipline.
    public class SetupHandle
    {
        public Component Component;
        public Action Start;
        public Func<Vector3> LaneOffset;
        // Sets the remote athlete's state and progress, then places it.
        public Action<int, float> Place;
        public Action<int> SetRemoteState;
        public Func<int> RaisedStates;
    }

    public class Discipline
    {
        public string Name;
        public EventEnum Event;
        public Func<object> FindController, FindHud, FindInput, FindAudio, FindTrajectory, FindAthleteSetup;
        public Func<object> MakeRoles;
        public Func<GameObject, object, SetupHandle> AddSetup;
        public Func<GameFlowController> MakeFlow;
        public Func<GameFlowController, bool> OtherPlayerFollows;
        // On the roles' stand-in: the HUD's readiness, an athlete state, the set sequence, the result.
        public Action<object> HudReady;
        public Action<object, int> RaiseState;
        public Action<object, bool> SetSequenceDone;
        public Action<object, float> SetResult;

        public override string ToString() { return Name; }

        public static readonly Discipline[] All = {
            new Discipline {
                Name = "HundredMetres", Event = EventEnum.HundredMetres,
                FindController = () => HundredMetresEvent.HundredMetresLocator.FindController(),
                FindHud = () => HundredMetresEvent.HundredMetresLocator.FindHud(),
                FindInput = () => HundredMetresEvent.HundredMetresLocator.FindInput(),
                FindAudio = () => HundredMetresEvent.HundredMetresLocator.FindAudio(),
                FindTrajectory = () => HundredMetresEvent.HundredMetresLocator.FindTrajectory(),
                FindAthleteSetup = () => HundredMetresEvent.HundredMetresLocator.FindAthleteSetup(),
                MakeRoles = () => new HundredMetresRoles(),
                MakeFlow = () => new HundredMetresEvent.HundredMetresFlow(),
                OtherPlayerFollows = flow => ((HundredMetresEvent.HundredMetresFlow)flow).OtherPlayerFollows,
                HudReady = roles => ((HundredMetresRoles)roles).RaiseHudReady(),
                RaiseState = (roles, state) => ((HundredMetresRoles)roles).RaiseState((HundredMetresEvent.PlayerStateEnum)state),
                SetSequenceDone = (roles, done) => ((HundredMetresRoles)roles).SetSequenceDone = done,
                SetResult = (roles, time) => ((HundredMetresRoles)roles).Result = time,
                AddSetup = (holder, trajectory) => {
                    HundredMetresEvent.HundredMetresAthleteSetup setup =
                        (HundredMetresEvent.HundredMetresAthleteSetup)holder.AddComponent(typeof(HundredMetresEvent.HundredMetresAthleteSetup));
                    int raised = 0;
                    return new SetupHandle {
                        Component = setup,
                        Start = () => {
                            setup.Start();
                            setup.RemoteStateChanged += state => ++raised;
                        },
                        LaneOffset = () => setup.laneOffset,
                        Place = (state, progress) => {
                            setup.trajectory = (HundredMetresEvent.IHundredMetresTrajectory)trajectory;
                            setup.remoteState = (HundredMetresEvent.PlayerStateEnum)state;
                            setup.remoteProgress = progress;
                            setup.PlaceRemoteAthlete();
                        },
                        SetRemoteState = state => setup.SetRemoteState((HundredMetresEvent.PlayerStateEnum)state),
                        RaisedStates = () => raised,
                    };
                },
            },
            new Discipline {
                Name = "Hurdles", Event = EventEnum.Hurdles,
                FindController = () => HurdlesEvent.HurdlesLocator.FindController(),
                FindHud = () => HurdlesEvent.HurdlesLocator.FindHud(),
                FindInput = () => HurdlesEvent.HurdlesLocator.FindInput(),
                FindAudio = () => HurdlesEvent.HurdlesLocator.FindAudio(),
                FindTrajectory = () => HurdlesEvent.HurdlesLocator.FindTrajectory(),
                FindAthleteSetup = () => HurdlesEvent.HurdlesLocator.FindAthleteSetup(),
                MakeRoles = () => new HurdlesRoles(),
                MakeFlow = () => new HurdlesEvent.HurdlesFlow(),
                OtherPlayerFollows = flow => ((HurdlesEvent.HurdlesFlow)flow).OtherPlayerFollows,
                HudReady = roles => ((HurdlesRoles)roles).RaiseHudReady(),
                RaiseState = (roles, state) => ((HurdlesRoles)roles).RaiseState((HurdlesEvent.PlayerStateEnum)state),
                SetSequenceDone = (roles, done) => ((HurdlesRoles)roles).SetSequenceDone = done,
                SetResult = (roles, time) => ((HurdlesRoles)roles).Result = time,
                AddSetup = (holder, trajectory) => {
                    HurdlesEvent.HurdlesAthleteSetup setup =
                        (HurdlesEvent.HurdlesAthleteSetup)holder.AddComponent(typeof(HurdlesEvent.HurdlesAthleteSetup));
                    int raised = 0;
                    return new SetupHandle {
                        Component = setup,
                        Start = () => {
                            setup.Start();
                            setup.RemoteStateChanged += state => ++raised;
                        },
                        LaneOffset = () => setup.laneOffset,
                        Place = (state, progress) => {
                            setup.trajectory = (HurdlesEvent.IHurdlesTrajectory)trajectory;
                            setup.remoteState = (HurdlesEvent.PlayerStateEnum)state;
                            setup.remoteProgress = progress;
                            setup.PlaceRemoteAthlete();
                        },
                        SetRemoteState = state => setup.SetRemoteState((HurdlesEvent.PlayerStateEnum)state),
                        RaisedStates = () => raised,
                    };
                },
            },
            new Discipline {
                Name = "FourHundred", Event = EventEnum.FourHundred,
                FindController = () => FourHundredEvent.FourHundredLocator.FindController(),
                FindHud = () => FourHundredEvent.FourHundredLocator.FindHud(),
                FindInput = () => FourHundredEvent.FourHundredLocator.FindInput(),
                FindAudio = () => FourHundredEvent.FourHundredLocator.FindAudio(),
                FindTrajectory = () => FourHundredEvent.FourHundredLocator.FindTrajectory(),
                FindAthleteSetup = () => FourHundredEvent.FourHundredLocator.FindAthleteSetup(),
                MakeRoles = () => new FourHundredRoles(),
                MakeFlow = () => new FourHundredEvent.FourHundredFlow(),
                OtherPlayerFollows = flow => ((FourHundredEvent.FourHundredFlow)flow).OtherPlayerFollows,
                HudReady = roles => ((FourHundredRoles)roles).RaiseHudReady(),
                RaiseState = (roles, state) => ((FourHundredRoles)roles).RaiseState((FourHundredEvent.PlayerStateEnum)state),
                SetSequenceDone = (roles, done) => ((FourHundredRoles)roles).SetSequenceDone = done,
                SetResult = (roles, time) => ((FourHundredRoles)roles).Result = time,
                AddSetup = (holder, trajectory) => {
                    FourHundredEvent.FourHundredAthleteSetup setup =
                        (FourHundredEvent.FourHundredAthleteSetup)holder.AddComponent(typeof(FourHundredEvent.FourHundredAthleteSetup));
                    int raised = 0;
                    return new SetupHandle {
                        Component = setup,
                        Start = () => {
                            setup.Start();
                            setup.RemoteStateChanged += state => ++raised;
                        },
                        LaneOffset = () => setup.laneOffset,
                        Place = (state, progress) => {
                            setup.trajectory = (FourHundredEvent.IFourHundredTrajectory)trajectory;
                            setup.remoteState = (FourHundredEvent.PlayerStateEnum)state;
                            setup.remoteProgress = progress;
                            setup.PlaceRemoteAthlete();
                        },
                        SetRemoteState = state => setup.SetRemoteState((FourHundredEvent.PlayerStateEnum)state),
                        RaisedStates = () => raised,
                    };
                },
            },
            new Discipline {
                Name = "FifteenHundred", Event = EventEnum.FifteenHundred,
                FindController = () => FifteenHundredEvent.FifteenHundredLocator.FindController(),
                FindHud = () => FifteenHundredEvent.FifteenHundredLocator.FindHud(),
                FindInput = () => FifteenHundredEvent.FifteenHundredLocator.FindInput(),
                FindAudio = () => FifteenHundredEvent.FifteenHundredLocator.FindAudio(),
                FindTrajectory = () => FifteenHundredEvent.FifteenHundredLocator.FindTrajectory(),
                FindAthleteSetup = () => FifteenHundredEvent.FifteenHundredLocator.FindAthleteSetup(),
                MakeRoles = () => new FifteenHundredRoles(),
                MakeFlow = () => new FifteenHundredEvent.FifteenHundredFlow(),
                OtherPlayerFollows = flow => ((FifteenHundredEvent.FifteenHundredFlow)flow).OtherPlayerFollows,
                HudReady = roles => ((FifteenHundredRoles)roles).RaiseHudReady(),
                RaiseState = (roles, state) => ((FifteenHundredRoles)roles).RaiseState((FifteenHundredEvent.PlayerStateEnum)state),
                SetSequenceDone = (roles, done) => ((FifteenHundredRoles)roles).SetSequenceDone = done,
                SetResult = (roles, time) => ((FifteenHundredRoles)roles).Result = time,
                AddSetup = (holder, trajectory) => {
                    FifteenHundredEvent.FifteenHundredAthleteSetup setup =
                        (FifteenHundredEvent.FifteenHundredAthleteSetup)holder.AddComponent(typeof(FifteenHundredEvent.FifteenHundredAthleteSetup));
                    int raised = 0;
                    return new SetupHandle {
                        Component = setup,
                        Start = () => {
                            setup.Start();
                            setup.RemoteStateChanged += state => ++raised;
                        },
                        LaneOffset = () => setup.laneOffset,
                        Place = (state, progress) => {
                            setup.trajectory = (FifteenHundredEvent.IFifteenHundredTrajectory)trajectory;
                            setup.remoteState = (FifteenHundredEvent.PlayerStateEnum)state;
                            setup.remoteProgress = progress;
                            setup.PlaceRemoteAthlete();
                        },
                        SetRemoteState = state => setup.SetRemoteState((FifteenHundredEvent.PlayerStateEnum)state),
                        RaisedStates = () => raised,
                    };
                },
            },
        };
    }
}

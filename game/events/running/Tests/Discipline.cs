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
            For<HundredMetresEvent.PlayerStateEnum, HundredMetresEvent.IHundredMetresController,
                HundredMetresEvent.IHundredMetresTrajectory, HundredMetresRoles, HundredMetresEvent.HundredMetresFlow,
                HundredMetresEvent.HundredMetresAthleteSetup>(
                new Discipline {
                    Name = "HundredMetres", Event = EventEnum.HundredMetres,
                    FindController = () => HundredMetresEvent.HundredMetresLocator.FindController(),
                    FindHud = () => HundredMetresEvent.HundredMetresLocator.FindHud(),
                    FindInput = () => HundredMetresEvent.HundredMetresLocator.FindInput(),
                    FindAudio = () => HundredMetresEvent.HundredMetresLocator.FindAudio(),
                    FindTrajectory = () => HundredMetresEvent.HundredMetresLocator.FindTrajectory(),
                    FindAthleteSetup = () => HundredMetresEvent.HundredMetresLocator.FindAthleteSetup(),
                }),
            For<HurdlesEvent.PlayerStateEnum, HurdlesEvent.IHurdlesController,
                HurdlesEvent.IHurdlesTrajectory, HurdlesRoles, HurdlesEvent.HurdlesFlow,
                HurdlesEvent.HurdlesAthleteSetup>(
                new Discipline {
                    Name = "Hurdles", Event = EventEnum.Hurdles,
                    FindController = () => HurdlesEvent.HurdlesLocator.FindController(),
                    FindHud = () => HurdlesEvent.HurdlesLocator.FindHud(),
                    FindInput = () => HurdlesEvent.HurdlesLocator.FindInput(),
                    FindAudio = () => HurdlesEvent.HurdlesLocator.FindAudio(),
                    FindTrajectory = () => HurdlesEvent.HurdlesLocator.FindTrajectory(),
                    FindAthleteSetup = () => HurdlesEvent.HurdlesLocator.FindAthleteSetup(),
                }),
            For<FourHundredEvent.PlayerStateEnum, FourHundredEvent.IFourHundredController,
                FourHundredEvent.IFourHundredTrajectory, FourHundredRoles, FourHundredEvent.FourHundredFlow,
                FourHundredEvent.FourHundredAthleteSetup>(
                new Discipline {
                    Name = "FourHundred", Event = EventEnum.FourHundred,
                    FindController = () => FourHundredEvent.FourHundredLocator.FindController(),
                    FindHud = () => FourHundredEvent.FourHundredLocator.FindHud(),
                    FindInput = () => FourHundredEvent.FourHundredLocator.FindInput(),
                    FindAudio = () => FourHundredEvent.FourHundredLocator.FindAudio(),
                    FindTrajectory = () => FourHundredEvent.FourHundredLocator.FindTrajectory(),
                    FindAthleteSetup = () => FourHundredEvent.FourHundredLocator.FindAthleteSetup(),
                }),
            For<FifteenHundredEvent.PlayerStateEnum, FifteenHundredEvent.IFifteenHundredController,
                FifteenHundredEvent.IFifteenHundredTrajectory, FifteenHundredRoles,
                FifteenHundredEvent.FifteenHundredFlow, FifteenHundredEvent.FifteenHundredAthleteSetup>(
                new Discipline {
                    Name = "FifteenHundred", Event = EventEnum.FifteenHundred,
                    FindController = () => FifteenHundredEvent.FifteenHundredLocator.FindController(),
                    FindHud = () => FifteenHundredEvent.FifteenHundredLocator.FindHud(),
                    FindInput = () => FifteenHundredEvent.FifteenHundredLocator.FindInput(),
                    FindAudio = () => FifteenHundredEvent.FifteenHundredLocator.FindAudio(),
                    FindTrajectory = () => FifteenHundredEvent.FifteenHundredLocator.FindTrajectory(),
                    FindAthleteSetup = () => FifteenHundredEvent.FifteenHundredLocator.FindAthleteSetup(),
                }),
        };

        // Fills in what every discipline does alike over its own types; the discipline brings its
        // name, event and locator.
        static Discipline For<TState, TController, TTrajectory, TRoles, TFlow, TSetup>(Discipline discipline)
            where TState : struct
            where TController : class, IRunningController<TState>
            where TTrajectory : class, IRunningTrajectory<TState>
            where TRoles : RunningRoles<TState>, new()
            where TFlow : RunningFlow<TController, TState>, new()
            where TSetup : RunningAthleteSetup<TTrajectory, TState>
        {
            discipline.MakeRoles = () => new TRoles();
            discipline.MakeFlow = () => new TFlow();
            discipline.OtherPlayerFollows = flow => ((TFlow)flow).OtherPlayerFollows;
            discipline.HudReady = roles => ((RunningRoles<TState>)roles).RaiseHudReady();
            discipline.RaiseState = (roles, state) => ((RunningRoles<TState>)roles).RaiseState((TState)(object)state);
            discipline.SetSequenceDone = (roles, done) => ((RunningRoles<TState>)roles).SetSequenceDone = done;
            discipline.SetResult = (roles, time) => ((RunningRoles<TState>)roles).Result = time;
            discipline.AddSetup = (holder, trajectory) => {
                TSetup setup = (TSetup)holder.AddComponent(typeof(TSetup));
                int raised = 0;
                return new SetupHandle {
                    Component = setup,
                    Start = () => {
                        setup.Start();
                        setup.RemoteStateChanged += state => ++raised;
                    },
                    LaneOffset = () => setup.laneOffset,
                    Place = (state, progress) => {
                        setup.trajectory = (TTrajectory)trajectory;
                        setup.remoteState = (TState)(object)state;
                        setup.remoteProgress = progress;
                        setup.PlaceRemoteAthlete();
                    },
                    SetRemoteState = state => setup.SetRemoteState((TState)(object)state),
                    RaisedStates = () => raised,
                };
            };
            return discipline;
        }
    }
}

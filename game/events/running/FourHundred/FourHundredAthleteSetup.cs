// Writes the discipline into the session and, in a game over two devices, places the athlete of
// the other device: the set-up's transform is the remote athlete's anchor and moves along the
// trajectory by the progress the peer reports. Main thread only.
using System;
using Common.InGame;
using OrvikEngine;

namespace FourHundredEvent
{
    public class FourHundredAthleteSetup : GameBehaviour
    {
        internal IGameFlow flow;
        internal IFourHundredTrajectory trajectory;
        internal Transform trackCentre;
        public event Action<PlayerStateEnum> RemoteStateChanged;
        internal Vector3 pathPoint = Vector3.Zero;
        internal Vector3 startPosition;
        internal PlayerStateEnum remoteState;
        internal float remoteProgress;
        internal Vector3 laneOffset = Vector3.Zero;

        public void Start()
        {
            flow = SceneLocator.FindGameFlow();
            trajectory = FourHundredLocator.FindTrajectory();
            if (flow != null)
                flow.GameStateChanged += OnGameStateChanged;
            GameObject centre = GameObject.Find(RunningSceneTags.TrackCentre);
            trackCentre = centre != null ? centre.transform : null;
            GameSession.Instance.CurrentEvent = EventEnum.FourHundred;
            // Empty handlers, so that neither event ever meets an empty list.
            PausedChanged += delegate(bool paused) { };
            RemoteStateChanged += delegate(PlayerStateEnum state) { };
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && flow != null)
                PlaceLane(flow.IsLocalTurn());
            startPosition = transform.position;
        }

        // The two devices run side by side, one lane apart.
        void PlaceLane(bool localTurn)
        {
            // The lane offset then follows the bend, frame by frame.
            if (localTurn)
                transform.position = transform.position + new Vector3(2.0f, 0.0f, 0.0f);
        }

        public void OnDestroy()
        {
            if (flow != null)
                flow.GameStateChanged -= OnGameStateChanged;
        }

        void OnGameStateChanged(GameState state)
        {
            if (state == GameState.Presentation)
            {
                DestroyRemoteAthlete(RemoteAthleteName(CurrentPlayerEnum.PlayerTwo));
                DestroyRemoteAthlete(RemoteAthleteName(CurrentPlayerEnum.PlayerOne));
            }
            else if (state == GameState.AttemptStart)
            {
                PrepareRemoteAthlete();
            }
        }

        // Distinct from the local athlete, which bears the player's name alone.
        public static string RemoteAthleteName(CurrentPlayerEnum player)
        {
            return player.ToString() + RunningSceneTags.AthleteSetup;
        }

        void PrepareRemoteAthlete()
        {
            if (GameSession.Instance.GameMode != GameModeEnum.TwoDevices)
                return;
            GameSession session = GameSession.Instance;
            if (flow.IsLocalTurn())
            {
                DestroyRemoteAthlete(RemoteAthleteName(CurrentPlayerEnum.PlayerTwo));
                SpawnRemoteAthlete(CurrentPlayerEnum.PlayerTwo, session.PlayerTwoProfile);
            }
            else
            {
                DestroyRemoteAthlete(RemoteAthleteName(CurrentPlayerEnum.PlayerOne));
                SpawnRemoteAthlete(CurrentPlayerEnum.PlayerOne, session.PlayerOneProfile);
            }
            transform.position = startPosition;
            remoteProgress = 0.0f;
        }

        // The model itself comes from the scene's athlete loader, which a later step provides.
        void SpawnRemoteAthlete(CurrentPlayerEnum player, PlayerProfile profile)
        {
            AthleteModifiers.Instance.Reset(profile != null ? profile.AthleteIndex : 0);
        }

        static void DestroyRemoteAthlete(string name)
        {
            GameObject athlete = GameObject.Find(name);
            if (athlete != null)
                Destroy(athlete);
        }

        // Called for every state change the peer reports.
        public void SetRemoteState(PlayerStateEnum state)
        {
            if (state == remoteState)
                return;
            remoteState = state;
            Action<PlayerStateEnum> handler = RemoteStateChanged;
            if (handler != null)
                handler(state);
        }
        public override void OnUpdate()
        {
            if (flow == null || flow.CurrentState != GameState.InAction)
                return;
            PlaceRemoteAthlete();
        }

        // Past the end of its path the athlete stays where it is.
        internal void PlaceRemoteAthlete()
        {
            if (remoteProgress > 1.0f)
                return;
            switch ((int)remoteState)
            {
            case 4:
                pathPoint = trajectory.PositionAt(remoteProgress, remoteState);
                // The remote lane lies 2 units outward from the track centre.
                if (trackCentre != null && GameSession.Instance.GameMode == GameModeEnum.TwoDevices && flow.IsLocalTurn())
                {
                    Vector3 outward = pathPoint - trackCentre.position;
                    outward.NormalizeInPlace();
                    laneOffset = outward * 2.0f;
                }
                transform.position = pathPoint + laneOffset;
                break;
            case 5:
                pathPoint = trajectory.PositionAt(remoteProgress, remoteState);
                transform.position = pathPoint + laneOffset;
                break;
            }
        }
    }
}

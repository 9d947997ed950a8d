// Writes the discipline into the session and, in a game over two devices, places the athlete of
// the other device: the set-up's transform is the remote athlete's anchor and moves along the
// trajectory by the progress the peer reports. Main thread only.
using System;
using Common.InGame;
using OrvikEngine;

namespace HurdlesEvent
{
    public class HurdlesAthleteSetup : GameBehaviour
    {
        internal IGameFlow flow;
        internal IHurdlesTrajectory trajectory;
        public event Action<PlayerStateEnum> RemoteStateChanged;
        internal Vector3 pathPoint = Vector3.Zero;
        internal Vector3 startPosition;
        // 0 running stride, 1 hurdle stride, as the peer reports it.
        internal int peerStride;
        internal PlayerStateEnum remoteState;
        internal float remoteProgress;
        // Written by the peer's messages.
        public float peerStridePhase;
        public float peerRunProgress;
        internal Vector3 laneOffset = Vector3.Zero;

        public void Start()
        {
            flow = SceneLocator.FindGameFlow();
            trajectory = HurdlesLocator.FindTrajectory();
            if (flow != null)
                flow.GameStateChanged += OnGameStateChanged;
            GameSession.Instance.CurrentEvent = EventEnum.Hurdles;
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
            if (!localTurn)
                return;
            laneOffset = new Vector3(-2.0f, 0.0f, 0.0f);
            transform.position = transform.position + laneOffset;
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

        public void SetPeerStride(int stride)
        {
            if (stride == peerStride)
                return;
            peerStride = stride;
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

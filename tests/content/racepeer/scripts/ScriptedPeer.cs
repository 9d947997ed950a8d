// Test content: the other device of a two-device 100 m, scripted. Before anything starts it makes
// the game one over two devices with this device holding the turn, becomes the peer session and
// puts the peer link on its own object. From the frame the race begins it feeds the peer link the
// other athlete's state changes and one snapshot a frame, and it prints every text this device
// sends, where the other device's athlete appears, and its offset from the path each race frame.
using System;
using System.Globalization;
using Common.InGame;
using HundredMetresEvent;
using OrvikEngine;

namespace ContentTestScripts
{
    public class ScriptedPeer : MonoBehaviour, IPeerSession
    {
        // Frames after the race began, and the other athlete's state from then on.
        static readonly int[] s_StateFrames = { 1, 5, 10, 15, 80 };
        static readonly string[] s_States = { "Countdown", "Ready", "Start", "Race", "RunOut" };
        // Snapshots of the race: one a frame over these frames, the progress rising evenly.
        const int kFirstSnapshot = 16;
        const int kLastSnapshot = 75;

        IGameFlow m_Flow;
        IHundredMetresTrajectory m_Trajectory;
        NetworkInterpolationBase m_Interpolation;
        NetworkPeer m_Peer;
        int m_RaceFrame = -1;
        bool m_RemoteShown;

        public event Action<string> PeerConnected { add { } remove { } }
        public event Action<string> PeerDisconnected { add { } remove { } }
        public event Action PeerListCleared { add { } remove { } }

        void Awake()
        {
            GameSession session = GameSession.Instance;
            session.GameMode = GameModeEnum.TwoDevices;
            session.NetworkTurn = 0;
            session.PlayerTwoProfile = new PlayerProfile(3, "Two");
            PeerSession.Current = this;
            m_Peer = (NetworkPeer)gameObject.AddComponent(typeof(NetworkPeer));
        }

        void Start()
        {
            m_Flow = SceneLocator.FindGameFlow();
            m_Trajectory = HundredMetresLocator.FindTrajectory();
            m_Interpolation = SceneLocator.FindNetworkInterpolation();
        }

        public void InvalidateSession() { GameLog.Print("Scripted peer: session ended"); }
        public void ShowPeerPicker(bool includeOnline) { }
        public void AllowReceiver(string objectName, string methodName) { }

        public void SendMessage(string objectName, string methodName, string text, bool reliable)
        {
            if (objectName == m_Peer.name)
                GameLog.Print("Peer sent: " + text);
        }

        void Update()
        {
            if (m_Flow == null)
                return;
            if (m_RaceFrame < 0 && m_Flow.CurrentState == GameState.InAction)
                m_RaceFrame = 0;
            if (m_RaceFrame < 0)
                return;
            for (int i = 0; i < s_StateFrames.Length; ++i)
            {
                if (s_StateFrames[i] == m_RaceFrame)
                    m_Peer.OnPeerMessage("HundredMetres|Athlete|PlayerState|" + s_States[i]);
            }
            if (m_RaceFrame >= kFirstSnapshot && m_RaceFrame <= kLastSnapshot)
            {
                float progress = (m_RaceFrame - kFirstSnapshot) / (float)(kLastSnapshot - kFirstSnapshot);
                m_Peer.OnPeerMessage(string.Format(CultureInfo.InvariantCulture,
                                                   "HundredMetres|Athlete|AthleteState|4|{0}|0.5|{1}|0|{2}", progress,
                                                   Time.timeSinceLevelLoad, m_RaceFrame * 0.05f));
            }
            ++m_RaceFrame;
        }

        // After every component has moved this frame.
        void LateUpdate()
        {
            GameObject remote = GameObject.Find(CurrentPlayerEnum.PlayerTwo + DisciplineSceneTags.AthleteSetup);
            if (remote == null || m_Flow == null)
                return;
            if (!m_RemoteShown)
            {
                m_RemoteShown = true;
                GameLog.Print("Remote athlete: " + remote.name + " in " + m_Flow.CurrentState + ", mesh " + MeshOf(remote) +
                              "; local mesh " + MeshOf(GameObject.Find(CurrentPlayerEnum.PlayerOne.ToString())));
            }
            if (m_Flow.CurrentState != GameState.InAction || m_Interpolation == null || m_Interpolation.Count == 0 ||
                m_RaceFrame > kLastSnapshot + 2)
                return;
            Vector3 offset = remote.transform.position - m_Trajectory.PositionAt(m_Interpolation.CurrentA, PlayerStateEnum.Race);
            GameLog.Print(string.Format(CultureInfo.InvariantCulture, "Remote offset: {0:0.00} {1:0.00} {2:0.00} at {3:0.000}",
                                        offset.x, offset.y, offset.z, m_Interpolation.CurrentA));
        }

        static string MeshOf(GameObject athlete)
        {
            if (athlete == null)
                return "(none)";
            foreach (Component part in athlete.GetComponentsInChildren(typeof(SkinnedMeshRenderer), true))
            {
                Mesh mesh = ((SkinnedMeshRenderer)part).sharedMesh;
                if (mesh != null)
                    return mesh.name;
            }
            return "(no mesh)";
        }
    }
}

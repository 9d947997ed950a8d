// What the throws' peer tests share: two-device play under a culture that writes decimal commas,
// a peer session that keeps what is sent, a flow and a peer link, and the discipline's relay
// linked and listening, with the log cleared after.
using System.Globalization;
using System.Threading;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;

namespace ThrowingEventTests
{
    public abstract class ThrowPeerFixture : GameCoreFixture
    {
        CultureInfo m_SavedCulture;
        protected PeerSessionDouble m_Session;
        protected ThrowFlowDouble m_Flow;
        protected TestPeer m_Peer;
        protected NetworkInterpolationBase m_Interpolation;

        // The discipline's relay on the link, kept by the fixture.
        protected abstract ThrowRelay Link(TestPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation);

        [SetUp]
        public void MakeLink()
        {
            m_SavedCulture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            AthleteModifiers.Instance.Reset(0);
            m_Session = new PeerSessionDouble();
            PeerSession.Current = m_Session;
            m_Flow = new ThrowFlowDouble();
            m_Peer = new TestPeer();
            m_Interpolation = new NetworkInterpolationBase();
            Link(m_Peer, m_Flow, m_Interpolation).SetPeerSessionActive(true);
            Log.Clear();
        }

        [TearDown]
        public void RestoreCulture()
        {
            Thread.CurrentThread.CurrentCulture = m_SavedCulture;
        }
    }
}

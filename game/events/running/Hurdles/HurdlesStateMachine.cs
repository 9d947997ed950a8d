// The discipline's athlete state machine over the running events' shared one: the athlete
// snapshot also carries the stride, the stride's progress and the run cycle's phase, which the
// athlete set-up shows. Main thread only.
using System;
using System.Collections.Generic;

namespace HurdlesEvent
{
    public class HurdlesStateMachine : RunningStateMachine<IHurdlesController, PlayerStateEnum, HurdlesMessageKind>,
        IHurdlesRelay
    {
        StrideEnum m_ReadStride;
        float m_ReadStridePhase;
        float m_ReadRunProgress;

        public override PeerChannel Channel { get { return PeerChannel.Hurdles; } }
        protected override IHurdlesController FindController() { return HurdlesLocator.FindController(); }
        protected override IRemoteAthlete<PlayerStateEnum> FindAthleteSetup() { return HurdlesLocator.FindAthleteSetup(); }

        protected override void Subscribe(NetworkPeer peer, Action<string> handler, bool add)
        {
            if (add)
                peer.HurdlesMessage += handler;
            else
                peer.HurdlesMessage -= handler;
        }

        public void SendAthleteState(int state, float progress, float rating, float countdown, float clock,
                                     StrideEnum stride, float strideProgress, float runPhase)
        {
            string[] extra = { stride.ToString(), Number(strideProgress), Number(runPhase) };
            SendAthlete(AthleteStateBody(state, progress, rating, countdown, clock, extra), false);
        }

        protected override int ExtraAthleteFields
        {
            get { return 3; }
        }

        protected override bool ReadExtraAthleteFields(IList<string> fields, int first)
        {
            return NetworkPeer.TryParseName(fields[first], out m_ReadStride) &&
                   TryReadNumber(fields[first + 1], out m_ReadStridePhase) &&
                   TryReadNumber(fields[first + 2], out m_ReadRunProgress);
        }

        protected override void ApplyExtraAthleteFields()
        {
            HurdlesAthleteSetup setup = athleteSetup as HurdlesAthleteSetup;
            if ((object)setup == null)
                return;
            setup.SetPeerStride((int)m_ReadStride);
            setup.peerStridePhase = m_ReadStridePhase;
            setup.peerRunProgress = m_ReadRunProgress;
        }
    }
}

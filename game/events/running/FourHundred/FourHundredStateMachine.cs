// The discipline's athlete state machine over the running events' shared one. Main thread only.
using System;

namespace FourHundredEvent
{
    public class FourHundredStateMachine : RunningStateMachine<IFourHundredController, PlayerStateEnum, FourHundredMessageKind>
    {
        public override PeerChannel Channel { get { return PeerChannel.FourHundred; } }
        protected override IFourHundredController FindController() { return FourHundredLocator.FindController(); }
        protected override IRemoteAthlete<PlayerStateEnum> FindAthleteSetup() { return FourHundredLocator.FindAthleteSetup(); }

        protected override void Subscribe(NetworkPeer peer, Action<string> handler, bool add)
        {
            if (add)
                peer.FourHundredMessage += handler;
            else
                peer.FourHundredMessage -= handler;
        }
    }
}

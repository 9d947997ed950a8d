// The discipline's athlete state machine over the running events' shared one. Main thread only.
using System;

namespace FifteenHundredEvent
{
    public class FifteenHundredStateMachine : RunningStateMachine<IFifteenHundredController, PlayerStateEnum, FifteenHundredMessageKind>
    {
        public override PeerChannel Channel { get { return PeerChannel.FifteenHundred; } }
        protected override IFifteenHundredController FindController() { return FifteenHundredLocator.FindController(); }
        protected override IRemoteAthlete<PlayerStateEnum> FindAthleteSetup() { return FifteenHundredLocator.FindAthleteSetup(); }

        protected override void Subscribe(NetworkPeer peer, Action<string> handler, bool add)
        {
            if (add)
                peer.FifteenHundredMessage += handler;
            else
                peer.FifteenHundredMessage -= handler;
        }
    }
}

// The discipline's athlete state machine over the running events' shared one. Main thread only.
using System;

namespace HundredMetresEvent
{
    public class HundredMetresStateMachine : RunningStateMachine<IHundredMetresController, PlayerStateEnum, HundredMetresMessageKind>
    {
        public override PeerChannel Channel { get { return PeerChannel.HundredMetres; } }
        protected override IHundredMetresController FindController() { return HundredMetresLocator.FindController(); }
        protected override IRemoteAthlete<PlayerStateEnum> FindAthleteSetup() { return HundredMetresLocator.FindAthleteSetup(); }

        protected override void Subscribe(NetworkPeer peer, Action<string> handler, bool add)
        {
            if (add)
                peer.HundredMetresMessage += handler;
            else
                peer.HundredMetresMessage -= handler;
        }
    }
}

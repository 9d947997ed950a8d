// The smallest discipline flow, so that the core's tests run the flow the disciplines ship: its
// controller and HUD are one stand-in made with it, its state machine is the relay it is given,
// and any touch may leave its set position.
namespace GameCoreTests
{
    public class PlainFlow : DisciplineFlow<PlainRoles, PlainRoles.AthleteState>
    {
        readonly IPeerRelay m_Relay;

        public readonly PlainRoles SceneRoles = new PlainRoles();

        public PlainFlow(IPeerRelay relay)
        {
            m_Relay = relay;
        }

        // Made and started as its scene would start it.
        public static PlainFlow Started(IPeerRelay relay)
        {
            PlainFlow flow = new PlainFlow(relay);
            flow.Start();
            return flow;
        }

        protected override PlainRoles FindController()
        {
            return SceneRoles;
        }

        protected override IEventHud FindHud()
        {
            return SceneRoles;
        }

        protected override IPeerRelay FindStateMachine()
        {
            return m_Relay;
        }
    }
}

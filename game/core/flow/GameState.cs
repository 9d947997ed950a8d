// The state of a discipline scene, owned by its flow controller. Member names are logged and
// sent to the other device.
namespace Common.InGame
{
    public enum GameState
    {
        Initial = 0,
        // Left again on the next fixed step.
        Welcome = 1,
        // Not entered by the flow; advancing from it leads to Presentation.
        WelcomeAlternate = 2,
        Presentation = 3,
        // Left again on the next fixed step.
        AttemptStart = 4,
        GetReady = 5,
        InAction = 6,
        AttemptOver = 7,
        EventOver = 8,
        Standings = 9,
        Leaving = 10,
    }
}

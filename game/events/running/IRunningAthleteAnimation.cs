// What the athlete spawner needs of an athlete's animation component: the remote flag set before
// Initialise, and the removal of its subscriptions before the athlete is destroyed.
public interface IRunningAthleteAnimation
{
    bool IsRemote { get; set; }
    void Initialise();
    void OnDestroy();
}

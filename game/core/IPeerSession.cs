// This device's peer session with the other device. Main thread only.
public interface IPeerSession
{
    // Ends the session with the other device.
    void InvalidateSession();
}

// GameKitReceivers: what messages from other devices may reach on this one. The game-service client
// queues a peer's text message only for an object and method allowed here, and hands a match's
// byte payload only to an allowed class's static method; it drops everything else a peer sends.
// Allowing is done where the platform has a peer session (as GameKitBinding forwards).
//
// Threads: main thread.
using System.Runtime.InteropServices;

public static class GameKitReceivers
{
    // Allows the object's method, or for byte payloads the script class's static method.
    public static void Allow(string objectName, string methodName)
    {
        if (GameServicePlatform.IsGameKit)
            _gameKitAllowReceiver(objectName, methodName);
    }

    [DllImport("__Internal")]
    static extern void _gameKitAllowReceiver(string objectName, string methodName);
}

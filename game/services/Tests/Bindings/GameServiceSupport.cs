// What the game-service binding tests share: the runner's hooks into the game-service client and
// the engine's log, and a fixture that makes game objects and puts everything shared back
// (the platform value, the managers' static lists, the objects made) after each test.
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace OrvikTestSupport
{
    // The game-service client as the shell drives it (provided by the test runner).
    public static class GameService
    {
        // A new run: the last one's store, player and view are closed; "" paths take the defaults.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Configure(string playerName, string storePath, string cataloguePath);

        // The client's work of one repaint.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Pump();

        // The native messages delivered to the scripts, as the player loop delivers them.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DeliverMessages();

        // A touch beginning or a key offered to the client before the game; true when it took it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Touch();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Key(int keyCode, bool down);
    }

    // The engine's log entries since the last call, one a line.
    public static class EngineLog
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string Take();
    }
}

namespace GameServiceBindingTests
{
    public abstract class ServiceFixture
    {
        readonly List<Object> made = new List<Object>();

        protected GameObject Make(string name)
        {
            GameObject gameObject = new GameObject(name);
            made.Add(gameObject);
            return gameObject;
        }

        // Answers the client has queued, delivered: a pump, then the message drain.
        protected static void Answer()
        {
            OrvikTestSupport.GameService.Pump();
            OrvikTestSupport.GameService.DeliverMessages();
        }

        [SetUp]
        public void StartClean()
        {
            GameServicePlatform.Read = null;
            GameKitManager.connectedPeers.Clear();
            GameKitManager.availablePeers.Clear();
            OrvikTestSupport.EngineLog.Take();
        }

        [TearDown]
        public void PutBack()
        {
            // Destroying the loggers' objects disables them, which removes their subscriptions.
            foreach (Object gameObject in made)
                Object.DestroyImmediate(gameObject);
            made.Clear();
            GameServicePlatform.Read = null;
            GameKitManager.connectedPeers.Clear();
            GameKitManager.availablePeers.Clear();
        }
    }
}

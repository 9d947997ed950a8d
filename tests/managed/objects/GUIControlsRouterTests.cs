// Controls as the engine drives them: pointer events go through the GUI router into a
// Game.GUIHost's OnGUI and the router's repaint step paints it, so a control's drawing shows in
// the router's pointer-used flag.
using System.Reflection;
using System.Runtime.CompilerServices;
using Game;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikTestSupport
{
    // The player loop's GUI repaint step (provided by the test runner).
    public static class MouseInput
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void GUIRepaint();
    }
}

namespace OrvikObjectTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class GUIControlsRouterTests : LevelFixture
    {
        // A button over the screen's whole height, so that only x decides whether it is hit.
        static readonly Rect kButton = new Rect(10, 0, 100, 10000);

        bool m_Disabled;
        int m_Clicks;

        [SetUp]
        public void MakeHost()
        {
            m_Disabled = false;
            m_Clicks = 0;
            GUIStyle style = new GUIStyle();
            GUIHost.Run = host =>
            {
                if (m_Disabled)
                    GUI.SetEnabled(false);
                if (GUI.Button(kButton, "b", style))
                    ++m_Clicks;
            };
            Make("GUI Host").AddComponent<GUIHost>();
        }

        [TearDown]
        public void ForgetHost()
        {
            GUIHost.Run = null;
            GUIUtility.capturedControl = 0;
        }

        static void Post(EventType kind, float x)
        {
            GUIEvents.Post((int)kind, x, 5, 0, 0, 0);
            GUIEvents.Dispatch();
        }

        static bool PaintedUnder(float x)
        {
            GUIEvents.Post((int)EventType.PointerMove, x, 5, 0, 0, 0);
            MouseInput.GUIRepaint();
            return (bool)typeof(GUIUtility).GetMethod("GetMouseUsed", BindingFlags.Static | BindingFlags.NonPublic)
                .Invoke(null, null);
        }

        [Test]
        public void APressAndReleaseThroughTheRouterClick()
        {
            Post(EventType.PointerDown, 50);
            Post(EventType.PointerUp, 60);
            Assert.AreEqual(1, m_Clicks);
            Post(EventType.PointerDown, 50);
            Post(EventType.PointerUp, 500);
            Assert.AreEqual(1, m_Clicks, "released outside");
            Assert.AreEqual(0, GUIUtility.capturedControl);
        }

        // A host that destroys itself or its game object from its OnGUI, in any pass of an event,
        // is never called again; the router goes on with the other host behind it, whose button
        // still clicks.
        [Test]
        public void AHostDestroyingItselfInOnGUIIsNotCalledAgain()
        {
            EventType[] passes = { EventType.Measure, EventType.PointerDown, EventType.PointerUp, EventType.Paint };
            GUIStyle style = new GUIStyle();
            foreach (EventType pass in passes)
            {
                foreach (bool wholeObject in new[] { false, true })
                {
                    string name = pass + (wholeObject ? ", game object" : ", behaviour");
                    GUIHost doomed = Make("Doomed Host").AddComponent<GUIHost>();
                    bool destroyed = false;
                    int callsAfter = 0;
                    m_Clicks = 0;
                    GUIHost.Run = host =>
                    {
                        if (!ReferenceEquals(host, doomed))
                        {
                            if (GUI.Button(kButton, "b", style))
                                ++m_Clicks;
                            return;
                        }
                        // In front of the other host, so every pass reaches it first.
                        GUI.set_depth(-1);
                        if (destroyed)
                            ++callsAfter;
                        else if (Event.currentEvent.kind == pass)
                        {
                            destroyed = true;
                            if (wholeObject)
                                Object.DestroyImmediate(host.gameObject);
                            else
                                Object.DestroyImmediate(host);
                        }
                    };
                    // The button uses the click, so the doomed host sees pointer events only off it.
                    Post(EventType.PointerDown, 50);
                    Post(EventType.PointerUp, 60);
                    PaintedUnder(50);
                    Post(EventType.PointerDown, 500);
                    Post(EventType.PointerUp, 500);
                    PaintedUnder(500);
                    Post(EventType.PointerDown, 500);
                    PaintedUnder(500);
                    Assert.IsTrue(destroyed, name);
                    string log = EngineLog.Take() ?? "";
                    Assert.IsFalse(log.Contains("Exception"), name + ": " + log);
                    Assert.AreEqual(0, callsAfter, name);
                    Assert.AreEqual(1, m_Clicks, name + ": the other host's button");
                    Assert.IsTrue(doomed == null, name);
                }
            }
        }

        [Test]
        public void ADisabledButtonTakesNoPressButIsStillPainted()
        {
            m_Disabled = true;
            Post(EventType.PointerDown, 50);
            Assert.AreEqual(0, GUIUtility.capturedControl);
            Post(EventType.PointerUp, 50);
            Assert.AreEqual(0, m_Clicks);
            Assert.IsTrue(PaintedUnder(50), "the paint draws the button under the pointer");
            Assert.IsFalse(PaintedUnder(500));
        }
    }
}

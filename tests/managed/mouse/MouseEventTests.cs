// Pointer messages from MouseEventSender over the level of mouse/content (run with
// orvik-managed-tests --data): the Main camera (solid colour, far plane 100, with a GUI layer) at
// the origin looking along +z. Each test makes box A, body P with box B as its child and recorders
// on all three, drives the pointer frame by frame as the touch emulation would, and compares the
// messages recorded in each frame.
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace OrvikTestSupport
{
    // The pointer and the GUI's event queue (provided by the test runner).
    public static class MouseInput
    {
        // A new input frame: the pointer at (x, y), bottom-left origin, button 0 held or not.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Frame(float x, float y, bool held);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void GUIPointerDown(float x, float y);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void GUIRepaint();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ApplyGUIElementChanges();
    }

    public static class EngineLog
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string Take();
    }
}

namespace OrvikMouseTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class MouseEventTests
    {
        static readonly Vector3 Nowhere = new Vector3(3, 3, 0); // on screen, over nothing
        readonly List<Object> m_Made = new List<Object>();
        GameObject m_A, m_P, m_B;

        GameObject Make(string name, Vector3 position)
        {
            GameObject made = new GameObject(name);
            made.transform.position = position;
            made.AddComponent("MouseRecorder");
            m_Made.Add(made);
            return made;
        }

        [SetUp]
        public void MakeTheObjects()
        {
            m_A = Make("A", new Vector3(-2, 0, 10));
            m_A.AddComponent("BoxCollider");
            m_P = Make("P", new Vector3(2, 0, 10));
            Rigidbody body = (Rigidbody)m_P.AddComponent("Rigidbody");
            body.isKinematic = true;
            m_B = Make("B", new Vector3(2, 0, 10));
            m_B.transform.parent = m_P.transform;
            m_B.AddComponent("BoxCollider");
            // Whatever an earlier test left pressed or hovered gets its up and exit here.
            MouseInput.GUIRepaint();
            Frame(new Vector3(-10, -10, 0), false);
            MouseRecorder.Log.Clear();
            EngineLog.Take();
        }

        [TearDown]
        public void DestroyThem()
        {
            foreach (Object made in m_Made)
                Object.DestroyImmediate(made);
            m_Made.Clear();
            MouseInput.ApplyGUIElementChanges();
        }

        static Vector3 On(GameObject target)
        {
            Vector3 screen = Camera.main.WorldToScreenPoint(target.transform.position);
            return new Vector3(screen.x, screen.y, 0);
        }

        static void Frame(Vector3 pointer, bool held)
        {
            MouseInput.Frame(pointer.x, pointer.y, held);
            MouseEventSender.SendMouseEvents();
        }

        // One frame; the messages it sent, joined with commas.
        static string Sent(Vector3 pointer, bool held)
        {
            Frame(pointer, held);
            string sent = string.Join(",", MouseRecorder.Log.ToArray());
            MouseRecorder.Log.Clear();
            return sent;
        }

        [Test]
        public void APressDragsItsTargetWhereverThePointerGoesUntilTheRelease()
        {
            Assert.AreEqual("A OnMouseEnter,A OnMouseOver", Sent(On(m_A), false));
            Assert.AreEqual("A OnMouseDown,A OnMouseDrag,A OnMouseOver", Sent(On(m_A), true));
            Assert.AreEqual("A OnMouseDrag,A OnMouseOver", Sent(On(m_A), true));
            Assert.AreEqual("A OnMouseDrag,A OnMouseExit", Sent(Nowhere, true));
            Assert.AreEqual("A OnMouseDrag,P OnMouseEnter,P OnMouseOver", Sent(On(m_B), true));
            Assert.AreEqual("A OnMouseUp,P OnMouseOver", Sent(On(m_B), false));
            Assert.AreEqual("P OnMouseExit", Sent(Nowhere, false));
            Assert.AreEqual("", Sent(Nowhere, false));
            Assert.AreEqual("", EngineLog.Take());
        }

        [Test]
        public void APressOverNothingDragsNothingAndAFreshPressTakesTheNewTarget()
        {
            Assert.AreEqual("", Sent(Nowhere, true));
            Assert.AreEqual("A OnMouseEnter,A OnMouseOver", Sent(On(m_A), true));
            Assert.AreEqual("A OnMouseOver", Sent(On(m_A), false));
            Assert.AreEqual("A OnMouseDown,A OnMouseDrag,A OnMouseOver", Sent(On(m_A), true));
        }

        [Test]
        public void ABodyAnswersForItsChildsColliderAndHoverMovesFromOneTargetToTheNext()
        {
            Assert.AreEqual("A OnMouseEnter,A OnMouseOver", Sent(On(m_A), false));
            Assert.AreEqual("A OnMouseExit,P OnMouseEnter,P OnMouseOver", Sent(On(m_B), false));
            Assert.AreEqual("P OnMouseDown,P OnMouseDrag,P OnMouseOver", Sent(On(m_B), true));
        }

        [Test]
        public void RaysPassThroughTheIgnoreRaycastLayer()
        {
            m_A.layer = 2;
            Assert.AreEqual("", Sent(On(m_A), true));
        }

        [Test]
        public void GUIElementsHaveTheirOwnChannelBeforeTheColliders()
        {
            // A texture a fifth of the screen each way, over A.
            Vector3 viewport = Camera.main.WorldToViewportPoint(m_A.transform.position);
            GameObject element = Make("G", new Vector3(viewport.x, viewport.y, 0));
            element.transform.localScale = new Vector3(0.2f, 0.2f, 1);
            GUITexture texture = (GUITexture)element.AddComponent("GUITexture");
            texture.texture = new Texture2D(4, 4);
            MouseInput.ApplyGUIElementChanges();

            Assert.AreEqual("G OnMouseEnter,G OnMouseOver,A OnMouseEnter,A OnMouseOver", Sent(On(m_A), false));
            Assert.AreEqual("G OnMouseDown,G OnMouseDrag,G OnMouseOver,A OnMouseDown,A OnMouseDrag,A OnMouseOver",
                            Sent(On(m_A), true));
            Assert.AreEqual("G OnMouseDrag,G OnMouseExit,A OnMouseDrag,A OnMouseExit,P OnMouseEnter,P OnMouseOver",
                            Sent(On(m_B), true));
            Assert.AreEqual("G OnMouseUp,A OnMouseUp,P OnMouseOver", Sent(On(m_B), false));
            // Inside the texture's edge, beside A: only the GUI channel finds something.
            Rect rect = texture.GetScreenRect(Camera.main);
            Assert.AreEqual("G OnMouseEnter,G OnMouseOver,P OnMouseExit", Sent(new Vector3(rect.X + 1, On(m_A).y, 0), false));
        }

        static bool GUIUsedTheMouse()
        {
            MethodInfo get = typeof(GUIUtility).GetMethod("GetMouseUsed", BindingFlags.Static | BindingFlags.NonPublic);
            return (bool)get.Invoke(null, null);
        }

        [Test]
        public void WhenTheGUITookThePointerNoCameraIsTested()
        {
            GameObject gui = Make("GUI", Vector3.Zero);
            gui.AddComponent("GUIPointerTaker");
            Assert.AreEqual("A OnMouseEnter,A OnMouseOver", Sent(On(m_A), false));
            Assert.AreEqual("A OnMouseDown,A OnMouseDrag,A OnMouseOver", Sent(On(m_A), true));

            MouseInput.GUIPointerDown(On(m_A).x, On(m_A).y);
            Assert.IsTrue(GUIUsedTheMouse());
            // Held: the press keeps its drags; the hover ends.
            Assert.AreEqual("A OnMouseDrag,A OnMouseExit", Sent(On(m_A), true));
            Assert.AreEqual("A OnMouseUp", Sent(On(m_A), false));
            // A fresh press while the GUI has the pointer presses nothing.
            Assert.AreEqual("", Sent(On(m_A), true));

            MouseInput.GUIRepaint();
            Assert.IsFalse(GUIUsedTheMouse());
            Assert.AreEqual("A OnMouseEnter,A OnMouseOver", Sent(On(m_A), true));
        }

        [Test]
        public void ALaterCameraKeepsOrDropsTheColliderHitByItsClearFlags()
        {
            GameObject over = Make("Over", Vector3.Zero);
            Camera camera = (Camera)over.AddComponent("Camera");
            camera.depth = 1;
            camera.clearFlags = CameraClearFlags.Depth;
            camera.farClipPlane = 0;
            Assert.AreEqual("A OnMouseEnter,A OnMouseOver", Sent(On(m_A), false));

            // No ray from the later camera: the hit stays the Main camera's.
            Assert.AreEqual("A OnMouseOver", Sent(On(m_A), false));
            camera.clearFlags = CameraClearFlags.SolidColor;
            Assert.AreEqual("A OnMouseExit", Sent(On(m_A), false));
            camera.clearFlags = CameraClearFlags.Skybox;
            Assert.AreEqual("", Sent(On(m_A), false));

            // Its own ray finds A: the same object through another camera is a new target.
            camera.farClipPlane = 100;
            Assert.AreEqual("A OnMouseEnter,A OnMouseOver", Sent(On(m_A), false));
            Assert.AreEqual("A OnMouseOver", Sent(On(m_A), false));

            // Looking away, a depth-only camera keeps what the Main camera found.
            over.transform.rotation = Quaternion.Euler(0, 180, 0);
            camera.clearFlags = CameraClearFlags.Depth;
            Assert.AreEqual("A OnMouseExit,A OnMouseEnter,A OnMouseOver", Sent(On(m_A), false));
            camera.clearFlags = CameraClearFlags.Nothing;
            Assert.AreEqual("A OnMouseOver", Sent(On(m_A), false));
            camera.clearFlags = CameraClearFlags.SolidColor;
            Assert.AreEqual("A OnMouseExit", Sent(On(m_A), false));
        }

        [Test]
        public void ACameraIsTestedOnlyWhereItsPixelRectangleHoldsThePointer()
        {
            // A later camera that clears its colour and whose ray at the pointer misses A (the
            // pointer is on its frustum's edge): wherever it is tested, the hit on A is dropped.
            Camera camera = (Camera)Make("Over", Vector3.Zero).AddComponent("Camera");
            camera.depth = 1;
            camera.clearFlags = CameraClearFlags.SolidColor;
            Vector3 pointer = On(m_A);
            // Half-open: the left and bottom edges are inside, the right and top edges outside.
            Rect[] outside = { new Rect(0, 0, pointer.x, Screen.height), new Rect(0, 0, Screen.width, pointer.y) };
            camera.pixelRect = outside[0];
            Assert.AreEqual("A OnMouseEnter,A OnMouseOver", Sent(pointer, false));
            foreach (Rect rect in outside)
            {
                camera.pixelRect = rect;
                Assert.AreEqual("A OnMouseOver", Sent(pointer, false), rect.ToString());
            }
            camera.pixelRect = new Rect(pointer.x, pointer.y, 10, 10);
            Assert.AreEqual("A OnMouseExit", Sent(pointer, false));
        }

        [Test]
        public void ADestroyedTargetReceivesNothing()
        {
            Assert.AreEqual("A OnMouseDown,A OnMouseDrag,A OnMouseEnter,A OnMouseOver", Sent(On(m_A), true));
            Vector3 whereAWas = On(m_A);
            Object.DestroyImmediate(m_A);
            Assert.AreEqual("", Sent(whereAWas, true));
            Assert.AreEqual("", Sent(whereAWas, false));
            Assert.AreEqual("P OnMouseEnter,P OnMouseOver", Sent(On(m_B), false));
            Assert.AreEqual("", EngineLog.Take());
        }
    }
}

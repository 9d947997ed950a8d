// The UI root's waking (camera, reference screen, UI layer, single instance), the touch
// rectangles of controls and the registered-control list.
using NUnit.Framework;
using OrvikEngine;

namespace ToolkitTests
{
    [TestFixture]
    public class UIRootTests
    {
        UIRoot m_Root;

        [TearDown]
        public void DestroyRoot()
        {
            UIRootScene.Destroy(m_Root);
            m_Root = null;
        }

        [Test]
        public void WakingMakesAnOrthographicCameraOverTheReferenceScreen()
        {
            m_Root = UIRootScene.MakeRoot(2);
            Camera camera = m_Root.uiCamera;
            Assert.IsNotNull(camera);
            Assert.AreSame(m_Root.uiCameraObject, camera.gameObject);
            Assert.AreEqual(UIRoot.CameraObjectName, m_Root.uiCameraObject.name);
            Assert.AreEqual(CameraClearFlags.Depth, camera.clearFlags);
            Assert.AreEqual(0.3f, camera.nearClipPlane, 1e-6f);
            Assert.AreEqual(100f, camera.farClipPlane, 1e-6f);
            Assert.AreEqual(100f, camera.depth);
            Assert.IsTrue(camera.orthographic);
            ToolkitScene.AreEqual(new Rect(0f, 0f, 1f, 1f), camera.rect, "viewport");
            Assert.IsNotNull(m_Root.uiCameraObject.GetComponent(typeof(GUILayer)));

            // Landscape when the engine took the request; the portrait reference otherwise.
            bool landscape = Screen.orientation == ScreenOrientation.LandscapeLeft;
            Vector2 size = landscape ? new Vector2(1024f, 768f) : new Vector2(320f, 480f);
            ToolkitScene.AreEqual(size, m_Root.screenSize, "reference screen");
            Assert.AreEqual(size.y / 2f, camera.orthographicSize, 1e-4f);
            ToolkitScene.AreEqual(new Vector3(size.x / 2f, -size.y / 2f, -10f), camera.transform.position, "camera");
            Assert.IsTrue(camera.transform.rotation == Quaternion.Identity);

            ToolkitScene.AreEqual(new Vector3(0f, 0f, 0f), m_Root.transform.position, "the mesh's object");
            Assert.AreEqual(0, m_Root.activeTouchCount);
            Assert.AreEqual(UIRoot.MaxTouches, m_Root.touchedControls.Length);
        }

        [Test]
        public void TheUILayerIsTheLowestBitOfTheMaskAndSpritesGoOnIt()
        {
            m_Root = UIRootScene.MakeRoot(2);
            Assert.AreEqual(0, m_Root.layer, "no bit set");
            Assert.AreEqual(0, m_Root.uiCamera.cullingMask, "draws nothing");
            UIRootScene.Destroy(m_Root);

            int mask = (1 << 9) | (1 << 5);
            m_Root = UIRootScene.MakeRoot(2, 0, mask);
            Assert.AreEqual(5, m_Root.layer);
            Assert.AreEqual(mask, m_Root.uiCamera.cullingMask);
            UISprite sprite = m_Root.AddSprite(new Rect(0f, 0f, 4f, 4f), UVRect.zero, 0);
            Assert.AreEqual(5, sprite.gameObject.layer);
            Assert.AreSame(m_Root.transform, sprite.transform.parent);
        }

        [Test]
        public void TheInstanceGoesWithTheRoot()
        {
            m_Root = UIRootScene.MakeRoot(1);
            UIRootScene.Destroy(m_Root);
            m_Root = null;
            Assert.IsNull(UIRoot.instance);
        }

        [Test]
        public void TouchRectanglesGrowByTheOffsetsOfTheHighlightState()
        {
            m_Root = UIRootScene.MakeRoot(2);
            UITouchableSprite control = new UITouchableSprite(5f, 5f, 50f, 50f, 0, UVRect.zero);
            m_Root.AddTouchable(control);
            control.normalTouchOffsets = new GUIEdgeOffsets(10, 10, 10, 10);
            ToolkitScene.AreEqual(new Rect(0f, 0f, 70f, 70f), control.touchFrame, "clamped at 0, grown by 20");
            Assert.IsTrue(control.HitTest(new Vector2(64f, 64f)));

            control.highlightedTouchOffsets = new GUIEdgeOffsets(0, 0, 100, 100);
            control.OnTouchBegan(new Vector2(30f, 30f));
            Assert.IsTrue(control.highlighted);
            ToolkitScene.AreEqual(new Rect(5f, 5f, 150f, 150f), control.touchFrame, "highlighted");
            Assert.IsTrue(control.HitTest(new Vector2(150f, 150f)), "a finger on it stays on it further out");
            ToolkitScene.AreEqual(new Vector2(40f, 40f), control.InverseTransformPoint(new Vector2(40f, 40f)),
                                  "relative to the normal rectangle");
            control.OnTouchEnded(new Vector2(150f, 150f), true);
            Assert.IsFalse(control.HitTest(new Vector2(150f, 150f)));

            // Moving a plain control keeps its cached rectangle until the offsets change.
            control.transform.position = new Vector3(200f, -200f, 0f);
            control.UpdateTransform();
            ToolkitScene.AreEqual(new Rect(0f, 0f, 70f, 70f), control.touchFrame, "cached");
            control.normalTouchOffsets = new GUIEdgeOffsets(0, 0, 0, 0);
            ToolkitScene.AreEqual(new Rect(200f, 200f, 50f, 50f), control.touchFrame, "recomputed");
        }

        [Test]
        public void ControlsCompareByDepthAndBeforeAnythingElse()
        {
            m_Root = UIRootScene.MakeRoot(3);
            UITouchableSprite near = new UITouchableSprite(0f, 0f, 1f, 1f, 1, UVRect.zero);
            UITouchableSprite far = new UITouchableSprite(0f, 0f, 1f, 1f, 4, UVRect.zero);
            Assert.AreEqual(-1, near.CompareTo(far));
            Assert.AreEqual(1, far.CompareTo(near));
            Assert.AreEqual(0, near.CompareTo(near));
            Assert.AreEqual(-1, far.CompareTo("not a control"));
        }

        [Test]
        public void TheControlListGrowsAndShrinksByOneKeepingItsOrder()
        {
            m_Root = UIRootScene.MakeRoot(1);
            UITouchableSprite[] c = new UITouchableSprite[4];
            UITouchableList list = new UITouchableList();
            for (int i = 0; i < c.Length; ++i)
            {
                c[i] = new UITouchableSprite(0f, 0f, 1f, 1f, 0, UVRect.zero);
                list.Add(c[i]);
            }
            CollectionAssert.AreEqual(c, list.items);
            Assert.AreEqual(2, list.IndexOf(c[2]));
            list.Remove(c[1]);
            CollectionAssert.AreEqual(new[] { c[0], c[2], c[3] }, list.items);
            list.Remove(c[1]);
            Assert.AreEqual(3, list.items.Length, "absent: nothing");
            list.RemoveAt(2);
            list.RemoveAt(0);
            CollectionAssert.AreEqual(new[] { c[2] }, list.items);
            Assert.AreEqual(-1, list.IndexOf(c[0]));
        }
    }
}

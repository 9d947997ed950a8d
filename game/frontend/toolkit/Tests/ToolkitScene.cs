// Makes a UI root the way a scene does: behaviour added to an inactive object, its scene values and
// a material with a 1024 x 512 atlas set, then woken by activating the object. Also the checks on
// vectors the toolkit tests share.
using NUnit.Framework;
using OrvikEngine;

namespace ToolkitTests
{
    public static class ToolkitScene
    {
        public const int AtlasWidth = 1024;
        public const int AtlasHeight = 512;

        public static UIRoot MakeRoot(int capacity, int winding = 0, int layerMask = 0, bool updateBounds = false)
        {
            GameObject holder = new GameObject("UIRoot");
            holder.active = false;
            UIRoot root = (UIRoot)holder.AddComponent(typeof(UIRoot));
            root.initialCapacity = capacity;
            root.winding = winding;
            root.layerMask = layerMask;
            root.updateBounds = updateBounds;
            root.material = new Material("Shader \"Atlas\" { Properties { _MainTex (\"Atlas\", 2D) = \"white\" {} } " +
                                         "SubShader { Pass { SetTexture [_MainTex] { combine texture * primary } } } }");
            root.material.SetTexture("_MainTex", new Texture2D(AtlasWidth, AtlasHeight));
            holder.active = true;
            Assert.AreSame(root, UIRoot.instance, "the root woke");
            return root;
        }

        // The sprites' objects are the root's children and go with it.
        public static void Destroy(UIRoot root)
        {
            if (root == null)
                return;
            Texture atlas = root.material.GetTexture("_MainTex");
            Object.DestroyImmediate(root.uiCameraObject);
            Object.DestroyImmediate(root.gameObject);
            Object.DestroyImmediate(atlas);
        }

        public static void AreEqual(Vector3 expected, Vector3 actual, string message)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-4f, message + " x");
            Assert.AreEqual(expected.y, actual.y, 1e-4f, message + " y");
            Assert.AreEqual(expected.z, actual.z, 1e-4f, message + " z");
        }

        public static void AreEqual(Vector2 expected, Vector2 actual, string message)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-6f, message + " x");
            Assert.AreEqual(expected.y, actual.y, 1e-6f, message + " y");
        }

        public static void AreEqual(Rect expected, Rect actual, string message)
        {
            Assert.AreEqual(expected.X, actual.X, 1e-4f, message + " x");
            Assert.AreEqual(expected.Y, actual.Y, 1e-4f, message + " y");
            Assert.AreEqual(expected.Width, actual.Width, 1e-4f, message + " width");
            Assert.AreEqual(expected.Height, actual.Height, 1e-4f, message + " height");
        }

        // The four vertices of a slot, top-left, bottom-left, bottom-right, top-right.
        public static void QuadIs(Vector3[] vertices, int slot, Vector3 topLeft, Vector3 bottomLeft, Vector3 bottomRight,
                                  Vector3 topRight, string message)
        {
            AreEqual(topLeft, vertices[4 * slot], message + " top-left");
            AreEqual(bottomLeft, vertices[4 * slot + 1], message + " bottom-left");
            AreEqual(bottomRight, vertices[4 * slot + 2], message + " bottom-right");
            AreEqual(topRight, vertices[4 * slot + 3], message + " top-right");
        }

        public static void QuadCollapsed(Vector3[] vertices, int slot, string message)
        {
            Vector3 zero = new Vector3(0f, 0f, 0f);
            QuadIs(vertices, slot, zero, zero, zero, zero, message);
        }
    }
}

// Makes a UI root the way a scene does: behaviour added to an inactive object, its scene values and
// a material with a 1024 x 512 atlas set, then woken by activating the object. The game core's HUD
// tests build their root with it too.
using NUnit.Framework;
using OrvikEngine;

namespace ToolkitTests
{
    public static class UIRootScene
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

        // A frame of the root's atlas, in its pixels.
        public static UVRect Atlas(this UIRoot root, int x, int y, int width, int height)
        {
            return new UVRect(x, y, width, height, root.textureSize);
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
    }
}

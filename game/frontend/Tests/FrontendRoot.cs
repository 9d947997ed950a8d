// A UI root woken as a scene wakes it (behaviour on an inactive object, a material with a
// 1024 x 512 atlas, then activated), and its removal with the sprites' objects.
using NUnit.Framework;
using OrvikEngine;

namespace FrontendTests
{
    public static class FrontendRoot
    {
        public static UIRoot Make(int capacity = 16)
        {
            GameObject holder = new GameObject("UIRoot");
            holder.active = false;
            UIRoot root = (UIRoot)holder.AddComponent(typeof(UIRoot));
            root.initialCapacity = capacity;
            root.material = new Material("Shader \"Atlas\" { Properties { _MainTex (\"Atlas\", 2D) = \"white\" {} } " +
                                         "SubShader { Pass { SetTexture [_MainTex] { combine texture * primary } } } }");
            root.material.SetTexture("_MainTex", new Texture2D(1024, 512));
            holder.active = true;
            Assert.AreSame(root, UIRoot.instance, "the root woke");
            return root;
        }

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

// The content tests' base: objects made or instantiated by a test are destroyed after it, and the
// physics is stepped in the player loop's fixed steps (0.02 s).
using System.Collections.Generic;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikTestSupport
{
    public static class PhysicsSteps
    {
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        public static extern void Step(int count);
    }
}

namespace ContentTests
{
    public abstract class ContentFixture
    {
        readonly List<Object> made = new List<Object>();

        protected T Keep<T>(T made) where T : Object
        {
            this.made.Add(made);
            return made;
        }

        protected GameObject Make(string name)
        {
            return Keep(new GameObject(name));
        }

        // A copy of a shared-asset prefab by its resource path.
        protected GameObject Spawn(string path, Vector3 position, Quaternion rotation)
        {
            Object prefab = Resources.Load(path);
            Assert.IsNotNull(prefab, "no resource " + path);
            return Keep((GameObject)Object.Instantiate(prefab, position, rotation));
        }

        // A child of a scene object by its path below it.
        protected static Transform SceneChild(string root, string path)
        {
            GameObject rootObject = GameObject.Find(root);
            Assert.IsNotNull(rootObject, "the level has no " + root);
            Transform child = rootObject.transform.Find(path);
            Assert.IsNotNull(child, root + " has no " + path);
            return child;
        }

        [SetUp]
        public void CheckTheStep()
        {
            Assert.AreEqual(0.02f, Time.fixedDeltaTime, 1e-6f);
        }

        [TearDown]
        public void DestroyMade()
        {
            foreach (Object made in this.made)
                Object.DestroyImmediate(made);
            this.made.Clear();
        }
    }
}

// The runner starts the engine as the player does even without a Data folder: the classes' own
// set-up has run, so a behaviour with update methods can be added to an object outside any level.
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    public class UpdatingBehaviour : MonoBehaviour
    {
        void Update() {}
        void FixedUpdate() {}
        void LateUpdate() {}
    }

    [TestFixture]
    public class RunnerStartTests
    {
        [Test]
        public void ABehaviourWithUpdateMethodsJoinsAnObjectOutsideALevel()
        {
            GameObject go = new GameObject("updating");
            try
            {
                Assert.IsNotNull(go.AddComponent<UpdatingBehaviour>());
                Assert.IsNotNull(go.GetComponent<UpdatingBehaviour>());
            }
            finally
            {
                Object.DestroyImmediate(go);
            }
        }
    }
}

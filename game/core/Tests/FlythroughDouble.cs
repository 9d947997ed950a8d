// A flythrough that records its resets and moves an engine transform of its own.
using OrvikEngine;

namespace GameCoreTests
{
    public class FlythroughDouble : IFlythroughController
    {
        readonly GameObject camera;

        public int Resets;
        public bool finished { get; set; }
        public Transform transform { get { return camera.transform; } }

        public FlythroughDouble(GameObject camera)
        {
            this.camera = camera;
            finished = true;
        }

        public void ResetToStart()
        {
            ++Resets;
        }
    }
}

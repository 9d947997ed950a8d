// Stand-ins for the roles of a HurdlesEvent scene, in one object.
using HurdlesEvent;

namespace RunningEventTests
{
    public class HurdlesRoles : RunningRoles<PlayerStateEnum>, IHurdlesController, IHurdlesInput,
        IHurdlesAudio, IHurdlesTrajectory, IHurdlesCameraPath
    {
        public void Jump() { }
        public int GetStride() { return 0; }
        public void SetStride(int stride) { }
        public float Rating() { return 0.0f; }
        public void HitHurdle(float speed) { }
        public void PlayExtraClip() { }
        public void PlayStartVoice() { }
    }
}

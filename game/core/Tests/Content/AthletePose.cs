// Test help over the built athletes: an athlete instance and a clip of a source sampled on it.
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace GameContentTests
{
    sealed class AthletePose
    {
        // The height of the ankle (the foot bone) when the sole is on the ground.
        public const float AnkleHeight = 0.08f;

        public readonly GameObject Athlete;

        public AthletePose(int index)
        {
            GameObject prefab = Resources.Load(ContentNames.AthletePrefabs[index], typeof(GameObject)) as GameObject;
            Athlete = Object.Instantiate(prefab) as GameObject;
        }

        public void Destroy()
        {
            Object.DestroyImmediate(Athlete);
        }

        public Transform Find(string path)
        {
            return Athlete.transform.Find(path);
        }

        // Copies the clip from the source prefab onto the athlete; its length.
        public float Use(string sourcePath, string clip)
        {
            GameObject source = Resources.Load(sourcePath, typeof(GameObject)) as GameObject;
            Athlete.animation.AddClip(source.animation.GetClip(clip), clip);
            return Athlete.animation[clip].length;
        }

        // Poses the athlete with the clip at `time` seconds, alone at full weight.
        public void Sample(string clip, float time)
        {
            Animation animation = Athlete.animation;
            animation.Stop();
            AnimationState state = animation[clip];
            state.enabled = true;
            state.weight = 1.0f;
            state.time = time;
            animation.Sample();
            state.enabled = false;
        }
    }
}

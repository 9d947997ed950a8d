// Test content: puts athlete `athleteIndex` where this object stands, facing its way, running on
// the spot in the shared run cycle (looped), as the running events show it.
using OrvikEngine;

namespace ContentTestScripts
{
    public class RunningAthlete : MonoBehaviour
    {
        public int athleteIndex;

        void Start()
        {
            GameObject prefab = Resources.Load(AthleteLoader.PrefabPathForAthlete(athleteIndex), typeof(GameObject)) as GameObject;
            GameObject source = Resources.Load(ContentNames.RunnerSource, typeof(GameObject)) as GameObject;
            if (prefab == null || source == null)
            {
                GameLog.Print("RunningAthlete: the athlete or the runners' clips are missing");
                return;
            }
            GameObject athlete = (GameObject)Object.Instantiate(prefab, transform.position, transform.rotation);
            GameObject clips = (GameObject)Object.Instantiate(source);
            AthleteLoader.AddClipByName(athlete, clips, ContentNames.RunClip);
            Object.Destroy(clips);
            athlete.animation.wrapMode = WrapMode.Loop;
            athlete.animation.Play(ContentNames.RunClip);
        }
    }
}

// Plays the menu's showcase athlete through its ten animation states in turn, with a pause after
// each, forever. The objects' names are the state names. Main thread only.
using System.Collections;
using OrvikEngine;
using Object = OrvikEngine.Object;

public class MenuAnimationLoop : MonoBehaviour
{
    public Object animation0;
    public Object animation1;
    public Object animation2;
    public Object animation3;
    public Object animation4;
    public Object animation5;
    public Object animation6;
    public Object animation7;
    public Object animation8;
    public Object animation9;
    public float pause = 0.5f;

    public void Start()
    {
        StartCoroutine(Loop());
    }

    internal Object[] States()
    {
        return new[] { animation0, animation1, animation2, animation3, animation4,
                       animation5, animation6, animation7, animation8, animation9 };
    }

    IEnumerator Loop()
    {
        Animation player = (Animation)GetComponent(typeof(Animation));
        if (player == null)
        {
            GameLog.Print("MenuAnimationLoop: no animation on " + name);
            yield break;
        }
        while (true)
        {
            player.Stop();
            bool played = false;
            foreach (Object state in States())
            {
                if (state == null)
                    continue;
                AnimationState clip = player[state.name];
                if (clip == null)
                    continue;
                played = true;
                player.Play(state.name);
                yield return new WaitForSeconds(clip.length);
                yield return new WaitForSeconds(pause);
            }
            // Nothing to play: look again next frame instead of spinning.
            if (!played)
                yield return null;
        }
    }
}

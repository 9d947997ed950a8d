// The base of the disciplines' athlete animation controllers: copies named clips onto the
// athlete's animation and blends from one state to another over five frames. Derived classes
// set the pair and start CrossFadeRoutine as a coroutine. Main thread only.
using System.Collections;
using OrvikEngine;

public class AthleteAnimationBase : GameBehaviour
{
    const float kBlendStep = 0.2f;

    // The pair of the running or next blend (engine handles, so not serialized fields).
    public AnimationState FadeFrom { get; set; }
    public AnimationState FadeTo { get; set; }

    // Copies the source's clip of that name onto this object's animation under the same name and
    // returns this object's state of it; null, with a log line, when either side lacks it.
    public AnimationState AddClipFrom(GameObject source, string name)
    {
        Animation own = animation;
        Animation from = source != null ? source.animation : null;
        AnimationClip clip = from != null ? from.GetClip(name) : null;
        if (own == null || clip == null)
        {
            GameLog.Print("Athlete animation: cannot copy clip " + name + " from " +
                          (source != null ? source.name : "nothing") + " to " + this.name);
            return null;
        }
        own.AddClip(clip, name);
        return own[name];
    }

    public void SetCrossFade(AnimationState from, AnimationState to)
    {
        FadeFrom = from;
        FadeTo = to;
    }

    // Weights of the new state 0, 0.2, 0.4, 0.6, 0.8 at the end of five frames, then 1 with the
    // old state disabled. A pair not set (or a removed clip) ends the blend with a log line.
    public IEnumerator CrossFadeRoutine()
    {
        AnimationState from = FadeFrom;
        AnimationState to = FadeTo;
        if (!from || !to)
        {
            GameLog.Print("Athlete animation: cross-fade without both states on " + name);
            yield break;
        }
        float blend = 0.0f;
        to.enabled = true;
        while (blend < 1.0f)
        {
            from.weight = 1.0f - blend;
            to.weight = blend;
            blend += kBlendStep;
            yield return new WaitForEndOfFrame();
        }
        from.weight = 0.0f;
        from.enabled = false;
        to.weight = 1.0f;
    }
}

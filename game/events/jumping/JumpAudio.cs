// What the jumping events' sounds share: sources added to the object with play-on-awake off,
// one-shot and faded clips that play nothing when unset, the athlete's voice set, and the bar hit,
// which plays once and then stays silent for the hit clip's length, and only in the attempt.
// Main thread only.
using System.Collections;
using Common.InGame;
using OrvikEngine;

public abstract class JumpAudio : AudioManagerBase
{
    public IGameFlow flow;
    public AudioSource barSource;
    public AudioClip barHitClip;
    public bool barHitPlayed;

    protected AudioSource AddSource()
    {
        AudioSource source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
        source.playOnAwake = false;
        return source;
    }

    // Plays the clip once on the source; nothing without either.
    protected virtual void Play(AudioSource source, AudioClip clip)
    {
        if (source != null && clip != null)
            source.PlayOneShot(clip);
    }

    protected virtual void PlayFaded(AudioSource source, AudioClip clip, float holdSeconds)
    {
        if (source != null && clip != null)
            GameClock.Current.StartRoutine(this, FadeEffect(source, clip, holdSeconds));
    }

    // 0 for no clip.
    protected virtual float ClipSeconds(AudioClip clip)
    {
        return clip != null ? clip.length : 0.0f;
    }

    // The first voice set for the current athlete, else the second.
    protected static bool VoiceA()
    {
        return GameSession.Instance.CurrentAthleteFlag();
    }

    public void PlayBarHit()
    {
        if (barHitPlayed || flow == null || flow.CurrentState != GameState.InAction)
            return;
        barHitPlayed = true;
        Play(barSource, barHitClip);
        GameClock.Current.StartRoutine(this, ClearBarHit());
    }

    IEnumerator ClearBarHit()
    {
        yield return GameClock.Current.WaitSeconds(ClipSeconds(barHitClip));
        barHitPlayed = false;
    }
}

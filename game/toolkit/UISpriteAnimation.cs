// One sprite value moving from a start to a target over a duration, advanced once per frame by its
// coroutine on the UI root. Main thread only.
using System;
using System.Collections;
using OrvikEngine;

public class UISpriteAnimation
{
    static readonly Func<float> s_EngineTime = () => Time.time;

    // The game time the animations read; the toolkit's tests step it frame by frame.
    internal static Func<float> now = s_EngineTime;

    internal static void ResetClock()
    {
        now = s_EngineTime;
    }

    public UISprite sprite;
    public Easing easing;
    public EaseMode easeMode;
    public UIAnimationProperty property;
    public bool running;
    public float startTime;
    public float duration;
    public Vector3 startVector;
    public Vector3 targetVector;
    public float startValue;
    public float targetValue;

    public UISpriteAnimation(UISprite sprite, float duration, UIAnimationProperty property, Vector3 start,
                             Vector3 target, Easing easing, EaseMode easeMode)
    {
        this.sprite = sprite;
        this.duration = duration;
        this.property = property;
        startVector = start;
        targetVector = target;
        this.easing = easing;
        this.easeMode = easeMode;
        running = true;
        startTime = now();
    }

    public UISpriteAnimation(UISprite sprite, float duration, UIAnimationProperty property, float start,
                             float target, Easing easing, EaseMode easeMode)
    {
        this.sprite = sprite;
        this.duration = duration;
        this.property = property;
        startValue = start;
        targetValue = target;
        this.easing = easing;
        this.easeMode = easeMode;
        running = true;
        startTime = now();
    }

    public IEnumerator Animate()
    {
        // The animation starts when its coroutine first runs, not when it was made.
        startTime = now();
        while (running)
        {
            // A sprite removed from its manager or destroyed with its object ends the animation: its
            // transform is gone, and its old mesh slot may already belong to another sprite.
            if (!SpriteIsLive())
            {
                running = false;
                yield break;
            }
            float current = now();
            // 0 / 0 on the first step of a zero duration would give NaN: such an animation is at its end.
            float t = duration > 0f ? Mathf.Clamp01((current - startTime) / duration) : 1f;
            Apply(Progress(t));
            if (startTime + duration < current)
            {
                running = false;
                yield break;
            }
            yield return new WaitForEndOfFrame();
        }
    }

    public WaitForSeconds WaitForCompletion()
    {
        return new WaitForSeconds(startTime + duration - now());
    }

    float Progress(float t)
    {
        switch (easeMode)
        {
            case EaseMode.In: return easing.EaseIn(t);
            case EaseMode.Out: return easing.EaseOut(t);
            default: return easing.EaseInOut(t);
        }
    }

    void Apply(float p)
    {
        switch (property)
        {
            case UIAnimationProperty.Position:
                sprite.transform.position = Vector3.Lerp(startVector, targetVector, p);
                break;
            case UIAnimationProperty.Scale:
                sprite.transform.localScale = Vector3.Lerp(startVector, targetVector, p);
                break;
            case UIAnimationProperty.Rotation:
                sprite.transform.eulerAngles = Vector3.Lerp(startVector, targetVector, p);
                break;
            case UIAnimationProperty.Alpha:
                Color color = sprite.color;
                color.a = Mathf.Lerp(startValue, targetValue, p);
                sprite.color = color;
                break;
        }
        sprite.UpdateTransform();
    }

    bool SpriteIsLive()
    {
        if (sprite == null || sprite.transform == null)
            return false;
        UISpriteManager manager = sprite.manager;
        if (manager == null || manager.sprites == null)
            return false;
        int index = sprite.index;
        return index >= 0 && index < manager.sprites.Length && manager.sprites[index] == sprite;
    }
}

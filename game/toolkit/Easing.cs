// A curve from normalised time (0..1) to normalised progress (0 at the start, 1 at the end).
public interface Easing
{
    float EaseIn(float t);
    float EaseOut(float t);
    float EaseInOut(float t);
}

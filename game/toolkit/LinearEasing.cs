public class LinearEasing : Easing
{
    public static LinearEasing factory { get { return new LinearEasing(); } }

    public float EaseIn(float t) { return t; }
    public float EaseOut(float t) { return t; }
    public float EaseInOut(float t) { return t; }
}

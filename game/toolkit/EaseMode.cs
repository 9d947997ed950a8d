// Which side of a curve an animation uses; any value other than In and Out acts as InOut.
public enum EaseMode
{
    In = 0,
    Out = 1,
    InOut = 2
}

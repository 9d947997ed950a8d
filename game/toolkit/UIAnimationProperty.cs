// The sprite value an animation drives: the transform's world position, local scale or Euler
// angles (degrees), or the alpha of the sprite's colour.
public enum UIAnimationProperty
{
    Position = 0,
    Scale = 1,
    Rotation = 2,
    Alpha = 3
}

// How a state's sample combines with the others: weighted in, or added on top.
namespace OrvikEngine
{
    public enum AnimationBlendMode
    {
        Blend = 0,
        Additive = 1,
    }
}

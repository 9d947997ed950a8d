// How the friction or bounciness of two touching surfaces combine.
namespace OrvikEngine
{
    public enum PhysicMaterialCombine
    {
        Average = 0,
        Minimum = 1,
        Multiply = 2,
        Maximum = 3,
    }
}

// What a character controller's move touched: bits for its sides, its top and its bottom.
using System;

namespace OrvikEngine
{
    [Flags]
    public enum CollisionFlags
    {
        None = 0,
        Sides = 1,
        Above = 2,
        Below = 4,
    }
}

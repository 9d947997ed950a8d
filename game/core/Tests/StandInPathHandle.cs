// A path handle that is only a position.
using OrvikEngine;

namespace GameCoreTests
{
    public class StandInPathHandle : IPathHandle
    {
        public int Side { get; set; }
        public Vector3 Position { get; set; }
    }
}

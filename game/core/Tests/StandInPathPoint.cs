// A path point that is only positions: its own and its two handles'.
using OrvikEngine;

namespace GameCoreTests
{
    public class StandInPathPoint : IPathPoint
    {
        public IPathHandle InHandle { get; set; }
        public IPathHandle OutHandle { get; set; }
        public Vector3 Position { get; set; }

        public StandInPathPoint(Vector3 inHandle, Vector3 position, Vector3 outHandle)
        {
            InHandle = new StandInPathHandle { Side = 1, Position = inHandle };
            Position = position;
            OutHandle = new StandInPathHandle { Side = 2, Position = outHandle };
        }
    }
}

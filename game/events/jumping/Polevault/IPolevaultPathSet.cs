// The athlete's paths of the pole vault, one per moving state. Main thread only.
using OrvikEngine;

namespace PolevaultEvent
{
    public interface IPolevaultPathSet
    {
        Vector3 GetPathPosition(float t, PlayerStateEnum state);
        // Every path back to its stored shape and place.
        void ResetPaths();
        // Moves the whole path onto the point, or only its first node.
        void SetPathStart(Vector3 point, PlayerStateEnum state, bool wholePath);
        // Bends the state's path by the take-off value.
        void ShapePath(float value, PlayerStateEnum state);
    }
}

// How a configurable joint drives its rotation; any non-zero value acts as Slerp.

namespace OrvikEngine
{
    public enum RotationDriveMode
    {
        XAndYZ = 0,
        Slerp = 1,
    }
}

// Key codes of the engine's key table (1 to 529; 0 is no key). Codes without a name here still
// pass as numbers.

namespace OrvikEngine
{
    public enum KeyCode
    {
        None = 0,
        Mouse0 = 323,
        Mouse1 = 324,
        Mouse2 = 325,
        Mouse3 = 326,
        Mouse4 = 327,
        Mouse5 = 328,
        Mouse6 = 329,
    }
}

// The anisotropic filtering of every texture.

namespace OrvikEngine
{
    public enum AnisotropicFiltering
    {
        // Off for every texture.
        Disable = 0,
        // Each texture's anisoLevel.
        Enable = 1,
        // At least level 9 for every texture.
        ForceEnable = 2,
    }
}

// One particle of a particle emitter.

namespace OrvikEngine
{
    public struct Particle
    {
    }
}

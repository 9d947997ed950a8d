// The one record ParticleEmitter.Emit3 takes by reference: 56 bytes in this order, angles in
// degrees. The engine converts the colour to bytes and the angles to radians.

namespace OrvikEngine
{
    struct InternalEmitParticleArguments
    {
        public Vector3 pos;
        public Vector3 velocity;
        public float size;
        public float energy;
        public Color color;
        public float rotation;
        public float angularVelocity;
    }
}

// Loops for the particle bindings benchmark: a script that reads every particle of an emitter and
// writes the array back, as scripts that move their particles every frame do.
using OrvikEngine;

namespace OrvikBench
{
    public static class ParticleLoops
    {
        // An emitter holding count living particles in a row.
        public static ParticleEmitter MakeEmitter(int count)
        {
            GameObject gameObject = new GameObject("Particle Bench");
            gameObject.AddComponent("EllipsoidParticleEmitter");
            ParticleEmitter emitter = gameObject.particleEmitter;
            emitter.emit = false;
            Particle[] particles = new Particle[count];
            for (int i = 0; i < count; ++i)
            {
                particles[i].position = new Vector3(i, 0, 0);
                particles[i].size = 1;
                particles[i].rotation = 30;
                particles[i].energy = 5;
                particles[i].startEnergy = 5;
                particles[i].color = new Color(1, 0.5f, 0.25f, 1);
            }
            emitter.particles = particles;
            return emitter;
        }

        public static int ReadWrite(ParticleEmitter emitter, int count)
        {
            int total = 0;
            for (int i = 0; i < count; ++i)
            {
                Particle[] particles = emitter.particles;
                emitter.particles = particles;
                total += particles.Length;
            }
            return total;
        }
    }
}

// Particles as scripts see them: the records read and written back (degrees, colour bytes, the
// dead dropped, the limit), the emit calls, the settings the engine clamps, the animator's five
// colours and the renderer's tiles, curves and aliases.
using System;
using System.Runtime.InteropServices;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;
using Object = OrvikEngine.Object;

namespace OrvikEffectsTests
{
    [TestFixture]
    public class ParticleTests
    {
        GameObject m_GameObject;
        ParticleEmitter m_Emitter;

        [SetUp]
        public void MakeAParticleSystem()
        {
            EngineLog.Take();
            m_GameObject = new GameObject("Particles");
            m_GameObject.AddComponent("EllipsoidParticleEmitter");
            m_GameObject.AddComponent("ParticleAnimator");
            m_GameObject.AddComponent("ParticleRenderer");
            m_Emitter = m_GameObject.particleEmitter;
            m_Emitter.emit = false;
        }

        [TearDown]
        public void DestroyIt()
        {
            Object.DestroyImmediate(m_GameObject);
        }

        static Particle MakeParticle(float x, float energy)
        {
            Particle particle = new Particle();
            particle.position = new Vector3(x, 2, 3);
            particle.velocity = new Vector3(0, 1, 0);
            particle.size = 0.5f;
            particle.energy = energy;
            particle.startEnergy = energy;
            particle.color = new Color(1, 1, 1, 1);
            return particle;
        }

        [Test]
        public void TheRecordsHaveTheEnginesLayout()
        {
            Assert.AreEqual(60, Marshal.SizeOf(typeof(Particle)));
            string[] particleFields = { "m_Position", "m_Velocity", "m_Size", "m_Rotation", "m_AngularVelocity",
                                        "m_Energy", "m_StartEnergy", "m_Color" };
            int[] particleOffsets = { 0, 12, 24, 28, 32, 36, 40, 44 };
            for (int i = 0; i < particleFields.Length; ++i)
                Assert.AreEqual(particleOffsets[i], (int)Marshal.OffsetOf(typeof(Particle), particleFields[i]),
                                particleFields[i]);

            Type emit = typeof(Particle).Assembly.GetType("OrvikEngine.InternalEmitParticleArguments");
            Assert.IsNotNull(emit);
            Assert.AreEqual(56, Marshal.SizeOf(emit));
            string[] emitFields = { "pos", "velocity", "size", "energy", "color", "rotation", "angularVelocity" };
            int[] emitOffsets = { 0, 12, 24, 28, 32, 48, 52 };
            for (int i = 0; i < emitFields.Length; ++i)
                Assert.AreEqual(emitOffsets[i], (int)Marshal.OffsetOf(emit, emitFields[i]), emitFields[i]);
        }

        [Test]
        public void TheShortcutsFindTheEmitter()
        {
            Assert.IsNotNull(m_Emitter);
            Assert.AreEqual(m_Emitter, m_GameObject.transform.particleEmitter);
            GameObject bare = new GameObject("Bare");
            Assert.IsNull(bare.particleEmitter);
            Assert.IsNull(bare.transform.particleEmitter);
            Object.DestroyImmediate(bare);
        }

        [Test]
        public void ParticlesReadBackInDegreesAndColourBytesWithoutTheDeadOnes()
        {
            Particle first = MakeParticle(1, 2);
            first.rotation = 90;
            first.angularVelocity = 45;
            first.color = new Color(0.5f, 0.25f, 1.5f, -1);
            Particle dead = MakeParticle(2, 0);
            Particle third = MakeParticle(3, 4);
            third.startEnergy = 1; // below its energy: raised
            m_Emitter.particles = new Particle[] { first, dead, third };

            Particle[] read = m_Emitter.particles;
            Assert.AreEqual(2, read.Length);
            Assert.AreEqual(2, m_Emitter.particleCount);
            Assert.AreEqual(1, read[0].position.x);
            Assert.AreEqual(3, read[1].position.x);
            Assert.AreEqual(90, read[0].rotation, 1e-4);
            Assert.AreEqual(45, read[0].angularVelocity, 1e-4);
            Assert.AreEqual(128 / 255f, read[0].color.r);
            Assert.AreEqual(64 / 255f, read[0].color.g);
            Assert.AreEqual(1f, read[0].color.b);
            Assert.AreEqual(0f, read[0].color.a);
            Assert.AreEqual(0.5f, read[0].size);
            Assert.AreEqual(new Vector3(0, 1, 0), read[0].velocity);
            Assert.AreEqual(2, read[0].energy);
            Assert.AreEqual(2, read[0].startEnergy);
            Assert.AreEqual(4, read[1].startEnergy);

            // Written back after one more dies: one fewer, the order kept.
            read[0].energy = 0;
            m_Emitter.particles = read;
            Assert.AreEqual(1, m_Emitter.particleCount);
            Assert.AreEqual(3, m_Emitter.particles[0].position.x);
        }

        [Test]
        public void MoreThanTheLimitKeepsTheFirstOnesAndSaysSo()
        {
            Particle[] many = new Particle[16251];
            for (int i = 0; i < many.Length; ++i)
                many[i] = MakeParticle(i, 1);
            m_Emitter.particles = many;
            StringAssert.Contains("You are assigning more than 16250 particles", EngineLog.Take());
            Assert.AreEqual(16250, m_Emitter.particleCount);
            Assert.AreEqual(16249, m_Emitter.particles[16249].position.x);
        }

        [Test]
        public void NullAndClearRemoveEveryParticle()
        {
            m_Emitter.particles = new Particle[] { MakeParticle(1, 1), MakeParticle(2, 1) };
            m_Emitter.ClearParticles();
            Assert.AreEqual(0, m_Emitter.particles.Length);
            m_Emitter.particles = new Particle[] { MakeParticle(1, 1) };
            m_Emitter.particles = null;
            Assert.AreEqual(0, m_Emitter.particleCount);
        }

        [Test]
        public void EmitWithoutArgumentsTruncatesTheRandomRate()
        {
            m_Emitter.minEmission = 2.9f;
            m_Emitter.maxEmission = 2.9f;
            m_Emitter.Emit();
            Assert.AreEqual(2, m_Emitter.particleCount);
        }

        [Test]
        public void EmitOfNoneOrANegativeCountEmitsNothing()
        {
            m_Emitter.Emit(3);
            Assert.AreEqual(3, m_Emitter.particleCount);
            m_Emitter.Emit(0);
            m_Emitter.Emit(-1);
            m_Emitter.Emit(int.MinValue);
            Assert.AreEqual(3, m_Emitter.particleCount);
        }

        [Test]
        public void EmitWithValuesAddsThatParticle()
        {
            m_Emitter.Emit(new Vector3(1, 2, 3), new Vector3(4, 5, 6), 0.75f, 2.5f, new Color(0.5f, 1, 0, 1));
            m_Emitter.Emit(Vector3.Zero, Vector3.Zero, 1, 1, new Color(1, 1, 1, 1), 90, -180);
            Particle[] read = m_Emitter.particles;
            Assert.AreEqual(2, read.Length);
            Assert.AreEqual(new Vector3(1, 2, 3), read[0].position);
            Assert.AreEqual(new Vector3(4, 5, 6), read[0].velocity);
            Assert.AreEqual(0.75f, read[0].size);
            Assert.AreEqual(2.5f, read[0].energy);
            Assert.AreEqual(2.5f, read[0].startEnergy);
            Assert.AreEqual(128 / 255f, read[0].color.r);
            Assert.AreEqual(0, read[0].rotation);
            Assert.AreEqual(90, read[1].rotation, 1e-4);
            Assert.AreEqual(-180, read[1].angularVelocity, 1e-4);
        }

        // With the animator animating colour: an endless particle (infinite energy) lives for ever
        // at its birth colour, a NaN energy is refused with an error, and a written record whose
        // start energy is NaN takes its energy as start energy.
        [Test]
        public void EndlessEnergyLivesForEverAndNaNEnergiesAreNoLife()
        {
            ParticleAnimator animator = (ParticleAnimator)m_GameObject.GetComponent(typeof(ParticleAnimator));
            animator.colorAnimation = new[] { new Color(1, 0, 0, 1), new Color(0, 1, 0, 1), new Color(0, 0, 1, 1),
                                              new Color(1, 1, 0, 1), new Color(0, 1, 1, 1) };
            Assert.IsTrue(animator.doesAnimateColor);
            m_Emitter.Emit(Vector3.Zero, Vector3.Zero, 1, float.PositiveInfinity, new Color(1, 1, 1, 1));
            m_Emitter.Emit(Vector3.Zero, Vector3.Zero, 1, float.NaN, new Color(1, 1, 1, 1));
            StringAssert.Contains("ParticleEmitter.Emit: the energy is not a number", EngineLog.Take());
            Assert.AreEqual(1, m_Emitter.particleCount);
            for (int i = 0; i < 3; ++i)
                m_Emitter.Simulate(1000);
            Particle endless = m_Emitter.particles[0];
            Assert.AreEqual(1, m_Emitter.particleCount);
            Assert.IsTrue(float.IsPositiveInfinity(endless.energy));
            Assert.AreEqual(1, endless.color.r, 2 / 255f, "the birth colour");
            Assert.AreEqual(0, endless.color.g, 2 / 255f);

            Particle record = MakeParticle(1, 2);
            record.startEnergy = float.NaN;
            m_Emitter.particles = new[] { record };
            Assert.AreEqual(2, m_Emitter.particles[0].startEnergy);
            m_Emitter.Simulate(0.5f);
            Assert.AreEqual(1, m_Emitter.particleCount);
            Assert.AreEqual(1.5f, m_Emitter.particles[0].energy, 1e-5f);
        }

        [Test]
        public void SimulateAdvancesOnlyAnEnabledEmitter()
        {
            m_Emitter.emit = true;
            m_Emitter.minEmission = 10;
            m_Emitter.maxEmission = 10;
            m_Emitter.enabled = false;
            m_Emitter.Simulate(1);
            Assert.AreEqual(0, m_Emitter.particleCount);
            m_Emitter.enabled = true;
            m_Emitter.Simulate(1);
            Assert.Greater(m_Emitter.particleCount, 0);
        }

        [Test]
        public void EnergiesAndTheRandomSpinStoreNegativesAsZero()
        {
            m_Emitter.maxEnergy = -1;
            m_Emitter.minEnergy = -2;
            m_Emitter.rndAngularVelocity = -3;
            m_Emitter.minSize = -1;
            m_Emitter.angularVelocity = 45;
            Assert.AreEqual(0, m_Emitter.maxEnergy);
            Assert.AreEqual(0, m_Emitter.minEnergy);
            Assert.AreEqual(0, m_Emitter.rndAngularVelocity);
            Assert.AreEqual(-1, m_Emitter.minSize);
            Assert.AreEqual(45, m_Emitter.angularVelocity);
        }

        [Test]
        public void SettingsRoundTrip()
        {
            m_Emitter.worldVelocity = new Vector3(1, 2, 3);
            m_Emitter.localVelocity = new Vector3(4, 5, 6);
            m_Emitter.rndVelocity = new Vector3(7, 8, 9);
            m_Emitter.maxSize = 3;
            m_Emitter.emitterVelocityScale = 0.5f;
            m_Emitter.useWorldSpace = false;
            m_Emitter.rndRotation = true;
            Assert.AreEqual(new Vector3(1, 2, 3), m_Emitter.worldVelocity);
            Assert.AreEqual(new Vector3(4, 5, 6), m_Emitter.localVelocity);
            Assert.AreEqual(new Vector3(7, 8, 9), m_Emitter.rndVelocity);
            Assert.AreEqual(3, m_Emitter.maxSize);
            Assert.AreEqual(0.5f, m_Emitter.emitterVelocityScale);
            Assert.IsFalse(m_Emitter.useWorldSpace);
            Assert.IsTrue(m_Emitter.rndRotation);
            Assert.IsFalse(m_Emitter.emit);

            ParticleAnimator animator = (ParticleAnimator)m_GameObject.GetComponent(typeof(ParticleAnimator));
            animator.force = new Vector3(0, -9, 0);
            animator.rndForce = new Vector3(1, 1, 1);
            animator.worldRotationAxis = new Vector3(0, 1, 0);
            animator.localRotationAxis = new Vector3(1, 0, 0);
            animator.damping = 0.5f;
            animator.sizeGrow = 0.25f;
            animator.autodestruct = true;
            animator.doesAnimateColor = false;
            Assert.AreEqual(new Vector3(0, -9, 0), animator.force);
            Assert.AreEqual(new Vector3(1, 1, 1), animator.rndForce);
            Assert.AreEqual(new Vector3(0, 1, 0), animator.worldRotationAxis);
            Assert.AreEqual(new Vector3(1, 0, 0), animator.localRotationAxis);
            Assert.AreEqual(0.5f, animator.damping);
            Assert.AreEqual(0.25f, animator.sizeGrow);
            Assert.IsTrue(animator.autodestruct);
            Assert.IsFalse(animator.doesAnimateColor);
            animator.autodestruct = false;
        }

        [Test]
        public void TheColourAnimationTakesExactlyFiveColours()
        {
            ParticleAnimator animator = (ParticleAnimator)m_GameObject.GetComponent(typeof(ParticleAnimator));
            Color[] five = { new Color(1, 0, 0, 1), new Color(0.5f, 0, 0, 1), new Color(0, 1, 0, 1),
                             new Color(0, 0, 2, 1), new Color(0, 0, 0, 0) };
            animator.colorAnimation = five;
            Color[] read = animator.colorAnimation;
            Assert.AreEqual(5, read.Length);
            Assert.AreEqual(128 / 255f, read[1].r);
            Assert.AreEqual(1f, read[3].b);

            OrvikException wrong = Assert.Throws<OrvikException>(() => animator.colorAnimation = new Color[4]);
            Assert.AreEqual(" Array needs to contain exactly 5 Colors for colorAnimation.", wrong.Message);
            Assert.Throws<NullReferenceException>(() => animator.colorAnimation = null);
            Assert.AreEqual(128 / 255f, animator.colorAnimation[1].r);
        }

        [Test]
        public void TheRendererKeepsTilesButNoCurves()
        {
            ParticleRenderer renderer = (ParticleRenderer)m_GameObject.renderer;
            renderer.uvAnimationXTileAlias = 4;
            Assert.AreEqual(4, renderer.uvAnimationXTile);
            renderer.uvAnimationYTile = 2;
            renderer.uvAnimationCycles = 3;
            renderer.maxParticleSizeAlias = 0.5f;
            renderer.particleRenderMode = ParticleRenderMode.SortedBillboard;
            renderer.lengthScale = 3;
            renderer.velocityScale = 0.5f;
            renderer.cameraVelocityScale = 0.25f;
            Assert.AreEqual(4, renderer.uvAnimationXTileAlias);
            Assert.AreEqual(2, renderer.uvAnimationYTile);
            Assert.AreEqual(3, renderer.uvAnimationCycles);
            Assert.AreEqual(0.5f, renderer.maxParticleSize);
            Assert.AreEqual(ParticleRenderMode.SortedBillboard, renderer.particleRenderMode);
            Assert.AreEqual(3, renderer.lengthScale);
            Assert.AreEqual(0.5f, renderer.velocityScale);
            Assert.AreEqual(0.25f, renderer.cameraVelocityScale);

            Rect[] tiles = { new Rect(0, 0, 0.5f, 0.5f), new Rect(0.5f, 0.5f, 0.5f, 0.5f) };
            renderer.uvTiles = tiles;
            Assert.AreEqual(tiles, renderer.uvTiles);
            Assert.Throws<NullReferenceException>(() => renderer.uvTiles = null);
            Assert.AreEqual(2, renderer.uvTiles.Length);
            renderer.uvTiles = new Rect[0];
            Assert.AreEqual(0, renderer.uvTiles.Length);

            renderer.widthCurve = new AnimationCurve();
            renderer.heightCurve = new AnimationCurve();
            renderer.rotationCurve = new AnimationCurve();
            Assert.IsNull(renderer.widthCurve);
            Assert.IsNull(renderer.heightCurve);
            Assert.IsNull(renderer.rotationCurve);
        }

        [Test]
        public void ADestroyedEmitterRaises()
        {
            ParticleAnimator animator = (ParticleAnimator)m_GameObject.GetComponent(typeof(ParticleAnimator));
            Object.DestroyImmediate(m_GameObject);
            Assert.Throws<NullReferenceException>(() => { int unused = m_Emitter.particleCount; });
            Assert.Throws<NullReferenceException>(() => m_Emitter.Emit(1));
            Assert.Throws<NullReferenceException>(() => m_Emitter.particles = null);
            Assert.Throws<NullReferenceException>(() => { Color[] unused = animator.colorAnimation; });
        }
    }
}

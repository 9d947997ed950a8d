// Materials, shaders and property blocks as scripts see them.
using System;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;
using Object = OrvikEngine.Object;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class MaterialTests
    {
        [SetUp]
        public void ForgetEarlierLog()
        {
            EngineLog.Take();
        }

        [Test]
        public void SetPassRefusesAPassOutsideTheFirstSubShaderAndLogsWhy()
        {
            Material material = new Material(Shaders.TaggedInSecondSubShader);
            Assert.AreEqual("M", material.name);
            Assert.AreEqual(1, material.passCount);
            Assert.IsFalse(material.SetPass(1));
            StringAssert.Contains("Trying to access pass 1, but material 'M' subshader (0) has only 1 valid passes.",
                                  EngineLog.Take());
            Assert.IsFalse(material.SetPass(-1));
            StringAssert.Contains("Trying to access pass -1", EngineLog.Take());
            Object.DestroyImmediate(material);
        }

        [Test]
        public void GetTagSearchesLaterSubShadersOnlyWhenAsked()
        {
            Material material = new Material(Shaders.TaggedInSecondSubShader);
            Assert.AreEqual("none", material.GetTag("T", false, "none"));
            Assert.AreEqual("", material.GetTag("T", false));
            Assert.AreEqual("Second", material.GetTag("T", true, "none"));
            Assert.AreEqual("none", material.GetTag("Missing", true, "none"));
            Object.DestroyImmediate(material);
        }

        [Test]
        public void VectorsAndColoursOfOneNameAreOneProperty()
        {
            Material material = Shaders.NewColoured();
            material.SetVector("_Color", new Vector4(1, 0, 0, 1));
            Assert.AreEqual(new Color(1, 0, 0, 1), material.color);
            material.color = new Color(0.25f, 0.5f, 0.75f, 1);
            Assert.AreEqual(new Vector4(0.25f, 0.5f, 0.75f, 1), material.GetVector("_Color"));
            Assert.IsTrue(material.HasProperty("_Color"));
            material.SetFloat("_Amount", 3.5f);
            Assert.AreEqual(3.5f, material.GetFloat("_Amount"));
            Object.DestroyImmediate(material);
        }

        [Test]
        public void MatricesAndTexturePlacementReadBack()
        {
            Material material = new Material(Shaders.Textured);
            Matrix4x4 matrix = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.Identity, new Vector3(2, 2, 2));
            material.SetMatrix("_Placement", matrix);
            Assert.AreEqual(matrix, material.GetMatrix("_Placement"));

            Texture2D texture = new Texture2D(4, 4);
            material.mainTexture = texture;
            Assert.AreEqual(texture, material.mainTexture);
            material.mainTextureOffset = new Vector2(0.25f, 0.5f);
            material.mainTextureScale = new Vector2(2f, 3f);
            Assert.AreEqual(new Vector2(0.25f, 0.5f), material.mainTextureOffset);
            Assert.AreEqual(new Vector2(2f, 3f), material.mainTextureScale);
            material.SetTexture("_MainTex", null);
            Assert.IsNull(material.mainTexture);
            Object.DestroyImmediate(texture);
            Object.DestroyImmediate(material);
        }

        [Test]
        public void AScriptQueueSurvivesAShaderChange()
        {
            Material material = Shaders.NewColoured();
            material.renderQueue = 2000;
            Assert.AreEqual(2000, material.renderQueue);
            Material other = new Material(Shaders.TaggedInSecondSubShader);
            material.shader = other.shader;
            Assert.AreEqual(2000, material.renderQueue);
            Assert.AreEqual("M", material.shader.name);
            Object.DestroyImmediate(material);
            Object.DestroyImmediate(other);
        }

        [Test]
        public void PropertyIDsAgreeForShortLongAndNonAsciiNames()
        {
            string name255 = new string('p', 255);
            string name256 = new string('p', 256);
            string wide = "_Farbe\u00e9";
            int id255 = Shader.PropertyToID(name255);
            int id256 = Shader.PropertyToID(name256);
            Assert.AreEqual(id255, Shader.PropertyToID(new string('p', 255)));
            Assert.AreEqual(id256, Shader.PropertyToID(new string('p', 256)));
            Assert.AreNotEqual(id255, id256);
            Assert.AreEqual(Shader.PropertyToID(wide), Shader.PropertyToID("_Farbe\u00e9"));

            // The by-name calls use the same IDs: a value set by name reads back by name.
            Material material = Shaders.NewColoured();
            material.SetFloat(name256, 2f);
            material.SetFloat(wide, 4f);
            Assert.AreEqual(2f, material.GetFloat(new string('p', 256)));
            Assert.AreEqual(4f, material.GetFloat("_Farbe\u00e9"));
            Object.DestroyImmediate(material);
        }

        [Test]
        public void CreationFromNothingRaisesAndCopyingFromNullLogs()
        {
            int materials = Object.FindObjectsOfTypeIncludingAssets(typeof(Material)).Length;
            int shaders = Object.FindObjectsOfTypeIncludingAssets(typeof(Shader)).Length;
            Assert.Throws<NullReferenceException>(() => new Material((string)null));
            Assert.AreEqual(materials, Object.FindObjectsOfTypeIncludingAssets(typeof(Material)).Length);
            Assert.AreEqual(shaders, Object.FindObjectsOfTypeIncludingAssets(typeof(Shader)).Length);
            Assert.Throws<NullReferenceException>(() => new Material((Shader)null));
            Assert.Throws<NullReferenceException>(() => new Material((Material)null));

            Material material = Shaders.NewColoured();
            material.color = Color.Green;
            material.CopyPropertiesFromMaterial(null);
            StringAssert.Contains("Trying to copy properties from null material.", EngineLog.Take());
            Assert.AreEqual(Color.Green, material.color);

            Material copy = new Material(material);
            Assert.AreEqual(Color.Green, copy.color);
            Assert.AreEqual("Coloured", copy.shader.name);
            Object.DestroyImmediate(copy);
            Object.DestroyImmediate(material);
        }

        [Test]
        public void LerpClampsItsWeight()
        {
            Material start = Shaders.NewColoured();
            Material end = Shaders.NewColoured();
            Material target = Shaders.NewColoured();
            start.SetFloat("_Amount", 1f);
            end.SetFloat("_Amount", 3f);
            start.color = Color.Black;
            end.color = Color.White;
            target.Lerp(start, end, 0.5f);
            Assert.AreEqual(2f, target.GetFloat("_Amount"));
            target.Lerp(start, end, 1.5f);
            Assert.AreEqual(3f, target.GetFloat("_Amount"));
            Assert.AreEqual(Color.White, target.color);
            Assert.Throws<NullReferenceException>(() => target.Lerp(null, end, 0.5f));
            Object.DestroyImmediate(start);
            Object.DestroyImmediate(end);
            Object.DestroyImmediate(target);
        }

        [Test]
        public void ShadersAreFoundByNameAndGlobalTexturesMustExist()
        {
            Assert.IsNull(Shader.Find("No Such Shader"));
            Assert.Throws<NullReferenceException>(() => Shader.SetGlobalTexture("_Global", null));
            Shader.SetGlobalColor("_GlobalTint", Color.Red);
            Shader.SetGlobalFloat("_GlobalAmount", 1f);
            Shader.EnableKeyword("RENDERING_TEST_KEYWORD");
            Shader.DisableKeyword("RENDERING_TEST_KEYWORD");

            Material material = Shaders.NewColoured();
            Assert.IsTrue(material.shader.isSupported);
            int lod = material.shader.maximumLOD;
            material.shader.maximumLOD = 150;
            Assert.AreEqual(150, material.shader.maximumLOD);
            material.shader.maximumLOD = lod;
            Object.DestroyImmediate(material);
        }

        static void Release(MaterialPropertyBlock block)
        {
            typeof(MaterialPropertyBlock).GetMethod("DestroyBlock", BindingFlags.Instance | BindingFlags.NonPublic)
                .Invoke(block, null);
        }

        static Exception InnermostOf(Action action)
        {
            try
            {
                action();
            }
            catch (Exception e)
            {
                while (e.InnerException != null)
                    e = e.InnerException;
                return e;
            }
            return null;
        }

        [Test]
        public void AReleasedPropertyBlockRaisesInsteadOfTouchingFreedMemory()
        {
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            for (int i = 0; i < 20; ++i)
                block.AddFloat("_Amount", i); // the block is full after 16; the rest are dropped
            block.AddColor("_Color", Color.Red);
            block.AddMatrix("_Matrix", Matrix4x4.Identity);
            block.Clear();
            block.AddVector(Shader.PropertyToID("_Vector"), new Vector4(1, 1, 1, 1));

            Release(block);
            Release(block); // a second release does nothing
            Assert.IsInstanceOf<NullReferenceException>(InnermostOf(() => block.AddFloat("_Amount", 1f)));
            Assert.IsInstanceOf<NullReferenceException>(InnermostOf(() => block.Clear()));
            Assert.IsInstanceOf<NullReferenceException>(InnermostOf(() => block.AddColor("_Color", Color.Red)));
            GC.KeepAlive(block);
        }
    }
}

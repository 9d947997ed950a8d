// A GUI text on a level whose default resources hold no font: with no font there is no material to
// copy, so the material reads null and nothing is stored, each read saying why.
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;
using Object = OrvikEngine.Object;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class GUITextWithoutFontTests
    {
        [Test]
        public void WithoutAnyFontTheMaterialIsNullAndNothingIsStored()
        {
            EngineLog.Take();
            GameObject gameObject = new GameObject("Text");
            GUIText text = (GUIText)gameObject.AddComponent("GUIText");
            Assert.IsNull(text.font);
            Assert.IsNull(text.material);
            Assert.IsNull(text.material);
            StringAssert.Contains("Couldn't load default font!", EngineLog.Take());

            Object.DestroyImmediate(gameObject);
        }
    }
}

// Tests of the resource calls' argument rules; loading itself runs in the player tests over a
// container written by the data build.
using System;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class ResourcesTests
    {
        [Test]
        public void ANullTypeRaisesTheNullReferenceExceptionFirst()
        {
            Assert.Throws<NullReferenceException>(() => Resources.Load("anything", null));
            Assert.Throws<NullReferenceException>(() => Resources.LoadAll("", null));
        }

        [Test]
        public void AssetPathsAreTheEditorsAndNothingIsFoundWithoutAContainer()
        {
            Assert.IsNull(Resources.LoadAssetAtPath("Assets/thing.txt", typeof(TextAsset)));
            Assert.IsNull(Resources.Load("folder/thing"));
        }
    }
}

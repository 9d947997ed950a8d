// Tests of the attribute queries the engine makes when scripts are added to or removed from game
// objects.
using System;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class AttributeHelperEngineTests
    {
        class Plain : MonoBehaviour { }
        class PlainDerived : Plain { }

        [RequiredComponentsAttribute(typeof(Rigidbody))]
        class NeedsOne : MonoBehaviour { }
        [RequiredComponentsAttribute(typeof(Rigidbody), typeof(Collider))]
        class NeedsTwo : MonoBehaviour { }
        [RequiredComponentsAttribute(typeof(Rigidbody), typeof(Collider), typeof(Camera))]
        class NeedsThree : MonoBehaviour { }
        // The walk meets its first attribute on the direct subclass: still the three entries.
        class InheritsOne : NeedsOne { }

        [RequiredComponentsAttribute(typeof(Rigidbody))]
        [RequiredComponentsAttribute(typeof(Camera), typeof(Collider))]
        class NeedsTwice : MonoBehaviour { }

        [RequiredComponentsAttribute(typeof(Camera))]
        class DerivedNeeds : NeedsTwo { }
        [RequiredComponentsAttribute(typeof(Collider))]
        class IndirectNeeds : Plain { }

        [EditorScriptAttribute]
        class EditorOnly : MonoBehaviour { }
        class EditorOnlyDerived : EditorOnly { }

        [Test]
        public void SingleAttributeOfDirectSubclassGivesThreeEntriesWithNulls()
        {
            Assert.AreEqual(new Type[] { typeof(Rigidbody), null, null },
                            AttributeHelperEngine.GetRequiredComponents(typeof(NeedsOne)));
            Assert.AreEqual(new Type[] { typeof(Rigidbody), typeof(Collider), null },
                            AttributeHelperEngine.GetRequiredComponents(typeof(NeedsTwo)));
            Assert.AreEqual(new Type[] { typeof(Rigidbody), typeof(Collider), typeof(Camera) },
                            AttributeHelperEngine.GetRequiredComponents(typeof(NeedsThree)));
            Assert.AreEqual(new Type[] { typeof(Rigidbody), null, null },
                            AttributeHelperEngine.GetRequiredComponents(typeof(InheritsOne)));
        }

        [Test]
        public void SeveralAttributesGiveOnlyTheTypesMostDerivedFirst()
        {
            Type[] twice = AttributeHelperEngine.GetRequiredComponents(typeof(NeedsTwice));
            CollectionAssert.AreEquivalent(new Type[] { typeof(Rigidbody), typeof(Camera), typeof(Collider) }, twice);

            Assert.AreEqual(new Type[] { typeof(Camera), typeof(Rigidbody), typeof(Collider) },
                            AttributeHelperEngine.GetRequiredComponents(typeof(DerivedNeeds)));
            // Not a direct MonoBehaviour subclass: no null padding.
            Assert.AreEqual(new Type[] { typeof(Collider) },
                            AttributeHelperEngine.GetRequiredComponents(typeof(IndirectNeeds)));
        }

        [Test]
        public void NoAttributeGivesNull()
        {
            Assert.IsNull(AttributeHelperEngine.GetRequiredComponents(typeof(Plain)));
            Assert.IsNull(AttributeHelperEngine.GetRequiredComponents(typeof(PlainDerived)));
            Assert.IsNull(AttributeHelperEngine.GetRequiredComponents(typeof(MonoBehaviour)));
            Assert.IsNull(AttributeHelperEngine.GetRequiredComponents(null));
        }

        [Test]
        public void EditorScriptMarkCountsOnTheClassOrABase()
        {
            Assert.IsTrue(AttributeHelperEngine.CheckIsEditorScript(typeof(EditorOnly)));
            Assert.IsTrue(AttributeHelperEngine.CheckIsEditorScript(typeof(EditorOnlyDerived)));
            Assert.IsFalse(AttributeHelperEngine.CheckIsEditorScript(typeof(Plain)));
            Assert.IsFalse(AttributeHelperEngine.CheckIsEditorScript(null));
        }
    }
}

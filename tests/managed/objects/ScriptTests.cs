// Scripts as scripts find, add and create them, over the level of objects/content: the three ways
// of adding a component go through one engine add, every script asset exists once however it is
// reached, and the print shortcut logs as the debug class does.
using System;
using System.Collections.Generic;
using Game;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace OrvikObjectTests
{
    using OrvikTestSupport;

    [TestFixture]
    public class AddComponentFormTests : LevelFixture
    {
        // AddComponent<T>(), AddComponent(typeof(T)) and AddComponent("T"), in that order.
        static List<KeyValuePair<string, Func<GameObject, Component>>> Forms<T>() where T : Component
        {
            return new List<KeyValuePair<string, Func<GameObject, Component>>>
            {
                Form("AddComponent<T>", target => target.AddComponent<T>()),
                Form("AddComponent(Type)", target => target.AddComponent(typeof(T))),
                Form("AddComponent(string)", target => target.AddComponent(typeof(T).Name)),
            };
        }

        static KeyValuePair<string, Func<GameObject, Component>> Form(string name, Func<GameObject, Component> add)
        {
            return new KeyValuePair<string, Func<GameObject, Component>>(name, add);
        }

        static int Count(Dictionary<string, int> counts, string name)
        {
            int count;
            counts.TryGetValue(name, out count);
            return count;
        }

        static string ComponentNames(GameObject target)
        {
            List<string> names = new List<string>();
            foreach (Component component in target.GetComponents(typeof(Component)))
                names.Add(component.GetType().Name);
            return string.Join(",", names.ToArray());
        }

        [Test]
        public void AScriptsRequirementComesFirstAndEachAddValidatesOnce()
        {
            foreach (var form in Forms<Needy>())
            {
                GameObject target = Make("Target");
                int needyValidations = Count(Validated.Validations, "Needy");
                int helperValidations = Count(Validated.Validations, "Helper");
                int needyAwakenings = Count(Validated.Awakenings, "Needy");
                Component added = form.Value(target);
                Assert.IsTrue(added is Needy, form.Key);
                Assert.AreEqual("Transform,Helper,Needy", ComponentNames(target), form.Key);
                Assert.AreEqual(needyValidations + 1, Count(Validated.Validations, "Needy"), form.Key);
                Assert.AreEqual(helperValidations + 1, Count(Validated.Validations, "Helper"), form.Key);
                Assert.AreEqual(needyAwakenings + 1, Count(Validated.Awakenings, "Needy"), form.Key);
                Assert.AreEqual("", EngineLog.Take(), form.Key);
            }
        }

        struct Refusal
        {
            public List<KeyValuePair<string, Func<GameObject, Component>>> Forms;
            public string[] Texts; // per form, in the order of Forms
        }

        static Refusal Refused<T>(string byType, string byName) where T : Component
        {
            return new Refusal { Forms = Forms<T>(), Texts = new[] { byType, byType, byName } };
        }

        [Test]
        public void RefusedAddsLogTheAddsTextAsEngineInformationAndAttachNothing()
        {
            const string abstractText = "Can't add script behaviour AbstractShape. The script class can't be abstract!";
            const string looseText = "Can't add script behaviour LooseBehaviour. The script needs to derive from MonoBehaviour!";
            const string transformText = "Can't add component 'Transform' to Target because such a component is already added to the game object!";
            var cases = new Dictionary<string, Refusal>
            {
                { "abstract script", Refused<AbstractShape>(abstractText, abstractText) },
                // The data build made no script asset for the class (it is no behaviour); adding it
                // by type makes one, which adding by name then finds.
                { "behaviour that is no script behaviour", Refused<LooseBehaviour>(looseText, looseText) },
                { "second transform", Refused<Transform>(transformText, transformText) },
            };
            foreach (var entry in cases)
            {
                int i = 0;
                foreach (var form in entry.Value.Forms)
                {
                    string what = entry.Key + ", " + form.Key;
                    string text = entry.Value.Texts[i++];
                    GameObject target = Make("Target");
                    int logged = EngineLog.CountInRun(text, (int)LogType.Log);
                    Assert.IsNull(form.Value(target), what);
                    Assert.AreEqual(logged + 1, EngineLog.CountInRun(text, (int)LogType.Log), what);
                    Assert.AreEqual(text + "\n", EngineLog.Take(), what);
                    Assert.AreEqual("Transform", ComponentNames(target), what);
                }
            }

            // A scriptable object's class by type and by name.
            const string settingsText = "Can't add script behaviour GameSettings. The script needs to derive from MonoBehaviour!";
            GameObject settingsTarget = Make("Target");
            Assert.IsNull(settingsTarget.AddComponent(typeof(GameSettings)));
            Assert.IsNull(settingsTarget.AddComponent("GameSettings"));
            Assert.AreEqual(settingsText + "\n" + settingsText + "\n", EngineLog.Take());
            Assert.AreEqual("Transform", ComponentNames(settingsTarget));
        }
    }

    [TestFixture]
    public class ScriptAssetTests : LevelFixture
    {
        const string kSignatureError = "Script error: Update() can not take parameters.";

        // The text assets by name; each script asset must be there once.
        static Dictionary<string, int> TextAssetIDs(string when)
        {
            var ids = new Dictionary<string, int>();
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(TextAsset)))
            {
                Assert.IsFalse(ids.ContainsKey(found.name), when + ": " + found.name + " twice");
                ids[found.name] = found.GetInstanceID();
            }
            return ids;
        }

        static string Describe(Dictionary<string, int> ids)
        {
            List<string> entries = new List<string>();
            foreach (var entry in ids)
                entries.Add(entry.Key + "=" + entry.Value);
            entries.Sort(string.CompareOrdinal);
            return string.Join(",", entries.ToArray());
        }

        [Test]
        public void EveryLookupFindsTheOneScriptAssetTheLevelUses()
        {
            Dictionary<string, int> atStart = TextAssetIDs("at the start");
            foreach (string name in new[] { "Marker", "GameSettings", "BadSignature", "SpareSettings", "Needy" })
                Assert.IsTrue(atStart.ContainsKey(name), name);

            GameObject target = Make("Target");
            var lookups = new Dictionary<string, Action>
            {
                { "CreateInstance<T>", () => Keep(ScriptableObject.CreateInstance<GameSettings>()) },
                { "CreateInstance(Type)", () => Keep(ScriptableObject.CreateInstance(typeof(GameSettings))) },
                { "CreateInstance(string)", () => Keep(ScriptableObject.CreateInstance("GameSettings")) },
                { "new", () => Keep(new GameSettings()) },
                { "AddComponent(Type)", () => target.AddComponent(typeof(Marker)) },
                { "AddComponent(string)", () => target.AddComponent("BadSignature") },
                { "GetComponent(string)", () => Assert.IsNotNull(LevelRoot.GetComponent("Marker")) },
                { "GetComponent(Type)", () => Assert.IsNotNull(LevelRoot.GetComponent(typeof(Marker))) },
            };
            foreach (var lookup in lookups)
            {
                lookup.Value();
                // The same objects: a lookup loads no second copy of a script.
                Assert.AreEqual(Describe(atStart), Describe(TextAssetIDs("after " + lookup.Key)), lookup.Key);
            }
            // The behaviours added by type and by name run the level's scripts.
            Assert.AreEqual(1, target.GetComponents<Marker>().Length);
            Assert.AreEqual(1, target.GetComponents<BadSignature>().Length);
            Assert.AreEqual(1, EngineLog.CountInRun(kSignatureError, -1));
        }

        [Test]
        public void TextAssetsOfDerivedNativeClassesCastToTextAsset()
        {
            // The script assets and shaders derive from text assets natively; their wrappers must too.
            Object[] found = Resources.FindObjectsOfTypeAll(typeof(TextAsset));
            Assert.IsTrue(found.Length > 0);
            foreach (Object each in found)
            {
                Assert.IsInstanceOf(typeof(TextAsset), each, each.name + " is a " + each.GetType().Name);
                Assert.IsNotNull(((TextAsset)each).text, each.name);
            }
        }

        [Test]
        public void AScriptableObjectClassNoLevelObjectUsesCanBeCreated()
        {
            SpareSettings spare = Keep(ScriptableObject.CreateInstance<SpareSettings>());
            Assert.IsTrue(spare);
            Assert.AreEqual(7, spare.value);
            Assert.IsTrue(Keep(ScriptableObject.CreateInstance("SpareSettings")) is SpareSettings);
            Assert.AreEqual("", EngineLog.Take());
        }
    }

    [TestFixture]
    public class PrintTests : LevelFixture
    {
        [Test]
        public void PrintLogsAsReportMessageDoesNullIncluded()
        {
            int printed = EngineLog.CountInRun("printed by a script", (int)LogType.Log);
            MonoBehaviour.Print("printed by a script");
            Debug.ReportMessage("printed by a script");
            Assert.AreEqual(printed + 2, EngineLog.CountInRun("printed by a script", (int)LogType.Log));
            Assert.AreEqual("printed by a script\nprinted by a script\n", EngineLog.Take());

            MonoBehaviour.Print(null);
            Debug.ReportMessage(null);
            Assert.AreEqual("Null\nNull\n", EngineLog.Take());
        }
    }
}

// Objects, game objects, components and transforms as scripts see them, over the level of
// objects/content (run with orvik-managed-tests --data): Level Root (active, tag Player) >
// Level Child (inactive) > Level Grandchild (active), each with a Game.Marker; a marker without a
// game object; a game object whose tag number has no name; a text asset and a scriptable-object
// asset in the shared assets. Objects made by a test are destroyed by its tear-down.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using Game;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace OrvikTestSupport
{
    // The engine's log entries since the last call, one a line (provided by the test runner).
    public static class EngineLog
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string Take();

        // Entries of the whole run, from the engine's start, that contain the text and are of
        // that kind (any kind when negative).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int CountInRun(string part, int type);
    }
}

namespace OrvikObjectTests
{
    using OrvikTestSupport;

    public abstract class LevelFixture
    {
        readonly List<Object> made = new List<Object>();

        protected GameObject Make(string name)
        {
            GameObject gameObject = new GameObject(name);
            made.Add(gameObject);
            return gameObject;
        }

        protected T Keep<T>(T made) where T : Object
        {
            this.made.Add(made);
            return made;
        }

        [SetUp]
        public void ForgetEarlierLog()
        {
            EngineLog.Take();
        }

        [TearDown]
        public void DestroyMade()
        {
            foreach (Object made in this.made)
                Object.DestroyImmediate(made);
            this.made.Clear();
        }

        protected static GameObject LevelRoot
        {
            get { return GameObject.Find("Level Root"); }
        }

        protected static GameObject LevelChild
        {
            get { return LevelRoot.transform.GetChild(0).gameObject; }
        }

        protected static string Names(IEnumerable objects)
        {
            List<string> names = new List<string>();
            foreach (Object found in objects)
                names.Add(found.name);
            return string.Join(",", names.ToArray());
        }

        protected static void AssertAscendingIDs(Object[] found)
        {
            for (int i = 1; i < found.Length; ++i)
                Assert.Less(found[i - 1].GetInstanceID(), found[i].GetInstanceID(), "at " + i);
        }

        protected static void AssertClose(Vector3 expected, Vector3 actual)
        {
            Assert.Less(Vector3.Magnitude(expected - actual), 1e-4f, "expected " + expected + ", was " + actual);
        }

        protected static void AssertSameRotation(Quaternion expected, Quaternion actual, string what = "")
        {
            Assert.Greater(Mathf.Abs(Quaternion.Dot(expected, actual)), 0.99999f,
                           what + " expected " + expected + ", was " + actual);
        }
    }

    [TestFixture]
    public class FindObjectsOfTypeTests : LevelFixture
    {
        [Test]
        public void SceneObjectsComeByAscendingIDRunTimeObjectsFirstWithoutInactiveOnes()
        {
            Marker made = Make("Run-time Marker").AddComponent<Marker>();
            Object[] found = Object.FindObjectsOfType(typeof(Marker));
            Assert.AreEqual("Run-time Marker,Level Root,Level Grandchild", Names(found));
            Assert.Less(made.GetInstanceID(), 0);
            AssertAscendingIDs(found);
            Assert.AreEqual(typeof(Marker), found.GetType().GetElementType());

            Object[] gameObjects = Object.FindSceneObjectsOfType(typeof(GameObject));
            AssertAscendingIDs(gameObjects);
            StringAssert.Contains("Level Root", Names(gameObjects));
            StringAssert.DoesNotContain("Level Child", Names(gameObjects));
            Assert.AreEqual(made.gameObject, Object.FindObjectOfType(typeof(GameObject)));
        }

        [Test]
        public void AssetsOnlyWithAssetsIncludedAndHiddenObjectsOnlyWithAll()
        {
            // Text assets of the data files, script assets among them, are no scene objects.
            StringAssert.DoesNotContain("notes", Names(Object.FindObjectsOfType(typeof(TextAsset))));
            StringAssert.DoesNotContain("Marker", Names(Object.FindObjectsOfType(typeof(TextAsset))));
            StringAssert.Contains("notes", Names(Object.FindObjectsOfTypeIncludingAssets(typeof(TextAsset))));
            Assert.AreEqual("", Names(Object.FindObjectsOfType(typeof(GameSettings))));
            Assert.AreEqual("settings", Names(Object.FindObjectsOfTypeIncludingAssets(typeof(GameSettings))));

            GameObject hidden = Make("Hidden");
            hidden.hideFlags = HideFlags.DontSave;
            StringAssert.DoesNotContain("Hidden", Names(Object.FindObjectsOfType(typeof(GameObject))));
            StringAssert.DoesNotContain("Hidden", Names(Object.FindObjectsOfTypeIncludingAssets(typeof(GameObject))));
            Object[] all = Object.FindObjectsOfTypeAll(typeof(GameObject));
            StringAssert.Contains("Hidden", Names(all));
            StringAssert.Contains("Level Child", Names(all));
            AssertAscendingIDs(all);
        }

        [Test]
        public void ATypeNotDerivedFromObjectLogsAndGivesNull()
        {
            Assert.IsNull(Object.FindObjectsOfType(typeof(string)));
            StringAssert.Contains(
                "FindAllObjectsOfType: The type has to be derived from OrvikEngine.Object. Type is String.\n",
                EngineLog.Take());
            Assert.IsNull(Object.FindObjectOfType(typeof(string)));
        }

        [Test]
        public void AScriptableObjectMadeAtRunTimeIsASceneObject()
        {
            GameSettings settings = Keep(ScriptableObject.CreateInstance<GameSettings>());
            Object[] found = Object.FindObjectsOfType(typeof(GameSettings));
            Assert.AreEqual(1, found.Length);
            Assert.AreSame(settings, found[0]);
        }
    }

    [TestFixture]
    public class ErrorTests : LevelFixture
    {
        static void AssertThrowsOrvik(string message, TestDelegate action)
        {
            OrvikException thrown = Assert.Throws<OrvikException>(action);
            Assert.AreEqual(message, thrown.Message);
        }

        [Test]
        public void EngineErrorsRaiseTheirTexts()
        {
            GameObject parent = Make("Parent");
            Make("First").transform.parent = parent.transform;
            Make("Second").transform.parent = parent.transform;
            Transform t = parent.transform;
            Component detached = null;
            foreach (Object found in Object.FindObjectsOfTypeIncludingAssets(typeof(Marker)))
                if (found.name == "Detached Marker")
                    detached = (Component)found;
            Assert.IsNotNull(detached);
            GameObject nameless = GameObject.Find("Nameless Tag");

            var cases = new Dictionary<string, KeyValuePair<string, TestDelegate>>
            {
                { "GetChild(-1)", Pair("Transform child out of bounds", () => t.GetChild(-1)) },
                { "GetChild(childCount)", Pair("Transform child out of bounds", () => t.GetChild(t.childCount)) },
                { "Current before MoveNext",
                  Pair("Transform child out of bounds", () => { object c = t.GetEnumerator().Current; }) },
                { "CompareTag", Pair("Tag: Nope is not defined!", () => parent.CompareTag("Nope")) },
                { "Component.CompareTag", Pair("Tag: Nope is not defined!", () => t.CompareTag("Nope")) },
                { "set_tag", Pair("Tag: Nope is not defined!", () => parent.tag = "Nope") },
                { "FindGameObjectsWithTag", Pair("Tag: Nope is not defined!", () => GameObject.FindGameObjectsWithTag("Nope")) },
                { "nameless tag", Pair("GameObject has undefined tag!", () => { string s = nameless.tag; }) },
                { "detached tag",
                  Pair("The component is not attached to any game object!", () => { string s = detached.tag; }) },
                { "detached transform",
                  Pair("The component is not attached to any game object!", () => { object o = detached.transform; }) },
                { "detached SendMessage",
                  Pair("The component is not attached to any game object!", () => detached.SendMessage("Ping")) },
                { "detached SendMessage full",
                  Pair("The component is not attached to any game object!",
                       () => detached.SendMessage("Ping", null, SendMessageOptions.DontRequireReceiver)) },
                { "detached SendMessageUpwards",
                  Pair("The component is not attached to any game object!", () => detached.SendMessageUpwards("Ping", 1)) },
                { "detached BroadcastMessage",
                  Pair("The component is not attached to any game object!",
                       () => detached.BroadcastMessage("Ping", SendMessageOptions.DontRequireReceiver)) },
            };
            foreach (var entry in cases)
            {
                OrvikException thrown = null;
                try { entry.Value.Value(); }
                catch (OrvikException e) { thrown = e; }
                Assert.IsNotNull(thrown, entry.Key);
                Assert.AreEqual(entry.Value.Key, thrown.Message, entry.Key);
            }
            Assert.AreSame(t.GetChild(1), t.GetChild(t.childCount - 1));
            Assert.AreEqual("Second", t.GetChild(1).name);
            Assert.IsNull(detached.gameObject);
            Assert.IsFalse(detached.active);
            Assert.AreEqual("Detached Marker (Game.Marker)", detached.ToString());
        }

        static KeyValuePair<string, TestDelegate> Pair(string message, TestDelegate action)
        {
            return new KeyValuePair<string, TestDelegate>(message, action);
        }

        [Test]
        public void ADeadReceiverRaisesNullReference()
        {
            GameObject gone = new GameObject("Gone");
            Transform goneTransform = gone.transform;
            Object.DestroyImmediate(gone);
            string message = Assert.Throws<NullReferenceException>(() => { string n = gone.name; }).Message;
            Assert.Throws<NullReferenceException>(() => gone.CompareTag("Player"));
            // The pose members try an unchecked call first; a dead one still raises the same.
            TestDelegate[] poseCalls = {
                () => { Vector3 p = goneTransform.position; },
                () => goneTransform.position = Vector3.One,
                () => { Quaternion r = goneTransform.rotation; },
                () => goneTransform.rotation = Quaternion.Identity,
                () => goneTransform.Rotate(0f, 15f, 0f),
            };
            for (int i = 0; i < poseCalls.Length; i++)
                Assert.AreEqual(message, Assert.Throws<NullReferenceException>(poseCalls[i]).Message, "pose call " + i);
        }

        [Test]
        public void ScriptableObjectsByNameAndByNew()
        {
            Assert.IsNull(ScriptableObject.CreateInstance("Nope"));
            StringAssert.Contains("Instance of Nope couldn't be created because there is no script with that name.",
                                  EngineLog.Take());
            Assert.IsNull(ScriptableObject.CreateInstance("Marker"));
            StringAssert.Contains(
                "Instance of Marker couldn't be created. The the script class needs to derive from ScriptableObject.",
                EngineLog.Take());

            int awakened = GameSettings.Awakened;
            GameSettings byName = Keep((GameSettings)ScriptableObject.CreateInstance("GameSettings"));
            Assert.IsTrue(byName);
            Assert.AreEqual(awakened + 1, GameSettings.Awakened);

            GameSettings byNew = Keep(new GameSettings());
            StringAssert.Contains("Game.GameSettings must be instantiated using the ScriptableObject.CreateInstance "
                                  + "method instead of new GameSettings.", EngineLog.Take());
            Assert.IsTrue(byNew);
            Assert.AreNotEqual(0, byNew.GetInstanceID());
            Assert.AreEqual(awakened + 2, GameSettings.Awakened);
            byNew.SetDirty();
        }

        [Test]
        public void AddingAnUnknownClassLogsAndGivesNull()
        {
            GameObject target = Make("Target");
            Assert.IsNull(target.AddComponent("Nope"));
            StringAssert.Contains("Can't add component because class 'Nope' doesn't exist!", EngineLog.Take());
        }
    }

    [TestFixture]
    public class IdentityTests : LevelFixture
    {
        [Test]
        public void ToStringEqualityAndTruthBeforeAndAfterDestruction()
        {
            GameObject cube = new GameObject("Cube");
            Mover mover = cube.AddComponent<Mover>();
            Assert.AreEqual("Cube (OrvikEngine.GameObject)", cube.ToString());
            Assert.AreEqual("Cube (OrvikEngine.Transform)", cube.transform.ToString());
            Assert.AreEqual("Cube (Game.Mover)", mover.ToString());
            Assert.AreSame(mover, cube.GetComponent<Mover>());
            Assert.AreSame(cube, mover.gameObject);
            Assert.IsTrue(cube == mover.gameObject && cube.Equals(mover.gameObject) && cube);
            Assert.IsFalse(cube.Equals("x"));
            int id = cube.GetInstanceID();

            Object.DestroyImmediate(cube);
            Assert.AreEqual("null", cube.ToString());
            Assert.IsTrue(cube == null);
            Assert.IsFalse(cube);
            Assert.IsTrue(mover == null);
            Assert.AreEqual(id, cube.GetInstanceID());
            Assert.AreEqual(id, cube.GetHashCode());
            Assert.IsTrue(cube.Equals("x"));
        }

        [Test]
        public void ComponentQueriesByTypeAndName()
        {
            GameObject target = Make("Target");
            Mover first = target.AddComponent<Mover>();
            Mover second = (Mover)target.AddComponent(typeof(Mover));
            Assert.AreSame(target.transform, target.GetComponent(typeof(Transform)));
            Assert.AreSame(target.transform, target.GetComponent("Transform"));
            Assert.AreSame(first, target.GetComponent("Mover"));
            Assert.AreSame(first, second.GetComponent<MonoBehaviour>());
            Assert.IsNull(target.GetComponent<Marker>());

            Component[] components = target.GetComponents(typeof(Component));
            Assert.AreEqual(typeof(Component), components.GetType().GetElementType());
            Assert.AreEqual(3, components.Length);
            Mover[] movers = target.transform.GetComponents<Mover>();
            Assert.AreEqual(new[] { first, second }, movers);
            Assert.AreEqual(0, target.GetComponents<Marker>().Length);

            Assert.AreSame(LevelRoot, GameObject.FindWithTag("Player"));
            Assert.AreEqual(new[] { LevelRoot }, GameObject.FindGameObjectsWithTag("Player"));
            Assert.AreEqual(0, GameObject.FindGameObjectsWithTag("Finish").Length);
            Assert.IsTrue(LevelRoot.CompareTag("Player"));
            Assert.AreEqual("Untagged", target.tag);
        }

        [Test]
        public void FindByNameAndPath()
        {
            Assert.AreEqual("Level Root", GameObject.Find("/Level Root").name);
            Assert.IsNull(GameObject.Find("Level Child"));
            Assert.AreEqual("Level Grandchild", GameObject.Find("Level Grandchild").name);
            Assert.IsNull(GameObject.Find("/Level Grandchild"));
            Assert.AreSame(LevelChild.transform, LevelRoot.transform.Find("Level Child"));
            Assert.AreSame(LevelRoot.transform.FindChild("Level Child/Level Grandchild"),
                           GameObject.Find("Level Grandchild").transform);
        }

        [Test]
        public void InstantiateClonesAndRejectsNull()
        {
            GameObject source = Make("Source");
            source.AddComponent<Mover>();
            GameObject clone = Keep((GameObject)Object.Instantiate(source, new Vector3(1f, 2f, 3f), Quaternion.Identity));
            Assert.AreEqual("Source(Clone)", clone.name);
            AssertClose(new Vector3(1f, 2f, 3f), clone.transform.position);
            Assert.IsNotNull(clone.GetComponent<Mover>());
            Assert.Throws<ArgumentException>(() => Object.Instantiate(null));
        }
    }

    [TestFixture]
    public class TransformTests : LevelFixture
    {
        [Test]
        public void TranslateTakesZeroAsWorldAndAnythingElseAsSelf()
        {
            var cases = new KeyValuePair<int, Vector3>[]
            {
                new KeyValuePair<int, Vector3>(-1, new Vector3(1f, 0f, 0f)), // the one-argument form
                new KeyValuePair<int, Vector3>((int)Space.World, new Vector3(0f, 0f, 1f)),
                new KeyValuePair<int, Vector3>((int)Space.Self, new Vector3(1f, 0f, 0f)),
                new KeyValuePair<int, Vector3>(2, new Vector3(1f, 0f, 0f)),
            };
            foreach (var entry in cases)
            {
                Transform t = Make("Mover").transform;
                t.rotation = Quaternion.Euler(0f, 90f, 0f);
                if (entry.Key < 0)
                    t.Translate(new Vector3(0f, 0f, 1f));
                else
                    t.Translate(new Vector3(0f, 0f, 1f), (Space)entry.Key);
                AssertClose(entry.Value, t.position);
            }
        }

        [Test]
        public void TranslateRelativeToADestroyedTransformMovesAlongWorldAxes()
        {
            Transform t = Make("Mover").transform;
            Transform turned = new GameObject("Turned").transform;
            turned.rotation = Quaternion.Euler(0f, 90f, 0f);
            t.Translate(new Vector3(0f, 0f, 1f), turned);
            AssertClose(new Vector3(1f, 0f, 0f), t.position);
            Object.DestroyImmediate(turned.gameObject);
            t.Translate(new Vector3(0f, 0f, 1f), turned);
            AssertClose(new Vector3(1f, 0f, 1f), t.position);
        }

        [Test]
        public void RotateTakesOneAsSelfAndAnythingElseAsWorld()
        {
            Quaternion parentRotation = Quaternion.Euler(90f, 0f, 0f);
            Quaternion q = Quaternion.Euler(0f, 90f, 0f);
            // The vector and the float overloads take the same paths.
            foreach (bool floats in new[] { false, true })
            foreach (int space in new[] { (int)Space.World, 2, (int)Space.Self })
            {
                Transform parent = Make("Parent").transform;
                parent.rotation = parentRotation;
                Transform child = Make("Child").transform;
                child.parent = parent;
                child.localRotation = Quaternion.Identity;
                if (floats)
                    child.Rotate(0f, 90f, 0f, (Space)space);
                else
                    child.Rotate(new Vector3(0f, 90f, 0f), (Space)space);
                Quaternion expected = space == (int)Space.Self ? parentRotation * q : q * parentRotation;
                AssertSameRotation(expected, child.rotation, (floats ? "floats, space " : "vector, space ") + space);
            }

            Transform t = Make("Axis").transform;
            t.rotation = Quaternion.Euler(0f, 0f, 90f);
            t.Rotate(new Vector3(0f, 1f, 0f), 90f); // about its own up, which is world -x
            AssertSameRotation(Quaternion.AngleAxis(90f, new Vector3(-1f, 0f, 0f)) * Quaternion.Euler(0f, 0f, 90f),
                               t.rotation);
        }

        [Test]
        public void RotateAroundAPointMovesToTheOppositeSide()
        {
            Transform t = Make("Orbiter").transform;
            t.position = new Vector3(2f, 0f, 0f);
            t.RotateAround(new Vector3(1f, 0f, 0f), new Vector3(0f, 1f, 0f), 180f);
            AssertClose(new Vector3(0f, 0f, 0f), t.position);
            AssertSameRotation(Quaternion.Euler(0f, 180f, 0f), t.rotation);
        }

        [Test]
        public void LookAtAlongUpAndAtItsOwnPosition()
        {
            Transform t = Make("Looker").transform;
            t.LookAt(new Vector3(0f, 5f, 0f));
            AssertClose(new Vector3(0f, 1f, 0f), t.forward);

            Quaternion before = Quaternion.Euler(10f, 20f, 30f);
            t.rotation = before;
            t.LookAt(t.position);
            AssertSameRotation(before, t.rotation);

            t.LookAt(new Vector3(3f, 0f, 0f));
            AssertSameRotation(Quaternion.LookRotation(new Vector3(1f, 0f, 0f)), t.rotation);
        }

        [Test]
        public void ParentingKeepsTheWorldPoseAndADestroyedParentDetaches()
        {
            Transform parent = Make("Parent").transform;
            parent.position = new Vector3(0f, 10f, 0f);
            Transform child = Make("Child").transform;
            child.position = new Vector3(1f, 0f, 0f);
            child.parent = parent;
            AssertClose(new Vector3(1f, -10f, 0f), child.localPosition);
            Assert.AreSame(parent, child.root);
            Assert.IsTrue(child.IsChildOf(parent));

            parent.parent = child; // a cycle: refused silently
            Assert.IsNull(parent.parent);

            Transform gone = new GameObject("Gone").transform;
            Object.DestroyImmediate(gone.gameObject);
            child.parent = gone;
            Assert.IsNull(child.parent);
            AssertClose(new Vector3(1f, 0f, 0f), child.position);

            child.parent = parent;
            parent.DetachChildren();
            Assert.AreEqual(0, parent.childCount);
        }

        [Test]
        public void EnumeratingVisitsChildrenInOrder()
        {
            Transform parent = Make("Parent").transform;
            foreach (string name in new[] { "A", "B", "C" })
                Make(name).transform.parent = parent;
            Assert.AreEqual("A,B,C", Names(parent));
            Assert.AreEqual(3, parent.GetChildCount());
        }
    }

    [TestFixture]
    public class HierarchyTests : LevelFixture
    {
        [Test]
        public void SearchesInChildrenSkipInactiveObjectsOwnComponents()
        {
            Marker grandchild = GameObject.Find("Level Grandchild").GetComponent<Marker>();
            Assert.AreSame(grandchild, LevelChild.GetComponentInChildren(typeof(Marker)));
            Assert.AreSame(grandchild, LevelChild.GetComponentInChildren<Marker>());
            Assert.AreSame(LevelRoot.GetComponent<Marker>(), LevelRoot.transform.GetComponentInChildren<Marker>());
            Assert.AreEqual("Level Root,Level Grandchild", Names(LevelRoot.GetComponentsInChildren(typeof(Marker))));
            Assert.AreEqual("Level Root,Level Child,Level Grandchild",
                            Names(LevelRoot.GetComponentsInChildren<Marker>(true)));
            Assert.AreEqual("Level Root,Level Child,Level Grandchild",
                            Names(LevelRoot.transform.GetComponentsInChildren(typeof(Marker), true)));
        }

        [Test]
        public void DestroyTurnsOffTheBehavioursOfTheObjectAndItsChildrenAtOnce()
        {
            GameObject root = Make("Root");
            GameObject child = Make("Child");
            GameObject grandchild = Make("Grandchild");
            child.transform.parent = root.transform;
            grandchild.transform.parent = child.transform;
            Marker rootMarker = root.AddComponent<Marker>();
            Marker childMarker = child.AddComponent<Marker>();
            Marker grandchildMarker = grandchild.AddComponent<Marker>();
            child.active = false;

            Object.Destroy(root);
            Assert.IsTrue(root, "the game object goes at the next delayed-call pass");
            Assert.IsFalse(rootMarker.enabled);
            Assert.IsFalse(childMarker.enabled);
            Assert.IsTrue(grandchildMarker.enabled);

            Object.Destroy(grandchildMarker);
            Assert.IsFalse(grandchildMarker.enabled);
        }

        [Test]
        public void SetActiveRecursivelyChangesTheWholeTree()
        {
            GameObject root = Make("Root");
            GameObject child = Make("Child");
            child.transform.parent = root.transform;
            root.SetActiveRecursively(false);
            Assert.IsFalse(root.active || child.active);
            root.SetActiveRecursively(true);
            Assert.IsTrue(root.active && child.active);
        }

        [Test]
        public void MessagesWalkTheHierarchyAndSurviveAReceiverDestroyingItsOwnGameObject()
        {
            GameObject root = Make("Root");
            GameObject a = Make("A");
            GameObject a1 = Make("A1");
            GameObject b = Make("B");
            a.transform.parent = root.transform;
            a1.transform.parent = a.transform;
            b.transform.parent = root.transform;
            foreach (GameObject each in new[] { root, a, a1, b })
                each.AddComponent<Marker>();

            Marker.Received.Clear();
            root.transform.BroadcastMessage("Ping");
            Assert.AreEqual("Root.Ping,A.Ping,A1.Ping,B.Ping", string.Join(",", Marker.Received.ToArray()));

            Marker.Received.Clear();
            a1.GetComponent<Marker>().SendMessageUpwards("Count", 7);
            Assert.AreEqual("A1.Count 7,A.Count 7,Root.Count 7", string.Join(",", Marker.Received.ToArray()));

            Marker.Received.Clear();
            b.active = false;
            b.SendMessage("Ping");
            a.transform.SendMessage("Nothing", SendMessageOptions.DontRequireReceiver);
            Assert.AreEqual(0, Marker.Received.Count);

            Marker.DestroyOwnerOn = "A";
            try
            {
                root.BroadcastMessage("Ping");
            }
            finally
            {
                Marker.DestroyOwnerOn = "";
            }
            Assert.AreEqual("Root.Ping,A.Ping", string.Join(",", Marker.Received.ToArray()));
            Assert.IsFalse(a);
            Assert.IsFalse(a1);
            Assert.AreEqual(1, root.transform.childCount);
        }
    }
}

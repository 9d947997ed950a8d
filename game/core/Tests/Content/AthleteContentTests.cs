// The game's athletes as built into the Data folder: bones, markers, skin and parts.
using NUnit.Framework;
using OrvikEngine;

namespace GameContentTests
{
    [TestFixture]
    public class AthleteContentTests
    {
        [Test]
        public void EachAthleteHasEveryBoneAndMarkerAndAnEmptyPhysicsAnimation()
        {
            for (int index = 0; index < ContentNames.AthletePrefabs.Length; ++index)
            {
                AthletePose pose = new AthletePose(index);
                try
                {
                    foreach (string path in ContentNames.BonePaths)
                        Assert.IsNotNull(pose.Find(path), index + ": " + path);
                    foreach (string path in new[] { ContentNames.CameraTarget, ContentNames.GroundMark,
                                                    ContentNames.BodyMarkPath })
                        Assert.IsNotNull(pose.Find(path), index + ": " + path);
                    // The camera target's y runs forward at hip height; the body mark sits on the ground.
                    Transform target = pose.Find(ContentNames.CameraTarget);
                    Assert.Less(Vector3.Distance(target.up, new Vector3(0.0f, 0.0f, 1.0f)), 1e-5f);
                    Assert.AreEqual(0.0f, pose.Find(ContentNames.BodyMarkPath).position.y, 1e-5f);
                    Animation animation = pose.Athlete.animation;
                    Assert.IsTrue(animation.animatePhysics);
                    Assert.IsFalse(animation.animateOnlyIfVisible);
                    Assert.AreEqual(0, animation.GetClipCount(), index.ToString());
                }
                finally
                {
                    pose.Destroy();
                }
            }
        }

        [Test]
        public void TheRestPoseSkinsToTheMeshOverAtMostTwoBones()
        {
            for (int index = 0; index < ContentNames.AthletePrefabs.Length; ++index)
            {
                AthletePose pose = new AthletePose(index);
                try
                {
                    SkinnedMeshRenderer skin =
                        (SkinnedMeshRenderer)pose.Find(ContentNames.BodyObject).GetComponent(typeof(SkinnedMeshRenderer));
                    Mesh mesh = skin.sharedMesh;
                    Transform[] bones = skin.bones;
                    Assert.AreEqual(ContentNames.BonePaths.Length, bones.Length);
                    for (int b = 0; b < bones.Length; ++b)
                        Assert.AreSame(pose.Find(ContentNames.BonePaths[b]), bones[b], ContentNames.BonePaths[b]);
                    Vector3[] vertices = mesh.vertices;
                    BoneWeight[] weights = mesh.boneWeights;
                    Matrix4x4[] bindposes = mesh.bindposes;
                    Assert.LessOrEqual(vertices.Length, 1600);
                    Assert.AreEqual(vertices.Length, weights.Length);
                    Assert.GreaterOrEqual(mesh.subMeshCount, 5);
                    Matrix4x4 renderer = skin.transform.localToWorldMatrix;
                    for (int v = 0; v < vertices.Length; ++v)
                    {
                        BoneWeight w = weights[v];
                        Assert.AreEqual(1.0f, w.weight0 + w.weight1 + w.weight2 + w.weight3, 1e-6f, "vertex " + v);
                        Assert.AreEqual(0.0f, w.weight2, "vertex " + v);
                        Assert.AreEqual(0.0f, w.weight3, "vertex " + v);
                        Vector3 skinned = (bones[w.boneIndex0].localToWorldMatrix * bindposes[w.boneIndex0])
                                              .MultiplyPoint3x4(vertices[v]) * w.weight0 +
                                          (bones[w.boneIndex1].localToWorldMatrix * bindposes[w.boneIndex1])
                                              .MultiplyPoint3x4(vertices[v]) * w.weight1;
                        Assert.Less(Vector3.Distance(renderer.MultiplyPoint3x4(vertices[v]), skinned), 1e-4f,
                                    "vertex " + v);
                    }
                }
                finally
                {
                    pose.Destroy();
                }
            }
        }

        [Test]
        public void LegsAndTrunkCarryKinematicCollidersWithRelays()
        {
            AthletePose pose = new AthletePose(0);
            try
            {
                Component[] colliders = pose.Athlete.GetComponentsInChildren(typeof(CapsuleCollider), true);
                Assert.AreEqual(5, colliders.Length);
                int inactive = 0;
                foreach (Component collider in colliders)
                {
                    Assert.AreEqual(ContentNames.AthleteCollider, collider.gameObject.name);
                    Assert.IsTrue(((Rigidbody)collider.GetComponent(typeof(Rigidbody))).isKinematic);
                    Assert.IsNotNull(collider.GetComponent(typeof(NameMessageRelay)));
                    inactive += collider.gameObject.active ? 0 : 1;
                }
                // A clone is active throughout. The prefab is a template, stored inactive: the level
                // preloads it, and an active one would stand in the scene.
                Assert.AreEqual(0, inactive, "instance");
                GameObject prefab = Resources.Load(ContentNames.AthletePrefabs[0], typeof(GameObject)) as GameObject;
                Assert.IsFalse(prefab.active, "prefab");
                Assert.IsNull(GameObject.Find(prefab.name), "the template joined the scene");
                foreach (Component collider in prefab.GetComponentsInChildren(typeof(CapsuleCollider), true))
                    Assert.IsFalse(collider.gameObject.active, "prefab collider");
            }
            finally
            {
                pose.Destroy();
            }
        }
    }
}

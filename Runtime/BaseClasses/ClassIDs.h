// The engine's class list: every registered class with its ID, name, base class and kind.
// This one list feeds the class-ID constants, the registration table (factory, name map,
// derived-from matrix) and the compile-time checks of the class macros. Compile-time data
// only; any thread.
//
// Kinds:
//   Abstract  no instances; the factory makes nothing.
//   Concrete  built: its .cpp holds ORVIK_IMPLEMENT_CLASS, and the factory makes it.
//   Pending   registered by ID, name and base only; the factory makes nothing (and takes no
//             instance ID) until the class is built and its row turns Concrete.
#pragma once

// X(class ID, name, base class name, kind), in ascending ID order. Object has no base.
#define ORVIK_CLASS_LIST(X)                                                                                            \
    X(0, Object, None, Abstract)                                                                                       \
    X(1, GameObject, EditorExtension, Concrete)                                                                        \
    X(2, Component, EditorExtension, Concrete)                                                                         \
    X(3, LevelGameManager, GameManager, Abstract)                                                                      \
    X(4, Transform, Component, Concrete)                                                                               \
    X(5, TimeManager, GlobalGameManager, Concrete)                                                                     \
    X(6, GlobalGameManager, GameManager, Abstract)                                                                     \
    X(8, Behaviour, Component, Abstract)                                                                               \
    X(9, GameManager, Object, Abstract)                                                                                \
    X(11, AudioManager, GlobalGameManager, Concrete)                                                                   \
    X(12, ParticleAnimator, Component, Concrete)                                                                       \
    X(13, InputManager, GlobalGameManager, Concrete)                                                                   \
    X(15, EllipsoidParticleEmitter, ParticleEmitter, Concrete)                                                         \
    X(16, Filter, Component, Abstract)                                                                                 \
    X(17, Pipeline, Component, Concrete)                                                                               \
    X(18, EditorExtension, Object, Concrete)                                                                           \
    X(20, Camera, Behaviour, Concrete)                                                                                 \
    X(21, Material, NamedObject, Concrete)                                                                              \
    X(23, MeshRenderer, Renderer, Concrete)                                                                            \
    X(25, Renderer, Component, Abstract)                                                                               \
    X(26, ParticleRenderer, Renderer, Concrete)                                                                        \
    X(27, Texture, NamedObject, Abstract)                                                                              \
    X(28, Texture2D, Texture, Concrete)                                                                                \
    X(29, Scene, LevelGameManager, Concrete)                                                                           \
    X(30, RenderManager, GlobalGameManager, Concrete)                                                                  \
    X(33, MeshFilter, Component, Concrete)                                                                             \
    X(43, Mesh, NamedObject, Concrete)                                                                                 \
    X(45, Skybox, Behaviour, Concrete)                                                                                 \
    X(47, QualitySettings, GlobalGameManager, Concrete)                                                                \
    X(48, Shader, TextAsset, Concrete)                                                                                  \
    X(49, TextAsset, NamedObject, Concrete)                                                                            \
    X(52, NotificationManager, GlobalGameManager, Concrete)                                                            \
    X(54, Rigidbody, Component, Concrete)                                                                              \
    X(55, PhysicsManager, GlobalGameManager, Concrete)                                                                 \
    X(56, Collider, Component, Abstract)                                                                               \
    X(57, Joint, Component, Abstract)                                                                                  \
    X(59, HingeJoint, Joint, Concrete)                                                                                 \
    X(64, MeshCollider, Collider, Concrete)                                                                            \
    X(65, BoxCollider, Collider, Concrete)                                                                             \
    X(67, RenderLayer, Behaviour, Abstract)                                                                            \
    X(71, AnimationManager, GlobalGameManager, Concrete)                                                               \
    X(74, AnimationClip, NamedObject, Concrete)                                                                        \
    X(75, ConstantForce, Behaviour, Concrete)                                                                          \
    X(76, WorldParticleCollider, Component, Concrete)                                                                  \
    X(78, TagManager, GlobalGameManager, Concrete)                                                                     \
    X(81, AudioListener, AudioBehaviour, Concrete)                                                                     \
    X(82, AudioSource, AudioBehaviour, Concrete)                                                                       \
    X(83, AudioClip, NamedObject, Concrete)                                                                            \
    X(84, RenderTexture, Texture, Concrete)                                                                            \
    X(87, MeshParticleEmitter, ParticleEmitter, Concrete)                                                              \
    X(88, ParticleEmitter, Component, Abstract)                                                                        \
    X(89, Cubemap, Texture2D, Concrete)                                                                                \
    X(92, GUILayer, RenderLayer, Concrete)                                                                             \
    X(94, ScriptMapper, GlobalGameManager, Concrete)                                                                   \
    X(96, TrailRenderer, Renderer, Concrete)                                                                           \
    X(98, DelayedCallManager, GlobalGameManager, Concrete)                                                             \
    X(102, TextMesh, Component, Concrete)                                                                              \
    X(104, RenderSettings, LevelGameManager, Concrete)                                                                 \
    X(108, Light, Behaviour, Concrete)                                                                                 \
    X(109, CGProgram, TextAsset, Concrete)                                                                              \
    X(111, Animation, Behaviour, Concrete)                                                                             \
    X(114, MonoBehaviour, Behaviour, Concrete)                                                                         \
    X(115, MonoScript, TextAsset, Concrete)                                                                            \
    X(116, MonoManager, GlobalGameManager, Concrete)                                                                   \
    X(117, Texture3D, Texture2D, Concrete)                                                                             \
    X(119, Projector, Behaviour, Concrete)                                                                             \
    X(120, LineRenderer, Renderer, Concrete)                                                                           \
    X(121, Flare, NamedObject, Concrete)                                                                               \
    X(122, Halo, Behaviour, Concrete)                                                                                  \
    X(123, LensFlare, Behaviour, Concrete)                                                                             \
    X(124, FlareLayer, RenderLayer, Concrete)                                                                          \
    X(125, HaloLayer, RenderLayer, Concrete)                                                                           \
    X(127, HaloManager, LevelGameManager, Concrete)                                                                    \
    X(128, Font, NamedObject, Concrete)                                                                                \
    X(129, PlayerSettings, GlobalGameManager, Concrete)                                                                \
    X(130, NamedObject, EditorExtension, Abstract)                                                                     \
    X(131, GUITexture, GUIElement, Concrete)                                                                           \
    X(132, GUIText, GUIElement, Concrete)                                                                              \
    X(133, GUIElement, Behaviour, Abstract)                                                                            \
    X(134, PhysicMaterial, NamedObject, Concrete)                                                                      \
    X(135, SphereCollider, Collider, Concrete)                                                                         \
    X(136, CapsuleCollider, Collider, Concrete)                                                                        \
    X(137, SkinnedMeshRenderer, Renderer, Concrete)                                                                    \
    X(138, FixedJoint, Joint, Concrete)                                                                                \
    X(140, RaycastCollider, Collider, Concrete)                                                                        \
    X(141, BuildSettings, GlobalGameManager, Concrete)                                                                 \
    X(142, AssetBundle, NamedObject, Concrete)                                                                         \
    X(143, CharacterController, Collider, Concrete)                                                                    \
    X(144, CharacterJoint, Joint, Concrete)                                                                            \
    X(145, SpringJoint, Joint, Concrete)                                                                               \
    X(146, WheelCollider, Collider, Concrete)                                                                          \
    X(147, ResourceManager, GlobalGameManager, Concrete)                                                               \
    X(148, NetworkView, Behaviour, Concrete)                                                                           \
    X(149, NetworkManager, GlobalGameManager, Concrete)                                                                \
    X(150, PreloadData, NamedObject, Concrete)                                                                         \
    X(153, ConfigurableJoint, Joint, Concrete)                                                                         \
    X(155, MasterServerInterface, GlobalGameManager, Concrete)                                                         \
    X(157, LightmapSettings, LevelGameManager, Concrete)                                                               \
    X(164, AudioReverbFilter, AudioFilter, Concrete)                                                                    \
    X(165, AudioHighPassFilter, AudioFilter, Concrete)                                                                  \
    X(166, AudioChorusFilter, AudioFilter, Concrete)                                                                    \
    X(167, AudioReverbZone, Behaviour, Concrete)                                                                        \
    X(168, AudioEchoFilter, AudioFilter, Concrete)                                                                      \
    X(169, AudioLowPassFilter, AudioFilter, Concrete)                                                                   \
    X(170, AudioDistortionFilter, AudioFilter, Concrete)                                                                \
    X(180, AudioBehaviour, Behaviour, Abstract)                                                                        \
    X(181, AudioFilter, Behaviour, Abstract)                                                                           \
    X(182, WindZone, Behaviour, Concrete)                                                                              \
    X(192, OcclusionArea, Component, Concrete)                                                                         \
    X(193, Tree, Component, Concrete)

// kClassIDGameObject = 1, ...; kClassIDNone (-1) stands for "no class".
enum ClassIDs : int
{
    // The row of Object names None as its base, and pasting turns that into this constant, so its
    // name must fit the pattern of the others. It is negative because 0 is taken: that is the ID
    // of Object itself.
    kClassIDNone = -1,
// Uses the first two columns and ignores base and kind: the row of Camera becomes "kClassIDCamera
// = 20,". A name listed twice fails to compile here. An ID listed twice does not, as enumerators
// may share a value; the switches further down catch that.
#define ORVIK_CLASS_ID_ENUM(id, Name, Base, Kind) kClassID##Name = id,
    // Expands to one enumerator per row, and the comma after the last one is allowed. Numbers
    // without a row, such as 7 or 10, get no constant, but a ClassIDs variable may still hold them
    // because the underlying type is fixed as int.
    ORVIK_CLASS_LIST(ORVIK_CLASS_ID_ENUM)
#undef ORVIK_CLASS_ID_ENUM
};

// Side of the derived-from matrix: every class ID is below it.
constexpr int kMaxClassID = 200;

// Turns each row into "+1" whatever its columns hold, so abstract classes count just like concrete
// ones.
#define ORVIK_CLASS_COUNT_ONE(id, Name, Base, Kind) +1
// Expands to 0 +1 +1 and so on, one step per row; the leading 0 keeps the expression valid even
// for an empty list. The result is the number of rows, not the highest ID: the IDs have gaps, so
// the count is smaller than the 194 numbers from 0 to 193. An array indexed by class ID therefore
// needs kMaxClassID as its size, not this count.
constexpr int kListedClassCount = 0 ORVIK_CLASS_LIST(ORVIK_CLASS_COUNT_ONE);
#undef ORVIK_CLASS_COUNT_ONE

// The kind column as values. Each kind word used in the list needs an enumerator here made of
// kListed and that very word, because GetListedClassKind pastes the two together. A new kind
// therefore starts with an entry here, before a row uses it.
enum ListedClassKind
{
    // Describes the row of the class itself and is not passed on: Collider is abstract while
    // BoxCollider, derived from it, is concrete.
    kListedAbstract,
    // May also be the kind of a class that others derive from. Texture2D is concrete and still the
    // base of Cubemap and Texture3D, so concrete does not mean last in the chain.
    kListedConcrete,
    // Kept apart from kListedAbstract although the factory makes nothing for either: a pending
    // class is meant to be built later, an abstract one is not. Changing the word in its row is
    // enough to change the answer of GetListedClassKind.
    kListedPending,
    // No row can stand for this one; it is the answer for an ID that is not in the list. It lets a
    // check tell a missing row from a class that is listed but cannot be created.
    kListedUnknown,
};

// Compile-time views of the list, for the class macros' checks.
constexpr int GetListedBaseClassID(int classID)
{
    // One case per row, so an ID listed twice is a duplicate case label and stops the build. The
    // answer is one step up the chain; asking again with each result climbs to the root. Texture3D
    // (117) leads to Texture2D (28), Texture (27), NamedObject (130), EditorExtension (18), Object
    // (0) and at last kClassIDNone (-1).
    switch (classID)
    {
// The row of Camera becomes "case 20: return kClassIDBehaviour;", which yields 8. The base column
// is pasted into a constant's name, so a base that has no row of its own, or is misspelt, does not
// compile.
#define ORVIK_CLASS_BASE_CASE(id, Name, Base, Kind)                                                                    \
    case id:                                                                                                           \
        return kClassID##Base;
        // A base may stand further down the list than the classes derived from it: GameObject (1)
        // names EditorExtension (18), and Shader (48) names TextAsset (49). This works because the
        // enum above is complete by the time the cases are expanded. Nothing may therefore rely on
        // a base having a smaller ID than its subclass.
        ORVIK_CLASS_LIST(ORVIK_CLASS_BASE_CASE)
#undef ORVIK_CLASS_BASE_CASE
    }
    // Reached for an ID without a row, such as 7, and for kClassIDNone itself, so a climb that
    // goes one step too far stays at -1. Object gives the same value through its own case. The
    // result alone thus does not tell the root from an unknown ID; GetListedClassKind does, with
    // kListedAbstract for 0 and kListedUnknown for 7.
    return kClassIDNone;
}

// Takes a plain int so that any number can be asked about, listed or not. Being constexpr, it can
// be used in a static_assert, where a wrong kind stops the build instead of showing up at run
// time.
constexpr ListedClassKind GetListedClassKind(int classID)
{
    // There is no default label: an ID that matches no row drops out of the switch and reaches the
    // return at the end. As in the function above, the same ID in two rows would be an error here.
    switch (classID)
    {
// Pastes the kind column: the row of Transform becomes "case 4: return kListedConcrete;" and that
// of Object "case 0: return kListedAbstract;". A misspelt kind names an enumerator that does not
// exist, so the mistake is found when the header is compiled.
#define ORVIK_CLASS_KIND_CASE(id, Name, Base, Kind)                                                                    \
    case id:                                                                                                           \
        return kListed##Kind;
        // The cases come from the same rows as the constants and the bases, so a class added to
        // the list is known to all three at once and no second table has to be kept in step.
        ORVIK_CLASS_LIST(ORVIK_CLASS_KIND_CASE)
#undef ORVIK_CLASS_KIND_CASE
    }
    // The answer for gaps such as 7 or 10, for numbers above the last row such as 194, and for
    // negative ones, kClassIDNone among them. A caller that tests only for kListedAbstract would
    // let these through, so a check for a class that can be created should compare with
    // kListedConcrete.
    return kListedUnknown;
}

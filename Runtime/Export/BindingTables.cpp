// The one list of the engine's internal-call tables, beside the bindings it names; the scripting
// host registers it at runtime start-up (RegisterKeptInternalCalls). Main thread.
#include "Runtime/Mono/InternalCallRegistry.h"

#include "Runtime/Export/AnimationBindings.h"
#include "Runtime/Export/AnimationClipBindings.h"
#include "Runtime/Export/AnimationCurveBindings.h"
#include "Runtime/Export/AnimationEventBindings.h"
#include "Runtime/Export/AnimationStateBindings.h"
#include "Runtime/Export/ApplicationBindings.h"
#include "Runtime/Export/AssetBundleBindings.h"
#include "Runtime/Export/AsyncOperationBindings.h"
#include "Runtime/Export/AudioClipBindings.h"
#include "Runtime/Export/AudioListenerBindings.h"
#include "Runtime/Export/AudioReverbZoneBindings.h"
#include "Runtime/Export/AudioLowPassFilterBindings.h"
#include "Runtime/Export/AudioHighPassFilterBindings.h"
#include "Runtime/Export/AudioDistortionFilterBindings.h"
#include "Runtime/Export/AudioEchoFilterBindings.h"
#include "Runtime/Export/AudioChorusFilterBindings.h"
#include "Runtime/Export/AudioReverbFilterBindings.h"
#include "Runtime/Export/AudioSettingsBindings.h"
#include "Runtime/Export/AudioSourceBindings.h"
#include "Runtime/Export/BehaviourBindings.h"
#include "Runtime/Export/CameraBindings.h"
#include "Runtime/Export/BoundsBindings.h"
#include "Runtime/Export/CachingBindings.h"
#include "Runtime/Export/ComponentBindings.h"
#include "Runtime/Export/CubemapBindings.h"
#include "Runtime/Export/CoroutineBindings.h"
#include "Runtime/Export/DebugBindings.h"
#include "Runtime/Export/GameObjectBindings.h"
#include "Runtime/Export/InputBindings.h"
#include "Runtime/Export/LayerMaskBindings.h"
#include "Runtime/Export/TextureBindings.h"
#include "Runtime/Export/MaterialBindings.h"
#include "Runtime/Export/MaterialPropertyBlockBindings.h"
#include "Runtime/Export/MathfBindings.h"
#include "Runtime/Export/Matrix4x4Bindings.h"
#include "Runtime/Export/MonoBehaviourBindings.h"
#include "Runtime/Export/MeshBindings.h"
#include "Runtime/Export/MeshFilterBindings.h"
#include "Runtime/Export/ObjectBindings.h"
#include "Runtime/Export/OrvikLogWriterBindings.h"
#include "Runtime/Export/PhysicsBindings.h"
#include "Runtime/Export/RigidbodyBindings.h"
#include "Runtime/Export/ConstantForceBindings.h"
#include "Runtime/Export/ColliderBindings.h"
#include "Runtime/Export/BoxColliderBindings.h"
#include "Runtime/Export/SphereColliderBindings.h"
#include "Runtime/Export/CapsuleColliderBindings.h"
#include "Runtime/Export/MeshColliderBindings.h"
#include "Runtime/Export/RaycastColliderBindings.h"
#include "Runtime/Export/PhysicMaterialBindings.h"
#include "Runtime/Export/PhysicsComponentBindings.h"
#include "Runtime/Export/PlayerPrefsBindings.h"
#include "Runtime/Export/ProfilerBindings.h"
#include "Runtime/Export/QuaternionBindings.h"
#include "Runtime/Export/RandomBindings.h"
#include "Runtime/Export/RendererBindings.h"
#include "Runtime/Export/RenderTextureBindings.h"
#include "Runtime/Export/ReproductionBindings.h"
#include "Runtime/Export/ResourcesBindings.h"
#include "Runtime/Export/ScriptableObjectBindings.h"
#include "Runtime/Export/ShaderBindings.h"
#include "Runtime/Export/SystemInfoBindings.h"
#include "Runtime/Export/GLBindings.h"
#include "Runtime/Export/ScreenBindings.h"
#include "Runtime/Export/QualitySettingsBindings.h"
#include "Runtime/Export/RenderSettingsBindings.h"
#include "Runtime/Export/GraphicsBindings.h"
#include "Runtime/Export/GeometryUtilityBindings.h"
#include "Runtime/Export/LightmapSettingsBindings.h"
#include "Runtime/Export/LightBindings.h"
#include "Runtime/Export/SkyboxBindings.h"
#include "Runtime/Export/ProjectorBindings.h"
#include "Runtime/Export/LensFlareBindings.h"
#include "Runtime/Export/OcclusionAreaBindings.h"
#include "Runtime/Export/TextAssetBindings.h"
#include "Runtime/Export/Texture2DBindings.h"
#include "Runtime/Export/TimeBindings.h"
#include "Runtime/Export/TransformBindings.h"
#include "Runtime/Export/Vector3Bindings.h"
#include "Runtime/Export/WWWBindings.h"
#include "Runtime/Export/iPhoneInputBindings.h"
#include "Runtime/Export/iPhoneKeyboardBindings.h"
#include "Runtime/Export/iPhoneSettingsBindings.h"
#include "Runtime/Export/iPhoneUtilsBindings.h"
#include "Runtime/Export/ParticleEmitterBindings.h"
#include "Runtime/Export/ParticleAnimatorBindings.h"
#include "Runtime/Export/ParticleRendererBindings.h"
#include "Runtime/Export/LineRendererBindings.h"
#include "Runtime/Export/TrailRendererBindings.h"
#include "Runtime/Export/TextMeshBindings.h"
#include "Runtime/Export/GUIElementBindings.h"
#include "Runtime/Export/GUITextBindings.h"
#include "Runtime/Export/GUITextureBindings.h"
#include "Runtime/Export/GUILayerBindings.h"
#include "Runtime/Export/FontBindings.h"
#include "Runtime/Export/SkinnedMeshRendererBindings.h"
#include "Runtime/Export/IDListBindings.h"
#include "Runtime/Export/GUISettingsBindings.h"
#include "Runtime/Export/EventBindings.h"
#include "Runtime/Export/GUIClipBindings.h"
#include "Runtime/Export/GUIBindings.h"
#include "Runtime/Export/GUIStyleBindings.h"
#include "Runtime/Export/GUIUtilityBindings.h"
#include "Runtime/Export/GizmosBindings.h"
#include "Runtime/Export/NetworkBindings.h"
#include "Runtime/Export/MasterServerBindings.h"
#include "Runtime/Export/NetworkPlayerBindings.h"
#include "Runtime/Export/NetworkViewIDBindings.h"
#include "Runtime/Export/BitStreamBindings.h"
#include "Runtime/Export/PingBindings.h"
#include "Runtime/Export/NetworkViewBindings.h"

// Every binding unit's table, in registration order. A new unit declares its table in its
// header and adds one line here; the trailing null keeps the list valid while it is empty.
static const InternalCallTable* const kKeptInternalCallTables[] = {
    &kObjectBindings,
    &kMathfBindings,
    &kBoundsBindings,
    &kMatrix4x4Bindings,
    &kQuaternionBindings,
    &kVector3Bindings,
    &kTimeBindings,
    &kBehaviourBindings,
    &kMonoBehaviourBindings,
    &kTextAssetBindings,
    &kCoroutineBindings,
    &kAnimationBindings,
    &kAnimationClipBindings,
    &kAnimationCurveBindings,
    &kAnimationEventBindings,
    &kAnimationStateBindings,
    &kGameObjectBindings,
    &kComponentBindings,
    &kTransformBindings,
    &kScriptableObjectBindings,
    &kAsyncOperationBindings,
    &kResourcesBindings,
    &kAssetBundleBindings,
    &kRandomBindings,
    &kDebugBindings,
    &kOrvikLogWriterBindings,
    &kApplicationBindings,
    &kReproductionBindings,
    &kInputBindings,
    &kLayerMaskBindings,
    &kTextureBindings,
    &kPlayerPrefsBindings,
    &kSystemInfoBindings,
    &kProfilerBindings,
    &kCachingBindings,
    &kiPhoneInputBindings,
    &kiPhoneSettingsBindings,
    &kiPhoneKeyboardBindings,
    &kiPhoneUtilsBindings,
    &kWWWBindings,
    &kPhysicsBindings,
    &kRaycastHitBindings,
    &kRigidbodyBindings,
    &kConstantForceBindings,
    &kColliderBindings,
    &kBoxColliderBindings,
    &kSphereColliderBindings,
    &kCapsuleColliderBindings,
    &kMeshColliderBindings,
    &kRaycastColliderBindings,
    &kPhysicMaterialBindings,
    &kJointBindings,
    &kHingeJointBindings,
    &kSpringJointBindings,
    &kCharacterJointBindings,
    &kConfigurableJointBindings,
    &kCharacterControllerBindings,
    &kWheelColliderBindings,
    &kAudioSettingsBindings,
    &kAudioListenerBindings,
    &kAudioClipBindings,
    &kAudioSourceBindings,
    &kAudioReverbZoneBindings,
    &kAudioLowPassFilterBindings,
    &kAudioHighPassFilterBindings,
    &kAudioDistortionFilterBindings,
    &kAudioEchoFilterBindings,
    &kAudioChorusFilterBindings,
    &kAudioReverbFilterBindings,
    &kMaterialBindings,
    &kShaderBindings,
    &kMaterialPropertyBlockBindings,
    &kMeshBindings,
    &kMeshFilterBindings,
    &kRendererBindings,
    &kCameraBindings,
    &kTexture2DBindings,
    &kCubemapBindings,
    &kRenderTextureBindings,
    &kParticleEmitterBindings,
    &kParticleAnimatorBindings,
    &kParticleRendererBindings,
    &kLineRendererBindings,
    &kTrailRendererBindings,
    &kTextMeshBindings,
    &kGUIElementBindings,
    &kGUITextBindings,
    &kGUITextureBindings,
    &kGUILayerBindings,
    &kFontBindings,
    &kSkinnedMeshRendererBindings,
    &kIDListBindings,
    &kGUISettingsBindings,
    &kEventBindings,
    &kGUIClipBindings,
    &kGUIBindings,
    &kGUIStyleBindings,
    &kGUIUtilityBindings,
    &kGizmosBindings,
    &kGLBindings,
    &kScreenBindings,
    &kQualitySettingsBindings,
    &kRenderSettingsBindings,
    &kGraphicsBindings,
    &kGeometryUtilityBindings,
    &kLightmapSettingsBindings,
    &kLightBindings,
    &kSkyboxBindings,
    &kProjectorBindings,
    &kLensFlareBindings,
    &kOcclusionAreaBindings,
    &kNetworkBindings,
    &kMasterServerBindings,
    &kNetworkPlayerBindings,
    &kNetworkViewIDBindings,
    &kBitStreamBindings,
    &kPingBindings,
    &kNetworkViewBindings,
    nullptr,
};

// The division gives the number of array elements, and the subtraction takes off the closing null,
// so the count covers real tables only. With three tables and 8-byte pointers the array takes 32
// bytes: 32 / 8 - 1 = 3. With no tables left, just the null remains and 1 - 1 gives 0, so a loop
// bounded by the count does nothing. The compiler works this out from the initializer, so adding
// or removing a table line needs no edit here. The null must stay the last element: without it,
// the subtraction would drop the final table from the count, with no compile error.
static const size_t kKeptInternalCallTableCount =
    sizeof(kKeptInternalCallTables) / sizeof(kKeptInternalCallTables[0]) - 1;

// Hands out the list as a borrowed view: the array has static storage, so the returned pointer
// stays valid for the whole run and the caller must not free it. Both const qualifiers matter,
// since the caller can change neither the list's slots nor the tables they point to. The count is
// written unconditionally, so the argument must point to a real size_t and cannot be null. Nothing
// is built or registered here, so repeated calls give the same pointer and count. The slots hold
// just the addresses of objects defined in the binding units, which makes the array constant data,
// filled in before any dynamic initialization runs.
const InternalCallTable* const* GetKeptInternalCallTables(size_t* count)
{
    *count = kKeptInternalCallTableCount;
    // The array decays to a pointer to its first slot and loses its size, which is why the count
    // travels separately. Valid tables sit at indexes 0 to count - 1, and the slot at index count
    // holds the null, so it can be read but not dereferenced as a table. A walk bounded by the
    // count and one that stops at the null visit the same tables, as long as no null is placed
    // earlier in the list; such an entry would still be counted, and would end the second kind of
    // walk early.
    return kKeptInternalCallTables;
}

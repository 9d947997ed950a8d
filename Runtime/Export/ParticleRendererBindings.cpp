// The internal calls of OrvikEngine.ParticleRenderer, sorted by method name. Main thread (script
// code).
//
// The settings are read and stored as they are (the tile counts do not rebuild the frames; a
// load does, or uvTiles sets them). The size curves are not kept: their getters answer null. A
// dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/ParticleRendererBindings.h"

#include "Runtime/Export/BoundPropertyBindings.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <cstdint>

// Exposes a particle renderer's drawing settings and its table of texture frames to scripts. Plain
// settings come from the property macros and map to members of the renderer. The frames cross as a
// managed array of rectangles, copied out by the getter and checked for null and size by the
// setter. The curve properties exist so that scripts can call them, but they only check the
// receiver.
typedef struct _MonoObject MonoObject;

namespace
{
// Shared by the handwritten functions below. A null result means the call has to end without
// touching the renderer.
ParticleRenderer* ParticleRendererOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<ParticleRenderer>(self);
}

// The one body behind the curve getters and setters. A live renderer gives null with no exception.
MonoObject* NoCurve(ScriptingObject* self)
{
    // The result is dropped on purpose: the lookup is made for its side effect, the exception
    // raised for a dead receiver. Without this line a curve call on a destroyed renderer would
    // pass silently.
    ParticleRendererOf(self);
    return nullptr;
}
} // namespace

// The script names do not always match the members: particleRenderMode is the integer
// m_StretchParticles, and the uvAnimation settings live together inside m_UVAnimation. The render
// mode crosses as a bare int, with no check here that it names a known mode.
ORVIK_FIELD_PROPERTY(ParticleRenderer, cameraVelocityScale, float, m_CameraVelocityScale)
ORVIK_FIELD_PROPERTY(ParticleRenderer, lengthScale, float, m_LengthScale)
ORVIK_FIELD_PROPERTY(ParticleRenderer, maxParticleSize, float, m_MaxParticleSize)
ORVIK_FIELD_PROPERTY(ParticleRenderer, particleRenderMode, int, m_StretchParticles)
ORVIK_FIELD_PROPERTY(ParticleRenderer, uvAnimationCycles, float, m_UVAnimation.cycles)
ORVIK_FIELD_PROPERTY(ParticleRenderer, uvAnimationXTile, int, m_UVAnimation.xTile)
ORVIK_FIELD_PROPERTY(ParticleRenderer, uvAnimationYTile, int, m_UVAnimation.yTile)
ORVIK_FIELD_PROPERTY(ParticleRenderer, velocityScale, float, m_VelocityScale)

static MonoObject* OrvikEngine_ParticleRenderer_get_heightCurve(ScriptingObject* self)
{
    // Null is the answer on a live renderer too, so a script has to expect it even after assigning
    // a curve.
    return NoCurve(self);
}

static MonoObject* OrvikEngine_ParticleRenderer_get_rotationCurve(ScriptingObject* self)
{
    return NoCurve(self);
}

static MonoObject* OrvikEngine_ParticleRenderer_get_widthCurve(ScriptingObject* self)
{
    return NoCurve(self);
}

// The curve parameter has no name because it is not used. Assigning a curve to a live renderer
// raises nothing and has no effect, and the same holds for the other curve setters.
static void OrvikEngine_ParticleRenderer_set_heightCurve(ScriptingObject* self, MonoObject*)
{
    NoCurve(self);
}

static void OrvikEngine_ParticleRenderer_set_rotationCurve(ScriptingObject* self, MonoObject*)
{
    NoCurve(self);
}

static void OrvikEngine_ParticleRenderer_set_widthCurve(ScriptingObject* self, MonoObject*)
{
    NoCurve(self);
}

static MonoArray* OrvikEngine_ParticleRenderer_get_uvTiles(ScriptingObject* self)
{
    ParticleRenderer* renderer = ParticleRendererOf(self);
    if (renderer == nullptr)
        return nullptr;
    // A reference to the renderer's own list, so nothing is copied before the next line.
    const std::vector<Rectf>& frames = renderer->GetUVFrames();
    // The script receives a separate array. Editing a rectangle in it does not change the renderer
    // until the array is assigned to uvTiles again.
    return CreateManagedArray(frames.data(), frames.size(), GetCommonScriptingClasses().m_Rect);
}

// Null raises and keeps the frames; a table whose byte size would not fit 32 bits stores none.
static void OrvikEngine_ParticleRenderer_set_uvTiles(ScriptingObject* self, MonoArray* tiles)
{
    ParticleRenderer* renderer = ParticleRendererOf(self);
    if (renderer == nullptr)
        return;
    // Null and empty differ here: null is an error that leaves the frames alone, while an empty
    // array goes on and clears them.
    if (tiles == nullptr)
        return RaiseNullException();
    const size_t count = GetManagedArrayLength(tiles);
    // Dividing the limit avoids multiplying the count, which could overflow. If Rectf is four
    // floats, 16 bytes, the largest table accepted has 4294967295 / 16 = 268435455 frames. An
    // oversized table is handled like an empty one: the old frames go and no exception is raised.
    if (count == 0 || count > UINT32_MAX / sizeof(Rectf))
        return renderer->SetUVFrames(nullptr, 0);
    // The cast to int relies on the bound above, which keeps the count far below the largest int.
    renderer->SetUVFrames(GetManagedArrayData<Rectf>(tiles), static_cast<int>(count));
}

// The curve accessors are listed like the working ones, so a script calling them finds a function
// instead of a missing internal call.
static const InternalCallEntry kParticleRendererBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, get_cameraVelocityScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, get_heightCurve),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, get_lengthScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, get_maxParticleSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, get_particleRenderMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, get_rotationCurve),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, get_uvAnimationCycles),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, get_uvAnimationXTile),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, get_uvAnimationYTile),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, get_uvTiles),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, get_velocityScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, get_widthCurve),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, set_cameraVelocityScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, set_heightCurve),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, set_lengthScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, set_maxParticleSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, set_particleRenderMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, set_rotationCurve),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, set_uvAnimationCycles),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, set_uvAnimationXTile),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, set_uvAnimationYTile),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, set_uvTiles),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, set_velocityScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleRenderer, set_widthCurve),
};

// Built from the array above, so a binding is added or removed there and this line stays as it is.
const InternalCallTable kParticleRendererBindings = ORVIK_INTERNAL_CALL_TABLE(kParticleRendererBindingsEntries);

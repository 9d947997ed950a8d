// LensFlare. Main thread.
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVIK_IMPLEMENT_CLASS_CALLBACKS(LensFlare, &LensFlare::InitializeClass, &LensFlare::CleanupClass);
ORVIK_IMPLEMENT_CLASS(LensFlare);

namespace
{

// The cast relies on InitializeClass registering this handler for the LensFlare class ID only.
void HandleLensFlareTransformChanged(Object* receiver, int, const MessageData&)
{
    static_cast<LensFlare*>(receiver)->UpdateFlare();
}
} // namespace

// Starts unregistered with the same defaults that Reset restores; keep the two in step.
LensFlare::LensFlare(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Color(1.0f, 1.0f, 1.0f, 0.0f), m_Brightness(1.0f), m_Directional(false), m_Handle(-1)
{
    m_IgnoreLayers.m_Bits = kFlareDefaultIgnoreLayers;
}

LensFlare::~LensFlare() {}

// m_Handle is not transferred, because it only means something while the flare is registered in
// the running manager.
template <class TransferFunction> void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flare, "m_Flare", kMetaFlagSetting);
    transfer.Transfer(m_Color, "m_Color", kMetaFlagSetting);
    transfer.Transfer(m_Brightness, "m_Brightness");
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
    transfer.Transfer(m_Directional, "m_Directional");
}
ORVIK_IMPLEMENT_TRANSFER(LensFlare);

void LensFlare::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassIDLensFlare, kOnTransformChanged, &HandleLensFlareTransformChanged,
                                       kMessageParameterInt);
}

void LensFlare::Reset()
{
    Super::Reset();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    m_Brightness = 1.0f;
    m_IgnoreLayers.m_Bits = kFlareDefaultIgnoreLayers;
    m_Directional = false;
}

void LensFlare::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // A load from file skips the write here; AddToManager writes the entry once it has taken a
    // handle.
    if (!(mode & kAfterLoadFromFile))
        UpdateFlare();
}

Flare* LensFlare::GetFlare() const
{
    return m_Flare;
}

void LensFlare::SetFlare(Flare* flare)
{
    m_Flare = PPtr<Flare>(flare);
    UpdateFlare();
}

void LensFlare::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    UpdateFlare();
}

void LensFlare::SetBrightness(float brightness)
{
    m_Brightness = brightness;
    UpdateFlare();
}

void LensFlare::AddToManager()
{
    // The handle must be stored before UpdateFlare, which returns early while it is -1.
    m_Handle = GetFlareManager().AddFlare();
    UpdateFlare();
}

void LensFlare::RemoveFromManager()
{
    if (m_Handle != -1)
        GetFlareManager().DeleteFlare(m_Handle);
    // Going back to -1 makes later setter calls and transform messages leave the deleted entry
    // alone, and lets this method run twice without harm.
    m_Handle = -1;
}

// Pushes the whole current state into the manager's entry. The setters that call it may run at any
// time, since without a handle it does nothing.
void LensFlare::UpdateFlare()
{
    if (m_Handle == -1)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject ? GetTransformOf(*gameObject) : nullptr;
    Vector3f position(0.0f, 0.0f, 0.0f);
    // For a directional flare the position argument carries the world forward direction instead of
    // a point; an unrotated transform gives (0, 0, 1). Without a transform it stays at zero.
    if (transform)
        position = m_Directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform->GetPosition();
    const int layer = gameObject ? gameObject->GetLayer() : 0;
    // The layer is passed as a one-bit mask: layer 5 gives 32. A layer of 32 or more would make
    // the shift undefined, so it gives an empty mask.
    GetFlareManager().UpdateFlare(m_Handle, m_Flare, position, m_Directional, m_Brightness, m_Color,
                                  layer < 32 ? 1u << layer : 0u, m_IgnoreLayers.m_Bits);
}

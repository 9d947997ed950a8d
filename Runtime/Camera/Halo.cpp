// Halo. Main thread.
#include "Runtime/Camera/Halo.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

// Mirrors a component's colour, size, position and layer into one record owned by the level's halo
// manager. AddToManager obtains a handle and RemoveFromManager gives it back; between the two,
// setters, transform messages and loads that are not from a file all end in UpdateHalo, which
// rewrites the whole record. A handle of 0 turns UpdateHalo and RemoveFromManager into no-ops, so
// both may be called without a record.
ORVIK_IMPLEMENT_CLASS_CALLBACKS(Halo, &Halo::InitializeClass, &Halo::CleanupClass);
ORVIK_IMPLEMENT_CLASS(Halo);

namespace
{

void HandleHaloTransformChanged(Object* receiver, int, const MessageData&)
{
    // The unchecked cast relies on InitializeClass registering this handler under kClassIDHalo.
    static_cast<Halo*>(receiver)->UpdateHalo();
}
} // namespace

Halo::Halo(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Color(128, 128, 128, 255), m_Size(5.0f), m_Handle(0)
{
}

Halo::~Halo() {}

template <class TransferFunction> void Halo::Transfer(TransferFunction& transfer)
{
    // m_Handle is not transferred: it only means something to the manager that issued it.
    Super::Transfer(transfer);
    transfer.Transfer(m_Color, "m_Color", kMetaFlagSetting);
    transfer.Transfer(m_Size, "m_Size", kMetaFlagSetting);
}
ORVIK_IMPLEMENT_TRANSFER(Halo);

void Halo::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassIDHalo, kOnTransformChanged, &HandleHaloTransformChanged,
                                       kMessageParameterInt);
}

void Halo::Reset()
{
    Super::Reset();
    m_Color = ColorRGBA32(128, 128, 128, 255);
    m_Size = 5.0f;
}

void Halo::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // After a file load the fields reach the manager through AddToManager instead.
    if (!(mode & kAfterLoadFromFile))
        UpdateHalo();
}

void Halo::SetColor(const ColorRGBA32& color)
{
    m_Color = color;
    UpdateHalo();
}

void Halo::SetSize(float size)
{
    m_Size = size;
    UpdateHalo();
}

void Halo::AddToManager()
{
    HaloManager* manager = GetHaloManagerPtr();
    if (manager == nullptr)
        return;
    m_Handle = manager->AddHalo();
    // A new record holds placeholder values, so the real ones are written at once.
    UpdateHalo();
}

void Halo::RemoveFromManager()
{
    if (m_Handle == 0)
        return;
    if (HaloManager* manager = GetHaloManagerPtr())
        manager->RemoveHalo(m_Handle);
    m_Handle = 0;
}

void Halo::UpdateHalo()
{
    if (m_Handle == 0)
        return;
    HaloManager* manager = GetHaloManagerPtr();
    GameObject* gameObject = GetGameObjectPtr();
    if (manager == nullptr || gameObject == nullptr)
        return;
    Transform* transform = GetTransformOf(*gameObject);
    const Vector3f position = transform ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    const int layer = gameObject->GetLayer();
    // Shifting a 32-bit value by 32 or more is undefined, hence the test. Layer 4 gives 16; a mask
    // of 0 matches no camera.
    manager->UpdateHalo(m_Handle, position, m_Color, m_Size, layer < 32 ? 1u << layer : 0u);
}

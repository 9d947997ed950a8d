// AudioListener: the ears of the scene. While enabled it is registered with the AudioManager,
// which updates it every frame and fixed step; it then hands the kit's listener the position,
// velocity and orientation of its transform. The audio filters on its game object go on the
// manager's effects group. Main thread.
#pragma once

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Math/Vector3.h"

class AudioListener : public AudioBehaviour
{
    ORVIK_DECLARE_OBJECT(AudioListener, AudioBehaviour)
    // Serialized as a Behaviour only.

public:
    AudioListener(BaseAllocator* allocator, ObjectCreationMode mode);

    // The automatic mode resolves once to fixed or dynamic; fixed updates in fixed steps only,
    // dynamic every frame, any other value never.
    void Update() override;
    void FixedUpdate() override;
    void UpdateListenerAttributes();
    // Puts the units of the game object's audio filters on the manager's effects group.
    void ApplyFilters();
    void ReleaseFilters();

    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    ListNode<AudioListener>& GetListenerNode() { return m_Node; }

    static void InitializeClass();
    static void CleanupClass() {}

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
    ~AudioListener() override;

private:
    Vector3f m_LastPosition;
    int m_VelocityUpdateMode;
    ListNode<AudioListener> m_Node;
};

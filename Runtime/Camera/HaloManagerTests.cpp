// Halos: record handles, the integer fade by camera distance, and the records of halo components
// and of lights with a halo (colour and size from the render settings' halo strength).
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"

#include <gtest/gtest.h>

namespace
{
// Checks halo records from three sides: the manager's handle and fade rules called directly, the
// Halo component, and lights that draw halos. The fixture installs fresh managers in the global
// context, and tests attach components to game objects, activate them and read the resulting
// records. Teardown order matters: components go while the managers are still reachable, then each
// slot is emptied before its manager is destroyed, and finally the saved message handler returns.
class HaloTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedHandler = GetMessageHandler();
        // The class registrations run after the identifiers are set up and before the handlers are
        // initialized; the transform test depends on the handler registered here.
        GameObject::InitializeMessageIdentifiers();
        Halo::InitializeClass();
        Light::InitializeClass();
        GameObject::InitializeMessageHandlers();
        m_Halos = Make<HaloManager>(ManagerContext::kHaloManager);
        m_Settings = Make<RenderSettings>(ManagerContext::kRenderSettings);
    }
    void TearDown() override
    {
        // Attach inserts at the front, so walking backwards destroys the components in the order
        // they were attached.
        for (size_t i = m_Made.size(); i-- > 0;)
            DestroyEngineObject(m_Made[i]);
        for (int slot : {ManagerContext::kHaloManager, ManagerContext::kRenderSettings})
        {
            GameManager* manager = GetManagerContext().GetManager(slot);
            // Emptying the slot first means a lookup during destruction finds no manager rather
            // than a dying one.
            GetManagerContext().SetManager(slot, nullptr);
            DestroyEngineObject(manager);
        }
        GetMessageHandler() = m_SavedHandler;
    }
    template <class T> T* Make(int slot)
    {
        T* manager = static_cast<T*>(CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault));
        // AfterLoad is not called here, so the halo manager does not join a render manager through
        // this helper.
        manager->Reset();
        GetManagerContext().SetManager(slot, manager);
        return manager;
    }
    template <class T> T* Attach(GameObject& gameObject)
    {
        T* component = static_cast<T*>(CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault));
        component->Reset();
        gameObject.AttachComponent(*component);
        // Recorded so that TearDown can destroy it; tests do not destroy components themselves.
        m_Made.insert(m_Made.begin(), component);
        return component;
    }

    MessageHandler m_SavedHandler;
    CameraTestScope m_Scope;
    HaloManager* m_Halos = nullptr;
    RenderSettings* m_Settings = nullptr;
    std::vector<Object*> m_Made;
};

TEST_F(HaloTest, HandlesFollowTheLastRecordAndRemovalKeepsTheOrder)
{
    EXPECT_EQ(1, m_Halos->AddHalo());
    EXPECT_EQ(2, m_Halos->AddHalo());
    EXPECT_EQ(3, m_Halos->AddHalo());
    m_Halos->RemoveHalo(2);
    m_Halos->UpdateHalo(2, Vector3f(1, 2, 3), ColorRGBA32(1, 2, 3, 4), 7.0f, 8); // gone: ignored
    ASSERT_EQ(2u, m_Halos->GetRecords().size());
    EXPECT_EQ(1, m_Halos->GetRecords()[0].m_Handle);
    EXPECT_EQ(3, m_Halos->GetRecords()[1].m_Handle);
    // The last record still has handle 3, so the gap left by 2 is not filled.
    EXPECT_EQ(4, m_Halos->AddHalo());
    // The reference is taken after the final AddHalo, since growing the vector could move the
    // records.
    const HaloManager::Record& fresh = m_Halos->GetRecords().back();
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 255), fresh.m_Color);
    EXPECT_EQ(1.0f, fresh.m_Size);
    EXPECT_EQ(1u, fresh.m_LayerMask);
}

TEST_F(HaloTest, AHaloFadesInIntegersBetweenOnceAndTwiceItsSize)
{
    // With the size of 1 used below, depths read directly as multiples of the size. The case at
    // exactly -2 must return the colour unscaled: the fade formula would give 255 there and turn a
    // red of 200 into 199.
    const ColorRGBA32 color(200, 100, 50, 255);
    const struct
    {
        float m_Depth;
        bool m_Drawn;
        ColorRGBA32 m_Expected;
    } cases[] = {
        {-1.5f, true, ColorRGBA32(100, 50, 25, 127)}, // f = 128 of 256
        {-0.9f, false, ColorRGBA32(0, 0, 0, 0)},
        {0.5f, false, ColorRGBA32(0, 0, 0, 0)}, // behind
        {-3.0f, true, color},
        {-2.0f, true, color},
    };
    for (const auto& c : cases)
    {
        ColorRGBA32 out(0, 0, 0, 0);
        EXPECT_EQ(c.m_Drawn, HaloManager::FadedColor(color, 1.0f, c.m_Depth, out)) << c.m_Depth;
        // A rejected halo has no defined output colour, so only the return value is checked for
        // it.
        if (c.m_Drawn)
        {
            EXPECT_EQ(c.m_Expected, out) << c.m_Depth;
        }
    }
}

TEST_F(HaloTest, AHaloComponentKeepsItsRecordWhileEnabled)
{
    GameObject* gameObject = m_Scope.MakeGameObject("Glow", Vector3f(1, 2, 3));
    // A layer other than 0 tells the component's mask, 1 << 4 = 16, apart from the 1 a fresh
    // record starts with.
    gameObject->SetLayer(4);
    Halo* halo = Attach<Halo>(*gameObject);
    gameObject->Activate();
    ASSERT_EQ(1u, m_Halos->GetRecords().size());
    const HaloManager::Record& record = m_Halos->GetRecords()[0];
    EXPECT_EQ(halo->GetHandle(), record.m_Handle);
    EXPECT_EQ(ColorRGBA32(128, 128, 128, 255), record.m_Color);
    EXPECT_EQ(5.0f, record.m_Size);
    EXPECT_EQ(16u, record.m_LayerMask);
    // Nothing calls UpdateHalo here: the move has to reach the record through the
    // transform-changed message.
    GetTransformOf(*gameObject)->SetPosition(Vector3f(4, 5, 6));
    EXPECT_EQ(6.0f, m_Halos->GetRecords()[0].m_Position.z);
    // Disabling must both drop the record and zero the handle, or a later update could write to a
    // record that reuses the number.
    halo->SetEnabled(false);
    EXPECT_TRUE(m_Halos->GetRecords().empty());
    EXPECT_EQ(0, halo->GetHandle());
}

TEST_F(HaloTest, ALightHaloTakesItsColourAndSizeFromTheHaloStrength)
{
    GameObject* gameObject = m_Scope.MakeGameObject("Lamp", Vector3f(0, 0, 0));
    Light* light = Attach<Light>(*gameObject);
    light->SetDrawHalo(true);
    gameObject->Activate();
    ASSERT_EQ(1u, m_Halos->GetRecords().size());
    // Alpha is 128 here too, unlike the 255 of a default Halo component.
    EXPECT_EQ(ColorRGBA32(128, 128, 128, 128), m_Halos->GetRecords()[0].m_Color);
    EXPECT_EQ(5.0f, m_Halos->GetRecords()[0].m_Size);

    GameObject* other = m_Scope.MakeGameObject("Other lamp", Vector3f(0, 0, 0));
    Light* second = Attach<Light>(*other);
    second->SetRange(4.0f);
    second->SetDrawHalo(true);
    other->Activate();
    // Changing the setting must rewrite the records of lights that already exist. A range of 4 at
    // strength 0.25 gives size 1, while the first light's size halves from 5 to 2.5.
    m_Settings->SetHaloStrength(0.25f);
    ASSERT_EQ(2u, m_Halos->GetRecords().size());
    EXPECT_EQ(2.5f, m_Halos->GetRecords()[0].m_Size);
    EXPECT_EQ(1.0f, m_Halos->GetRecords()[1].m_Size);

    // The two ways to lose a record are tested separately: disabling the light, then clearing the
    // halo flag on one that is still enabled.
    light->SetEnabled(false);
    ASSERT_EQ(1u, m_Halos->GetRecords().size());
    EXPECT_EQ(0, light->GetHaloHandle());
    second->SetDrawHalo(false);
    EXPECT_TRUE(m_Halos->GetRecords().empty());
}
} // namespace

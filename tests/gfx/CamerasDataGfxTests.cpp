// The cameras test Data folder's level loaded in process on the ES 2.0 device (its behaviours
// stay without a script: no managed runtime here) and rendered for two frames: the render
// texture its off-screen camera draws into reads back blue.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Utilities/File.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"
#include "tests/gfx/GfxTestSupport.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Reads the level file mainData through a persistent manager, runs the camera loops and checks
// pixels copied from the off-screen camera's target. SetUp puts the camera scope, the base
// directory, the manager and the object creation hook in place, and LoadLevel needs all of them.
// The test body then drives the render manager owned by m_Scope. The base directory and the
// creation hook are shared by the whole process, so TearDown restores or clears them after it has
// destroyed what was loaded.
class CamerasDataGfxTest : public GfxDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        m_Scope.reset(new CameraTestScope());
        m_PreviousBase = GetBaseDirectory();
        // The manager is asked for bare file names such as mainData, so the base directory is
        // switched before anything is opened, and the old one is saved first.
        SetBaseDirectory(ORVIK_CAMERAS_DATA_DIR);
        m_Manager.reset(new PathNamePersistentManager(0, 2));
        InstallSerializedObjectCreation();
    }
    void TearDown() override
    {
        // The render texture is among the objects destroyed below, so it must not stay the active
        // target.
        RenderTexture::SetActive(nullptr);
        // Everything read from the two files, the render texture and the scripts included.
        std::set<int> loaded;
        // The IDs come from the manager, so they are collected before it is reset.
        m_Manager->GetLoadedInstanceIDsAtPath("mainData", loaded);
        m_Manager->GetLoadedInstanceIDsAtPath("sharedassets0.assets", loaded);
        for (GameObject* gameObject : m_GameObjects)
            gameObject->Deactivate(DeactivateMode::kComponentDestroyed);
        m_GameObjects.clear();
        // Each ID is looked up again at its turn, because destroying one object may already have
        // taken another with it.
        for (int instanceID : loaded)
            if (Object* object = LookupObjectByInstanceId(instanceID))
                DestroyObjectLocked(object);
        m_Scope.reset();
        m_Manager.reset();
        SerializedFile::SetCreateAndTransferObject(nullptr);
        SetBaseDirectory(m_PreviousBase);
        GfxDeviceTest::TearDown();
    }

    // Every object of the level's classes in the file, loaded; game objects activated last.
    void LoadLevel(const char* path)
    {
        SerializedFile* file = m_Manager->GetSerializedFile(path);
        ASSERT_NE(nullptr, file);
        std::vector<int> pathIDs;
        file->GetAllFileIDs(pathIDs, &IsClassRegisteredWithFactory);
        for (int pathID : pathIDs)
        {
            const int classID = file->GetClassID(pathID);
            if (classID != kClassIDGameObject && classID != kClassIDTransform && classID != kClassIDCamera &&
                classID != kClassIDMonoBehaviour)
                continue;
            const int instanceID = m_Manager->GetInstanceIDFromPathAndFileID(path, pathID);
            Object* object = m_Manager->LoadObject(instanceID);
            ASSERT_NE(nullptr, object);
            if (classID == kClassIDGameObject)
                m_GameObjects.push_back(static_cast<GameObject*>(object));
        }
        // Activation waits for a second pass so that the components in the file are loaded before
        // any game object wakes.
        for (GameObject* gameObject : m_GameObjects)
            gameObject->Activate();
    }

    std::unique_ptr<CameraTestScope> m_Scope;
    std::string m_PreviousBase;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
    std::vector<GameObject*> m_GameObjects;
};
} // namespace

TEST_F(CamerasDataGfxTest, TheOffscreenCameraFillsItsRenderTextureWithBlue)
{
    LoadLevel("mainData");
    for (int frame = 0; frame < 2; ++frame)
    {
        m_Scope->NextFrame();
        m_Scope->m_RenderManager->RenderOffscreenCameras();
        m_Scope->m_RenderManager->RenderCameras();
    }
    ASSERT_EQ(1u, m_Scope->m_RenderManager->GetOffscreenCameras().size());
    Camera* offscreen = m_Scope->m_RenderManager->GetOffscreenCameras().front();
    ASSERT_NE(nullptr, offscreen);
    RenderTexture* target = offscreen->GetTargetTexture();
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(64, target->GetWidth());

    RegisterEngineClassesForTests();
    Texture2D* readBack =
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
    // Same size as the target, so the probes can reach its last row and column, 63.
    ASSERT_TRUE(readBack->AllocateImage(64, 64, kTexFormatRGB24, false, 1));
    // ReadPixels copies from the active render texture, so the target is made active just for the
    // copy.
    ASSERT_TRUE(RenderTexture::SetActive(target));
    readBack->ReadPixels(0, 0, 0, 64, 64, 0, 0, false, false);
    RenderTexture::SetActive(nullptr);
    const int probes[][2] = {{0, 0}, {63, 0}, {0, 63}, {63, 63}, {32, 32}, {10, 50}};
    for (const auto& probe : probes)
    {
        SCOPED_TRACE(testing::Message() << probe[0] << ", " << probe[1]);
        const ColorRGBAf color = readBack->GetPixel(0, probe[0], probe[1]);
        // Exact comparison works because 0 and 255 in an 8-bit channel convert to exactly 0 and 1.
        EXPECT_EQ(0.0f, color.r);
        EXPECT_EQ(0.0f, color.g);
        EXPECT_EQ(1.0f, color.b);
    }
    // Created here and not read from a file, so the sweep in TearDown would not find it.
    DestroyEngineObject(readBack);
}

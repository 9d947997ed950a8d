// The unused-asset collection: what survives (the scene's references, hide flag 4, wrappers that
// scripts hold) and what goes, and the console lines with their counts.
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/DestructionTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/BaseClasses/ScriptingGCHandles.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferTestSupport.h"
#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// A scene component that uses one asset.
class AssetUser : public Component
{
public:
    typedef Component Super;
    static constexpr int kClassID = 196;
    AssetUser(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        // m_Asset is the only field this class adds to the transferred state, so it is the one
        // link from the scene to the test's assets.
        transfer.Transfer(m_Asset, "m_Asset");
    }
    void TransferTypeTree(TypeTreeTransfer& transfer) override { TransferObjectTypeTree(*this, transfer); }
    void TransferBinaryWrite(BinaryWriteTransfer& transfer) override { Transfer(transfer); }
    void TransferBinaryRead(BinaryReadTransfer& transfer) override { Transfer(transfer); }
    void TransferPPtrRemap(PPtrRemapTransfer& transfer) override { Transfer(transfer); }

    PPtr<Object> m_Asset;

protected:
    ~AssetUser() override {}
};

// Managed handles over fake wrappers: a collection frees every weakly held wrapper that no
// script variable holds.
class FakeHandles : public ScriptingGCHandles
{
public:
    // Pinned and weak handles differ only in the stored flag, which Collect reads to decide
    // whether the handle keeps its wrapper alive.
    uint32_t NewPinnedHandle(ScriptingObject* wrapper) override { return Add(wrapper, false); }
    uint32_t NewWeakHandle(ScriptingObject* wrapper) override { return Add(wrapper, true); }
    // Answers null for a weak handle whose wrapper Collect has freed; the entry itself stays in
    // the map until FreeHandle erases it.
    ScriptingObject* GetHandleTarget(uint32_t handle) override { return m_Handles[handle].first; }
    void FreeHandle(uint32_t handle) override { m_Handles.erase(handle); }
    void ClearCachedNativePointer(ScriptingObject*) override {}

    void Collect()
    {
        // The full set of survivors is built before any handle is cleared: a wrapper may sit under
        // a weak handle early in the map and under a strong one later, and the strong one must
        // count.
        std::set<ScriptingObject*> alive(m_HeldByScripts);
        for (std::pair<const uint32_t, std::pair<ScriptingObject*, bool>>& handle : m_Handles)
        {
            // The second member of the entry is the weak flag, so this adds the targets of strong
            // handles.
            if (!handle.second.second)
                alive.insert(handle.second.first);
        }
        for (std::pair<const uint32_t, std::pair<ScriptingObject*, bool>>& handle : m_Handles)
        {
            if (alive.count(handle.second.first) == 0)
                handle.second.first = nullptr;
        }
    }

    // A test inserts a wrapper here to play a script variable that still refers to it.
    std::set<ScriptingObject*> m_HeldByScripts;

private:
    uint32_t Add(ScriptingObject* wrapper, bool weak)
    {
        // The counter is raised before use, so the first handle is 1 and 0 is never handed out.
        m_Handles[++m_Next] = std::make_pair(wrapper, weak);
        return m_Next;
    }
    std::map<uint32_t, std::pair<ScriptingObject*, bool>> m_Handles;
    uint32_t m_Next = 0;
};

// The collection hook is a plain function pointer and its lambda can capture nothing, so it finds
// the fixture's handles through this global.
FakeHandles* s_Handles = nullptr;
std::string s_Console;
void CaptureConsole(const char* text, int)
{
    // Text is appended, so the lines of one pass can be compared as a single string, order
    // included.
    s_Console += text;
}

ScriptingObject* FakeWrapper(int n)
{
    // Distinct non-null addresses that the fake handles only compare and never dereference:
    // FakeWrapper(1) is 0x1010, FakeWrapper(2) is 0x1020.
    return reinterpret_cast<ScriptingObject*>(static_cast<uintptr_t>(0x1000 + 16 * n));
}

class GarbageCollectSharedAssetsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestClass<AssetUser>("AssetUser");
        TransferTestObject::Register();
        // The buffer is global and outlives a test, so text from the previous one is dropped
        // before the sink is installed.
        s_Console.clear();
        SetConsoleSink(CaptureConsole);
        OpenConsole();
        s_Handles = &m_Handles;
        SetScriptingGCHandles(&m_Handles);
        // The other two hooks stay null.
        UnusedAssetCollectionHooks hooks;
        hooks.m_CollectManagedHeap = [] { s_Handles->Collect(); };
        SetUnusedAssetCollectionHooks(hooks);
    }
    void TearDown() override
    {
        std::vector<Object*> objects;
        // Game objects go first and take their components with them; the second search then finds
        // only what is left.
        Object::FindObjectsOfClass(kClassIDGameObject, &objects);
        for (Object* object : objects)
            DestroyObjectImmediate(object);
        // The list still holds pointers to the destroyed game objects, so it is emptied before it
        // is filled again.
        objects.clear();
        Object::FindObjectsOfClass(kClassIDObject, &objects);
        for (Object* object : objects)
            DestroyObjectLocked(object);
        SetUnusedAssetCollectionHooks(UnusedAssetCollectionHooks());
        // m_Handles dies with the fixture, so it is uninstalled here, but only after the objects
        // that may hold handles in it are gone.
        SetScriptingGCHandles(nullptr);
        ResetConsoleForTests();
        SetConsoleSink(nullptr);
    }

    static TransferTestObject* Asset(Object* target = nullptr)
    {
        // Calls can be nested: Asset(Asset()) gives an asset that refers to a second one.
        TransferTestObject* asset = TransferTestObject::Make();
        asset->m_Target = target;
        return asset;
    }
    // Takes an ID because a pointer to a collected object would dangle.
    static bool Alive(int instanceID) { return LookupObjectByInstanceIdNoLock(instanceID) != nullptr; }

    FakeHandles m_Handles;
};
} // namespace

TEST_F(GarbageCollectSharedAssetsTest, KeepsWhatTheSceneReachesAndPrintsTheCounts)
{
    // Process-wide built-ins (the default shader, hidden and kept across unloads) may exist.
    std::vector<Object*> builtIns;
    Object::FindObjectsOfClass(kClassIDObject, &builtIns);
    for (Object* object : builtIns)
        ASSERT_TRUE(object->IsDontUnload()) << "left over by an earlier test: " << object->GetClassName();
    const int base = static_cast<int>(builtIns.size());
    char folder[] = "/tmp/orvik-gc-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string path = std::string(folder) + "/sharedassets0.assets";
    // The test puts no object into this file; opening it below gives the pass one serialized file
    // to close, which the second console line reports.
    ASSERT_TRUE(SerializedFileWriter().WriteToFile(path));
    std::unique_ptr<PathNamePersistentManager> manager(new PathNamePersistentManager(0, 2));
    ASSERT_NE(nullptr, manager->GetSerializedFile(path));

    // 3 scene objects, a chain of 795 assets that the scene uses, an asset kept across level
    // loads and the asset only it uses: 800 objects. 200 more that nothing reaches, some of
    // them referring into the chain.
    GameObject* scene = CreateGameObject("Scene", {"Transform", "AssetUser"});
    std::vector<int> chain;
    Object* next = nullptr;
    for (int i = 0; i < 795; ++i)
    {
        // Each new asset refers to the one before it, so the last one made leads to all 795 and a
        // single reference from the scene holds the whole chain.
        next = Asset(next);
        chain.push_back(next->GetInstanceID());
    }
    static_cast<AssetUser*>(scene->FindComponentDerivedFrom(AssetUser::kClassID))->m_Asset = next;
    // The inner asset gets no hide flag and survives only because the outer one refers to it.
    TransferTestObject* kept = Asset(Asset());
    // 13 is 8 + 4 + 1, so bit 4 is set among others.
    kept->SetHideFlags(13); // hidden and kept: the kept bit decides
    const int keptTarget = kept->m_Target.GetInstanceID();
    std::vector<int> garbage;
    // Odd entries refer to a living chain asset, as i = 1 does to chain[1]. Referring to something
    // that is kept must not keep the referrer.
    for (int i = 0; i < 200; ++i)
        garbage.push_back(Asset(i % 2 ? LookupObjectByInstanceIdNoLock(chain[i]) : nullptr)->GetInstanceID());
    // 3 scene objects + 795 chain assets + 2 for the kept pair + 200 unreachable ones = 1000.
    ASSERT_EQ(base + 1000, Object::FindObjectsOfClass(kClassIDObject, nullptr));

    GarbageCollectSharedAssets();
    EXPECT_EQ("\nUnloading 200 unused Assets to reduce memory usage. Loaded Objects now: " +
                  std::to_string(base + 800) +
                  ".\n"
                  "Unloading 1 Unused Serialized files (Serialized files now loaded: 0 / Dirty serialized files: 0)\n",
              s_Console);
    for (int id : chain)
        EXPECT_TRUE(Alive(id));
    for (int id : garbage)
        EXPECT_FALSE(Alive(id));
    EXPECT_TRUE(Alive(kept->GetInstanceID()));
    EXPECT_TRUE(Alive(keptTarget));
    // The mask drops the two lowest bits, so a higher bit left set after the pass fails here.
    EXPECT_EQ(0, scene->GetScratchMarks() & ~3); // reached and done, nothing else

    // The scene lets go of the chain: it goes too.
    static_cast<AssetUser*>(scene->FindComponentDerivedFrom(AssetUser::kClassID))->m_Asset = nullptr;
    GarbageCollectSharedAssets();
    for (int id : chain)
        EXPECT_FALSE(Alive(id));
    // 800 - 795 leaves 5: the game object, its two components, the kept asset and its target.
    EXPECT_EQ(base + 5, Object::FindObjectsOfClass(kClassIDObject, nullptr));

    // The manager goes before the folder that holds the file it had opened.
    manager.reset();
    std::string command = std::string("rm -rf '") + folder + "'";
    EXPECT_EQ(0, std::system(command.c_str()));
}

// The collection decides under the table lock and destroys outside it (see
// DestructionTestSupport.h): an unused asset whose destructor takes a lock that a thread looking
// an object up holds.
TEST_F(GarbageCollectSharedAssetsTest, DestroysUnusedAssetsOutsideTheTableLock)
{
    // The callback ignores the object it is given, since the pass has to find the unused asset by
    // itself.
    ExpectDestructorRunsOutsideTheTableLock("GarbageCollectSharedAssets",
                                            [](Object*) { GarbageCollectSharedAssets(); });
}

TEST_F(GarbageCollectSharedAssetsTest, WrappersThatScriptsStillHoldKeepTheirObjectsAndWhatTheyUse)
{
    TransferTestObject* held = Asset(Asset());
    // The target has no wrapper of its own, so it can survive only through the held asset.
    const int heldTarget = held->m_Target.GetInstanceID();
    TransferTestObject* dropped = Asset();
    held->SetCachedScriptingObject(FakeWrapper(1));
    dropped->SetCachedScriptingObject(FakeWrapper(2));
    // Only wrapper 1 is held, so Collect clears a weak handle to wrapper 2 and the object behind
    // it loses its last hold.
    m_Handles.m_HeldByScripts.insert(FakeWrapper(1));
    // Read before the pass, which deletes the object.
    const int droppedID = dropped->GetInstanceID();

    GarbageCollectSharedAssets();
    ASSERT_TRUE(Alive(held->GetInstanceID()));
    EXPECT_TRUE(Alive(heldTarget));
    EXPECT_EQ(FakeWrapper(1), held->GetCachedScriptingObject()); // strong again
    EXPECT_NE(0u, held->GetScriptHandle());
    EXPECT_FALSE(Alive(droppedID));
}

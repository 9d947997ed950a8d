// Test support for loading from serialized files: a fixture with a temporary data folder and a
// PathNamePersistentManager whose reads go through the engine's own transfer, and a writer that
// stores engine objects into a file of that folder at given path IDs. Test binaries only; main
// thread.
#pragma once

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class DataFolderTest : public testing::Test
{
protected:
    typedef std::vector<std::pair<int, Object*>> PlacedObjects; // (path ID, object)

    void SetUp() override
    {
        RegisterEngineClassesForTests();
        InstallSerializedObjectCreation();
        m_ObjectsBefore = InstanceIDsInTable();
        char pattern[] = "/tmp/orvik-data-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        m_PreviousBase = GetBaseDirectory();
        SetBaseDirectory(m_Folder);
        m_Manager.reset(new PathNamePersistentManager(0, 2));
    }
    void TearDown() override
    {
        // What the test loaded and kept goes with its files: a later test reuses the IDs.
        DestroyObjectsNotIn(m_ObjectsBefore);
        m_Manager.reset();
        SerializedFile::SetCreateAndTransferObject(nullptr);
        SetBaseDirectory(m_PreviousBase);
        const std::string command = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
    }

    // Writes the objects as the file `name` (in the data folder, or where it is remapped), each
    // at its path ID, through the engine's transfer; references between them and to other
    // files are kept. The in-memory objects are destroyed afterwards (list game objects before
    // their components) and their IDs forgotten, so the file is read afresh. `beforeDestroy`
    // may undo what a test broke on purpose, so that the written state is not destroyed.
    void WriteFile(const std::string& name, const PlacedObjects& objects,
                   const std::function<void()>& beforeDestroy = nullptr)
    {
        for (const std::pair<int, Object*>& entry : objects)
            ASSERT_TRUE(m_Manager->MakeObjectPersistent(entry.second->GetInstanceID(), name, entry.first));
        SerializedFileWriter writer;
        {
            PersistentManager::WriteFileScope scope(*m_Manager, name);
            for (const std::pair<int, Object*>& entry : objects)
            {
                std::vector<uint8_t> bytes;
                WriteObjectToBuffer(*entry.second, bytes, kOptionFileReferences);
                ASSERT_TRUE(
                    writer.AddObject(entry.first, entry.second->GetInstanceClassID(), bytes.data(), bytes.size()));
            }
            for (const ExternalReference& reference : scope.GetExternalReferences())
                writer.AddExternalReference(reference);
        }
        ASSERT_TRUE(writer.WriteToFile(m_Manager->RemapToAbsolutePath(name)));
        std::vector<int> ids;
        for (const std::pair<int, Object*>& entry : objects)
            ids.push_back(entry.second->GetInstanceID());
        ASSERT_TRUE(m_Manager->ForgetObjectsOfFile(name));
        if (beforeDestroy)
            beforeDestroy();
        // List game objects before their components: destroying one takes its components.
        for (int id : ids)
        {
            if (Object* object = LookupObjectByInstanceId(id))
                DestroyObjectImmediate(object);
        }
    }

    template <class T> T* NewObject()
    {
        return static_cast<T*>(CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault));
    }

    std::set<int> m_ObjectsBefore;
    std::string m_Folder;
    std::string m_PreviousBase;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
};

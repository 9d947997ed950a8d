// The built-in resource table: the whole table as registered, lookups by (class, file name)
// against a built-in resources file written in the test, and the rows that can never be found.
#include "Runtime/Misc/BuiltinResourceManager.h"

#include "Runtime/Misc/LoadingTestSupport.h"
#include "Runtime/Serialize/TransferTestSupport.h"
#include "tests/LogCapture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
// Each test fills a table of its own, so rows added by one test reach neither the others nor the
// process-wide table.
class BuiltinResourceManagerTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        // Runs first because the remap below uses the fixture's manager and folder.
        DataFolderTest::SetUp();
        TransferTestObject::Register();
        // Sends the built-in path to a file inside the test's folder, so the tests that write no
        // such file see it as missing.
        m_Manager->SetPathRemap(kBuiltinResourcesPath, JoinPath(m_Folder, "orvik default resources"));
        // Needed by the tests that register rows by hand, as the path goes into each row's
        // instance ID. Initialize sets the path itself.
        m_Table.SetResourcePath("Library/orvik default resources");
    }

    // The resources file with one test asset at file ID 7.
    void WriteResourcesFile()
    {
        TransferTestObject* asset = NewObject<TransferTestObject>();
        // A recognisable text, so that a lookup can prove the object was really read from the
        // file.
        asset->m_Text = "built in";
        WriteFile("Library/orvik default resources", {{7, asset}});
    }

    BuiltinResourceManager m_Table;
};

TEST_F(BuiltinResourceManagerTest, InitializeRegistersTheWholeTableSorted)
{
    m_Table.Initialize();
    EXPECT_EQ("Library/orvik default resources", m_Table.GetResourcePath());
    const std::vector<BuiltinResourceManager::Resource>& rows = m_Table.GetResources();
    ASSERT_EQ(113u, rows.size()); // 64 shaders and 49 other assets
    for (size_t i = 1; i < rows.size(); ++i)
    {
        const int order = std::strcmp(rows[i - 1].m_Name, rows[i].m_Name);
        // Asks for strictly rising keys, which shows both the sort order and that no pair of name
        // and class occurs twice.
        EXPECT_TRUE(order < 0 || (order == 0 && rows[i - 1].m_ClassID < rows[i].m_ClassID)) << rows[i].m_Name;
    }

    struct Row
    {
        const char* name;
        int classID;
        int fileID;
    };
    // One file name may stand for several assets; the class tells them apart.
    const Row expected[] = {
        {"Arial.ttf", kClassIDMaterial, 10100},
        {"Arial.ttf", kClassIDTexture2D, 10103},
        {"Arial.ttf", kClassIDFont, 10102},
        {"Normal-DiffuseFast.shader", kClassIDShader, 1},
        {"Font.shader", kClassIDShader, 10101},
        {"GameSkin/GameSkin.guiskin", kClassIDMonoBehaviour, 11000},
        {"Terrain", kClassIDMonoScript, 12000},
        {"New-Plane.fbx", kClassIDMesh, 10209},
        {"Default-Diffuse.mat", kClassIDMaterial, 10302},
    };
    for (const Row& row : expected)
    {
        // Walks all rows instead of using a lookup, so the table is checked independently of the
        // binary search, and counts matches to catch duplicates.
        int found = 0;
        for (const BuiltinResourceManager::Resource& resource : rows)
        {
            if (std::strcmp(resource.m_Name, row.name) == 0 && resource.m_ClassID == row.classID)
            {
                ++found;
                EXPECT_EQ(row.fileID, resource.m_FileID) << row.name;
                // The instance ID must match the one the manager gives for its own constant path,
                // which shows that the path set by Initialize leads to the same file.
                EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID(kBuiltinResourcesPath, row.fileID),
                          resource.m_InstanceID);
            }
        }
        EXPECT_EQ(1, found) << row.name << " " << row.classID;
    }
}

TEST_F(BuiltinResourceManagerTest, LookupsByClassAndName)
{
    WriteResourcesFile();
    m_Table.RegisterResource(7, "Test.asset", "TransferTestObject");
    // Shares name and file ID with the row above and differs only in class: the row is found, but
    // its object fails the class test.
    m_Table.RegisterResource(7, "Test.asset", "GameObject"); // the file's object is of another class
    // The file holds an object at ID 7 only, so this row exists without anything to load.
    m_Table.RegisterResource(9, "Missing.asset", "TransferTestObject");
    m_Table.SortResources();
    LogCapture log;

    Object* asset = m_Table.GetResource(TransferTestObject::kClassID, "Test.asset");
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ("built in", static_cast<TransferTestObject*>(asset)->m_Text);
    // The second request returns the same object, not another copy read from the file.
    EXPECT_EQ(asset, m_Table.GetResource(TransferTestObject::kClassID, "Test.asset"));
    EXPECT_TRUE(log.Take().empty());

    // No such row: null and silence.
    EXPECT_EQ(nullptr, m_Table.GetResource(TransferTestObject::kClassID, "test.asset"));
    // The name exists, but not under this class, so it counts as an unknown row and not as a
    // failed load.
    EXPECT_EQ(nullptr, m_Table.GetResource(kClassIDShader, "Test.asset"));
    EXPECT_EQ(nullptr, m_Table.GetResource(kClassIDNamedObject, "Test.asset")); // a base class is another key
    EXPECT_EQ(nullptr, m_Table.GetResource(TransferTestObject::kClassID, "Zzz"));
    EXPECT_TRUE(log.Take().empty());

    // A row whose object is missing or of another class.
    EXPECT_EQ(nullptr, m_Table.GetResource(kClassIDGameObject, "Test.asset"));
    EXPECT_EQ(nullptr, m_Table.GetResource(TransferTestObject::kClassID, "Missing.asset"));
    // Exactly two messages, in call order: the silent misses above must have added none.
    EXPECT_EQ((std::vector<std::string>{"The resource Test.asset could not be loaded from the resource file!",
                                        "The resource Missing.asset could not be loaded from the resource file!"}),
              log.Take());
    // The quiet lookup finds the same and reports nothing.
    EXPECT_EQ(asset, m_Table.FindResource(TransferTestObject::kClassID, "Test.asset"));
    EXPECT_EQ(nullptr, m_Table.FindResource(kClassIDGameObject, "Test.asset"));
    EXPECT_EQ(nullptr, m_Table.FindResource(TransferTestObject::kClassID, "Missing.asset"));
    EXPECT_TRUE(log.Take().empty());
    // The table holds instance IDs and no pointers, so destroying the asset leaves nothing
    // dangling in it.
    DestroyObjectImmediate(asset);
}

TEST_F(BuiltinResourceManagerTest, WithoutTheResourcesFileEveryKnownRowFails)
{
    // Filling the table succeeds without the file, since registration computes IDs and opens no
    // object.
    m_Table.Initialize();
    LogCapture log;
    // "Arial.ttf" is registered as a texture, a material and a font but not as a shader, so this
    // is a silent miss; the font request below finds its row and reports the failed load.
    EXPECT_EQ(nullptr, m_Table.GetResource(kClassIDShader, "Arial.ttf")); // no such row
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(nullptr, m_Table.GetResource(kClassIDFont, "Arial.ttf"));
    EXPECT_EQ(nullptr, m_Table.GetResource(kClassIDMonoScript, "Terrain"));
    EXPECT_EQ((std::vector<std::string>{"The resource Arial.ttf could not be loaded from the resource file!",
                                        "The resource Terrain could not be loaded from the resource file!"}),
              log.Take());
}

TEST_F(BuiltinResourceManagerTest, RowsOfUnregisteredClassesAreNeverFound)
{
    WriteResourcesFile();
    m_Table.RegisterResource(7, "Ghost.asset", "NoSuchClass");
    m_Table.SortResources();
    ASSERT_EQ(1u, m_Table.GetResources().size());
    // The row is kept with -1 and not dropped, so the table really holds something the next
    // lookups must avoid.
    EXPECT_EQ(-1, m_Table.GetResources()[0].m_ClassID);
    LogCapture log;
    // This key equals the row's own name and class ID, so only the early return in FindRow keeps
    // the row from being found.
    EXPECT_EQ(nullptr, m_Table.GetResource(-1, "Ghost.asset"));
    // The file does hold an object of this class at ID 7, yet the row cannot lead to it because
    // its class ID differs.
    EXPECT_EQ(nullptr, m_Table.GetResource(TransferTestObject::kClassID, "Ghost.asset"));
    EXPECT_TRUE(log.Take().empty());
}
} // namespace

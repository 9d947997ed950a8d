// Asset bundles over the packed test streams (tests/webstream), fed from memory through a test
// download: extraction and its failures, lookups by name, background loads, unloading.
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/LoadingTestSupport.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/CompressedFileStream.h"
#include "tests/Deadline.h"
#include "tests/LogCapture.h"
#include "tests/PackedStreamDownload.h"
#include "tests/TestPaths.h"
#include "tests/WebStreamBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace
{
// Drives bundle extraction, lookup, background loading and unloading against a real persistent
// manager and preload manager. A test creates a download, passes it to ExtractAssetBundle and then
// checks three places: the returned bundle, the streams the persistent manager has open, and the
// captured log. The fixture keeps the downloads alive in m_Downloads; clearing that list leaves
// the bundle as the last holder of its web stream, which several tests need. Afterwards bundles go
// first, then downloads, then the managers. A second fixture adds files belonging to the player,
// to show that bundles leave them alone.
class AssetBundleTest : public DataFolderTest
{
protected:
    // The order matters: Unload takes the preload manager's lock and closes files through the
    // persistent manager, so both must still exist while bundles are unloaded.
    void TearDown() override
    {
        TearDownBundles();
        m_Downloads.clear();
        ReleasePreloadManager();
        DataFolderTest::TearDown();
    }

    // Bundles left by a test give their files back before the persistent manager goes.
    static void TearDownBundles()
    {
        // The list is gathered before the first Unload because a successful Unload destroys the
        // bundle it is called on.
        std::vector<Object*> bundles;
        Object::FindObjectsOfClass(kClassIDAssetBundle, &bundles);
        for (Object* bundle : bundles)
        {
            // A bundle with neither a stream nor file names logs an error on Unload; the capture
            // keeps that out of the test output.
            LogCapture quiet;
            static_cast<AssetBundle*>(bundle)->Unload(false);
        }
    }

    PackedStreamDownload& Download(const std::string& name)
    {
        // The returned reference is to the download behind the stored pointer, so adding another
        // download leaves it valid. It ends when the entry is cleared or popped.
        m_Downloads.push_back(PackedStreamDownload::Make(ORVIK_TEST_WEBSTREAM_DIR, name));
        return *m_Downloads.back();
    }

    // The address under which a test download appears in the expected error messages.
    std::string Url(const std::string& name) const { return "http://127.0.0.1/" + name; }

    // Runs frames of the preload manager until the operation is done.
    static bool Finish(AsyncOperation& operation)
    {
        // The condition also does the work: each poll runs one main-thread update and then looks
        // at the operation, so a load finished in that update is noticed at once.
        return WaitUntil(
            [&]
            {
                GetPreloadManager().UpdatePreloading();
                return operation.IsDone();
            });
    }

    static const AssetInfo& First(const AssetBundle& bundle, const std::string& name)
    {
        // An unknown name yields an empty record whose asset has instance ID 0. It is static so
        // that the reference stays valid after the return; a reference to a found record lives
        // only as long as the bundle.
        static const AssetInfo kNone;
        const AssetBundle::Range range = bundle.GetPathRange(name);
        return range.first != range.second ? range.first->second : kNone;
    }

    std::vector<PackedStreamDownload::Ptr> m_Downloads;
};

// Takes over the reference that LoadAssetBundleAsync returns, without retaining, and releases it
// at the end of the scope. This also covers a failed ASSERT, which leaves the test early. Wrap a
// returned operation once, since every wrapper releases.
struct OperationReference
{
    explicit OperationReference(AsyncOperation* operation) : m_Operation(operation) {}
    ~OperationReference() { m_Operation->Release(); }
    AsyncOperation* operator->() const { return m_Operation; }
    AsyncOperation& operator*() const { return *m_Operation; }
    AsyncOperation* m_Operation;
};
} // namespace

TEST_F(AssetBundleTest, ABundleComesFromItsFirstFileAndTheSameDownloadGivesItAgain)
{
    LogCapture log;
    PackedStreamDownload& download = Download("heroes.orvik3d");
    AssetBundle* bundle = ExtractAssetBundle(download);
    ASSERT_NE(nullptr, bundle);
    // Extracting again must return the existing bundle instead of meeting its own files and
    // reporting a name conflict.
    EXPECT_EQ(bundle, ExtractAssetBundle(download));
    // The bundle is the object with file ID 1 in the stream's first file.
    EXPECT_EQ(bundle->GetInstanceID(), m_Manager->GetInstanceIDFromPathAndFileID("CustomAssetBundle-Heroes", 1));
    EXPECT_EQ(download.GetWebStream(), bundle->GetWebStream());
    EXPECT_STREQ("Heroes", bundle->GetName());
    EXPECT_EQ(AssetBundle::kHideFlags, bundle->GetHideFlags());
    EXPECT_TRUE(bundle->IsLeafForUnusedAssetScan());

    // Keys are lower case; equal keys keep the file's order; each asset's slice lists the asset
    // and what it references.
    const AssetInfo& hero = First(*bundle, "Characters/HERO");
    // Nothing has loaded the hero so far; turning the PPtr into a pointer does it.
    GameObject* heroObject = ObjectDynamicCast<GameObject>(static_cast<Object*>(hero.asset));
    ASSERT_NE(nullptr, heroObject);
    EXPECT_STREQ("Hero", heroObject->GetName());
    ASSERT_EQ(2, hero.preloadSize);
    const std::vector<PPtr<Object>>& table = bundle->GetPreloadTable();
    // Checked before indexing: a slice starting at 3 with two entries needs a table of at least 5.
    ASSERT_LE(size_t(hero.preloadIndex + 2), table.size());
    EXPECT_EQ(hero.asset, table[hero.preloadIndex]);
    EXPECT_EQ(kClassIDTransform, static_cast<Object*>(table[hero.preloadIndex + 1])->GetInstanceClassID());
    EXPECT_EQ(hero.asset, bundle->GetMainAsset().asset);
    // The main asset is a separate record, not a pointer into the container, so both its asset and
    // its slice start are compared with the hero's.
    EXPECT_EQ(hero.preloadIndex, bundle->GetMainAsset().preloadIndex);

    const AssetBundle::Range lore = bundle->GetPathRange("Lore");
    // Both records sit under the key "lore". The second object is nevertheless named "Notes":
    // lookups go by path, not by object name.
    ASSERT_EQ(2, std::distance(lore.first, lore.second));
    TextAsset* first = ObjectDynamicCast<TextAsset>(static_cast<Object*>(lore.first->second.asset));
    TextAsset* second = ObjectDynamicCast<TextAsset>(static_cast<Object*>(std::next(lore.first)->second.asset));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ("Told by the fire.", first->GetScriptText());
    EXPECT_STREQ("Notes", second->GetName());
    EXPECT_EQ(1, lore.first->second.preloadSize);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(AssetBundleTest, ASecondBundleWithAFileOfTheSameNameIsRefusedAndTheFirstStays)
{
    AssetBundle* bundle = ExtractAssetBundle(Download("heroes.orvik3d"));
    ASSERT_NE(nullptr, bundle);
    LogCapture log;
    EXPECT_EQ(nullptr, ExtractAssetBundle(Download("heroes-again.orvik3d")));
    EXPECT_EQ(std::vector<std::string>{"The asset bundle '" + Url("heroes-again.orvik3d") +
                                       "' can't be loaded because another asset bundle with the same files are "
                                       "already loaded"},
              log.Take());
    // The text is first read after the refusal, so this shows that the first bundle's file is
    // still open and readable, not merely that an object was already in memory.
    TextAsset* lore = ObjectDynamicCast<TextAsset>(static_cast<Object*>(First(*bundle, "lore").asset));
    ASSERT_NE(nullptr, lore);
    EXPECT_EQ("Told by the fire.", lore->GetScriptText());
    // The refused download has added nothing to the first bundle: this path still gives the empty
    // record.
    EXPECT_TRUE(First(*bundle, "other").asset.GetInstanceID() == 0);
}

TEST_F(AssetBundleTest, BackgroundLoads)
{
    AssetBundle* bundle = ExtractAssetBundle(Download("heroes.orvik3d"));
    ASSERT_NE(nullptr, bundle);
    const AssetInfo& hero = First(*bundle, "characters/hero");
    const std::vector<PPtr<Object>>& table = bundle->GetPreloadTable();
    // Asking the PPtr for its ID does not load the object. Dereferencing it here would spoil the
    // check below that nothing is loaded before the background load.
    const int transformID = table[hero.preloadIndex + 1].GetInstanceID();

    // An unknown name is done at once and never queued.
    {
        OperationReference missing(LoadAssetBundleAsync(*bundle, "nobody"));
        EXPECT_TRUE(missing->IsDone());
        EXPECT_EQ(1.0f, missing->GetProgress());
        EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    }
    // The empty name preloads the main asset's slice on the loading thread.
    ASSERT_EQ(nullptr, LookupObjectByInstanceId(hero.asset.GetInstanceID()));
    {
        OperationReference main(LoadAssetBundleAsync(*bundle, ""));
        ASSERT_TRUE(Finish(*main));
        EXPECT_NE(nullptr, LookupObjectByInstanceId(hero.asset.GetInstanceID()));
        // The transform is not the main asset itself but the second entry of its slice, so finding
        // it shows that the whole slice was read.
        EXPECT_NE(nullptr, LookupObjectByInstanceId(transformID));
    }
    // Loaded now: done at once, for any spelling of the name.
    OperationReference again(LoadAssetBundleAsync(*bundle, "Characters/Hero"));
    EXPECT_TRUE(again->IsDone());
}

TEST_F(AssetBundleTest, UnloadingKeepsOrDestroysTheLoadedObjectsAndFreesTheFileNames)
{
    // Both modes run on a freshly extracted bundle. The second pass also depends on the first
    // having released all its file names.
    for (bool unloadLoadedObjects : {false, true})
    {
        SCOPED_TRACE(unloadLoadedObjects);
        AssetBundle* bundle = ExtractAssetBundle(Download("heroes.orvik3d"));
        ASSERT_NE(nullptr, bundle);
        // IDs are noted now because the bundle, and in the second pass the text asset too, is gone
        // when they are looked up.
        const int bundleID = bundle->GetInstanceID();
        TextAsset* lore = ObjectDynamicCast<TextAsset>(static_cast<Object*>(First(*bundle, "lore").asset));
        ASSERT_NE(nullptr, lore);
        const int loreID = lore->GetInstanceID();
        // The stream's last reference goes with the bundle: only the bundle holds it now.
        m_Downloads.clear();

        LogCapture log;
        // Destroying the bundle drops its stream reference before the files are closed. Unload
        // therefore holds a reference of its own meanwhile, and this is the case where that one is
        // the last.
        bundle->Unload(unloadLoadedObjects);
        EXPECT_TRUE(log.Take().empty());
        EXPECT_EQ(nullptr, LookupObjectByInstanceId(bundleID));
        EXPECT_FALSE(m_Manager->IsStreamLoaded("CustomAssetBundle-Heroes"));
        if (unloadLoadedObjects)
            EXPECT_EQ(nullptr, LookupObjectByInstanceId(loreID));
        else
        {
            // The same object must remain, not a reloaded copy, and its text must not depend on
            // the closed file.
            ASSERT_EQ(lore, LookupObjectByInstanceId(loreID));
            EXPECT_EQ("Told by the fire.", lore->GetScriptText());
            // A kept object is no longer tied to a file, so no later Unload would remove it.
            DestroyObjectImmediate(lore);
        }
        // The names are free again.
        AssetBundle* other = ExtractAssetBundle(Download("heroes-again.orvik3d"));
        ASSERT_NE(nullptr, other);
        // This bundle uses the same file names as heroes.orvik3d, which the next pass extracts
        // again.
        other->Unload(true);
        m_Downloads.clear();
    }
}

TEST_F(AssetBundleTest, ABundleDestroyedWithoutUnloadClosesItsFilesBeforeItsStreamGoes)
{
    AssetBundle* bundle = ExtractAssetBundle(Download("heroes.orvik3d"));
    ASSERT_NE(nullptr, bundle);
    // Only the ID is taken, so the text asset stays unloaded and a later lookup would have to read
    // it from the file.
    const int loreID = First(*bundle, "lore").asset.GetInstanceID();
    m_Downloads.clear(); // the bundle holds the stream's last reference
    // This goes straight to the destructor with m_Unloading false, so the destructor itself has to
    // forget the objects and close the streams before it releases the web stream.
    DestroyObjectImmediate(bundle);
    EXPECT_FALSE(m_Manager->IsStreamLoaded("CustomAssetBundle-Heroes"));
    // What was not loaded cannot be read from freed blocks any more.
    LogCapture log;
    EXPECT_EQ(nullptr, LookupOrLoadObjectThreadSafe(loreID));
    EXPECT_NE(nullptr, ExtractAssetBundle(Download("heroes-again.orvik3d")));
}

TEST_F(AssetBundleTest, ABundleWithoutFilesLogsThatTheyAreGoneAndReleasesThePreloadLock)
{
    // Made in code with neither a web stream nor a name list, which sends Unload down its error
    // branch. That branch skips the destruction but must still reach UnlockPreloading.
    AssetBundle* empty = NewObject<AssetBundle>();
    const int emptyID = empty->GetInstanceID();
    LogCapture log;
    empty->Unload(false);
    EXPECT_EQ(std::vector<std::string>{"Resource file has already been unloaded."}, log.Take());
    EXPECT_EQ(empty, LookupObjectByInstanceId(emptyID)); // nothing was unloaded, the bundle stays
    // Unload left the bundle alive, so the test has to destroy it directly.
    DestroyObjectImmediate(empty);

    // The loading thread can take the loading mutex again.
    AssetBundle* bundle = ExtractAssetBundle(Download("heroes.orvik3d"));
    ASSERT_NE(nullptr, bundle);
    OperationReference main(LoadAssetBundleAsync(*bundle, ""));
    EXPECT_TRUE(Finish(*main));
}

TEST_F(AssetBundleTest, AStreamOfLevelsGetsAnEmptyBundleThatOwnsItsFiles)
{
    LogCapture log;
    AssetBundle* bundle = ExtractAssetBundle(Download("level-stream.orvik3d"));
    ASSERT_NE(nullptr, bundle);
    EXPECT_LT(bundle->GetInstanceID(), 0); // made at run time
    // A stream of levels contains no bundle object, so this one is created in memory and belongs
    // to no file.
    EXPECT_FALSE(bundle->IsPersistent());
    EXPECT_TRUE(bundle->GetContainer().empty());
    EXPECT_EQ(AssetBundle::kHideFlags, bundle->GetHideFlags());
    EXPECT_TRUE(m_Manager->IsStreamLoaded("BuildPlayer-Arena"));
    EXPECT_TRUE(m_Manager->IsStreamLoaded("BuildPlayer-Arena.sharedAssets"));
    GameObject* arena = ObjectDynamicCast<GameObject>(
        LookupOrLoadObjectThreadSafe(m_Manager->GetInstanceIDFromPathAndFileID("BuildPlayer-Arena", 1)));
    ASSERT_NE(nullptr, arena);
    EXPECT_STREQ("Arena", arena->GetName());
    // A level load by name finds the streamed level.
    std::string levelPath, sharedAssetsPath;
    int index = 0;
    // With -1 for the index the level has to be found by its name. The resulting paths are the
    // stream names, without a folder.
    ASSERT_TRUE(GetLevelPaths("Arena", -1, levelPath, sharedAssetsPath, index));
    EXPECT_EQ("BuildPlayer-Arena", levelPath);
    EXPECT_EQ("BuildPlayer-Arena.sharedAssets", sharedAssetsPath);
    // Although its container is empty, the bundle still closes the level and its shared assets,
    // because it knows them through its stream and not through its assets.
    bundle->Unload(true);
    EXPECT_FALSE(m_Manager->IsStreamLoaded("BuildPlayer-Arena"));
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(AssetBundleTest, DownloadsThatGiveNoBundle)
{
    struct Case
    {
        const char* stream;
        // True marks the download as failed before extraction. The stream itself is a good one, so
        // the missing bundle is due to the failure alone.
        bool failed;
        std::string expected; // "" for no log line
    };
    const Case cases[] = {
        // The request reports its own failure.
        {"heroes.orvik3d", true, ""},
        {"missing.orvik3d", false, "Failed to load asset bundle"},
        {"not-a-bundle.orvik3d", false, "The orvik3d file is not a valid asset bundle."},
        {"two-levels.orvik3d", false,
         "The asset bundle '" + Url("two-levels.orvik3d") +
             "' can't be loaded because it was not built with the right version or build target."},
        // The level registers, its shared assets do not: the level is unregistered again.
        {"half-built.orvik3d", false,
         "The asset bundle '" + Url("half-built.orvik3d") +
             "' can't be loaded because it was not built with the right version or build target."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stream);
        PackedStreamDownload& download = Download(c.stream);
        if (c.failed)
            download.SetFailed();
        LogCapture log;
        EXPECT_EQ(nullptr, ExtractAssetBundle(download));
        // A file that does not open also has the serialized file's own reason logged before.
        const std::vector<std::string> lines = log.Take();
        // Only the last line is compared, since the reason from the serialized file may come
        // before it. A download that failed by itself must add no line at all.
        if (c.expected.empty())
            EXPECT_TRUE(lines.empty());
        else
        {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(c.expected, lines.back());
            EXPECT_LE(lines.size(), 2u);
        }
        // All these names are checked after each case, so a stream that a failed extraction left
        // registered shows up in the case that caused it.
        EXPECT_FALSE(m_Manager->IsStreamLoaded("BuildPlayer-Arena"));
        EXPECT_FALSE(m_Manager->IsStreamLoaded("BuildPlayer-Start"));
        EXPECT_FALSE(m_Manager->IsStreamLoaded("CustomAssetBundle-Heroes"));
        m_Downloads.clear();
    }
}

TEST_F(AssetBundleTest, FieldsRoundTripThroughTheEngineTransfer)
{
    AssetBundle* bundle = NewObject<AssetBundle>();
    bundle->SetName("Heroes");
    // IDs 2 and 4 need no real objects behind them: the test compares IDs and never dereferences
    // the pointers.
    bundle->SetPreloadTable({PPtr<Object>::FromInstanceID(2), PPtr<Object>::FromInstanceID(4)});
    AssetInfo first;
    first.preloadIndex = 0;
    first.preloadSize = 2;
    first.asset = PPtr<Object>::FromInstanceID(2);
    bundle->AddAsset("characters/hero", first);
    // The record is reused for the next entry, since AddAsset stores a copy. The slices overlap on
    // purpose: the hero covers table entries 0 and 1, the lore entry 1 alone.
    first.preloadIndex = 1;
    first.preloadSize = 1;
    first.asset = PPtr<Object>::FromInstanceID(4);
    bundle->AddAsset("lore", first);
    first.preloadIndex = 0;
    first.preloadSize = 2;
    first.asset = PPtr<Object>::FromInstanceID(2);
    bundle->SetMainAsset(first);
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*bundle, bytes);
    // Reading goes into a second, empty bundle, so a field that the transfer skipped would show as
    // missing rather than keep its old value.
    AssetBundle* read = NewObject<AssetBundle>();
    ReadObjectFromBuffer(*read, bytes);
    ASSERT_EQ(2u, read->GetContainer().size());
    // The container is sorted by path, and "characters/hero" comes before "lore", so begin() is
    // the hero.
    EXPECT_EQ("characters/hero", read->GetContainer().begin()->first);
    EXPECT_EQ(2, read->GetContainer().begin()->second.preloadSize);
    EXPECT_EQ(4, read->GetPreloadTable()[1].GetInstanceID());
    EXPECT_EQ(2, read->GetMainAsset().asset.GetInstanceID());
    EXPECT_STREQ("Heroes", read->GetName());
    // The fixture could not remove these two: without a stream or names, Unload logs an error and
    // leaves the bundle alive.
    DestroyObjectImmediate(bundle);
    DestroyObjectImmediate(read);
}

namespace
{
// The player's own files in the data folder: global managers loaded from "mainData" (which is
// closed again, as the player does), a level that stays open, and files the player reads
// otherwise.
class PlayerFilesBundleTest : public AssetBundleTest
{
protected:
    void SetUp() override
    {
        AssetBundleTest::SetUp();
        // A manager's file ID is its slot plus one, both when the file is written here and when
        // Keep loads it.
        const int slots[] = {ManagerContext::kTimeManager, ManagerContext::kDelayedCallManager};
        PlacedObjects managers;
        for (int slot : slots)
            managers.push_back(
                {slot + 1, static_cast<Object*>(CreateDefaultManager(GetManagerContext().GetClassID(slot)))});
        WriteFile("mainData", managers);
        for (int slot : slots)
            Keep("mainData", slot + 1);
        // Closed only after Keep has loaded the managers from it. From here on they exist without
        // an open stream, and a bundle that took the name "mainData" would be claiming their file.
        m_Manager->UnloadStream("mainData");

        GameObject* arena = CreateGameObject("Arena", {"Transform"});
        ASSERT_NE(nullptr, arena);
        WriteFile("level1",
                  {{1, static_cast<Object*>(arena)}, {2, static_cast<Object*>(arena->GetComponentAtIndex(0))}});
        // Unlike mainData this stream stays open, so the tests can tell whether a bundle's unload
        // closes a stream that is not its own.
        Keep("level1", 1);

        // The folder has to exist first, because an ofstream creates files but no directories.
        ASSERT_TRUE(CreateDirectory(m_Folder + "/Managed"));
        for (const char* name : {"orvik default resources", "Managed/OrvikEngine.dll", "CustomAssetBundle-Local"})
            std::ofstream(m_Folder + "/" + name) << "the player's own";
    }
    void TearDown() override
    {
        // Bundles go before the player's objects, while the streams and managers they unload
        // through are still there.
        TearDownBundles();
        for (const std::pair<int, Object*>& kept : m_PlayerObjects)
        {
            // The ID is looked up first and the stored pointer only compared, so an object that a
            // failing test has already destroyed is not destroyed twice.
            if (LookupObjectByInstanceId(kept.first) == kept.second)
                DestroyObjectImmediate(kept.second);
        }
        AssetBundleTest::TearDown();
    }

    // Loads the object of the file and remembers it.
    void Keep(const std::string& file, int pathID)
    {
        const int instanceID = m_Manager->GetInstanceIDFromPathAndFileID(file, pathID);
        Object* object = LookupOrLoadObjectThreadSafe(instanceID);
        // A failed ASSERT returns from this helper only. SetUp carries on, and the object is then
        // missing from the list.
        ASSERT_NE(nullptr, object) << file << " " << pathID;
        m_PlayerObjects.push_back({instanceID, object});
    }

    void ExpectPlayerFilesIntact()
    {
        // Comparing pointers and not just presence catches an object that was destroyed and loaded
        // again under the same ID.
        for (const std::pair<int, Object*>& kept : m_PlayerObjects)
            EXPECT_EQ(kept.second, LookupObjectByInstanceId(kept.first)) << "instance ID " << kept.first;
        EXPECT_TRUE(m_Manager->IsStreamLoaded("level1"));
        // A bundle that managed to register "mainData" would make this stream appear loaded.
        EXPECT_FALSE(m_Manager->IsStreamLoaded("mainData"));
    }

    std::vector<std::pair<int, Object*>> m_PlayerObjects;
};
} // namespace

TEST_F(PlayerFilesBundleTest, ABundleNamingAFileItMayNotHaveIsRefusedWholeAndRegistersNothing)
{
    // Kept loaded throughout: the last case needs a name that is taken, and the end of the test
    // needs an accepted bundle to unload.
    AssetBundle* heroes = ExtractAssetBundle(Download("heroes.orvik3d"));
    ASSERT_NE(nullptr, heroes);
    const std::string invalid = "The orvik3d file is not a valid asset bundle.";
    const std::string playerFile = "The asset bundle '" + Url("crafted.orvik3d") +
                                   "' can't be loaded because it holds a file of the same name as a file of the player";
    const std::string alreadyLoaded = "The asset bundle '" + Url("crafted.orvik3d") +
                                      "' can't be loaded because another asset bundle with the same files are "
                                      "already loaded";
    struct Case
    {
        std::string name; // listed beside "CustomAssetBundle-New"
        std::string expected;
    };
    // The names fail for different reasons: no bundle prefix, a good prefix followed by "..", "."
    // or an empty path part, an empty name, a repeat within the stream, a file in the player's
    // folder, and a stream already open. Repeats and player files match regardless of case, so
    // "LOCAL" meets "Local".
    const Case cases[] = {
        {"mainData", invalid},
        {"orvik default resources", invalid},
        {"Managed/OrvikEngine.dll", invalid},
        {"CustomAssetBundle-../../x", invalid},
        {"CustomAssetBundle-x/../../mainData", invalid},
        {"BuildPlayer-x//y", invalid},
        {"BuildPlayer-x/./y", invalid},
        {"", invalid},
        {"CustomAssetBundle-new", invalid}, // the same stream as "CustomAssetBundle-New"
        {"CustomAssetBundle-Local", playerFile},
        {"CustomAssetBundle-LOCAL", playerFile},
        {"CustomAssetBundle-Heroes", alreadyLoaded},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("\"" + c.name + "\"");
        // The acceptable name comes first, so registering files one by one would leave it behind
        // when the second is refused. The contents are filler and no serialized files: trying to
        // open one would log a further reason and break the comparison with a single line.
        const std::vector<uint8_t> bytes = WebStreamBuilder::MakeStream(
            {{"CustomAssetBundle-New", std::vector<uint8_t>(64, 1)}, {c.name, std::vector<uint8_t>(64, 2)}});
        m_Downloads.push_back(PackedStreamDownload::FromBytes("crafted.orvik3d", bytes));
        PackedStreamDownload& download = *m_Downloads.back();
        LogCapture log;
        EXPECT_EQ(nullptr, ExtractAssetBundle(download));
        EXPECT_EQ(std::vector<std::string>{c.expected}, log.Take());
        // Both entries, even the one with the empty name, must have reached the directory.
        // Otherwise the refusal could come from a stream that failed to unpack instead of from the
        // name.
        ASSERT_EQ(2u, download.GetWebStream()->GetDecompressor().GetDirectory().size());
        EXPECT_FALSE(m_Manager->IsStreamLoaded("CustomAssetBundle-New"));
        // In the alreadyLoaded case the name is rightly open, as it belongs to the heroes bundle.
        if (c.expected != alreadyLoaded)
        {
            EXPECT_FALSE(m_Manager->IsStreamLoaded(c.name));
        }
        ExpectPlayerFilesIntact();
        // Drops the download before the next case builds another one with the same file name.
        m_Downloads.pop_back();
    }

    // The bundle that was accepted unloads its own files only.
    LogCapture log;
    // Unloading with true is the harsher mode, as it also destroys loaded objects; the player's
    // managers and level object must survive it.
    heroes->Unload(true);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(m_Manager->IsStreamLoaded("CustomAssetBundle-Heroes"));
    ExpectPlayerFilesIntact();
}

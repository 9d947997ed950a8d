/*
 * Holds the class registry, its derived-from matrix and its factory to the class list, which a
 * macro turns into expected rows. The fixture registers the engine classes before each test, and
 * the tests then query that one process-wide registry. Refusals are checked through the instance
 * ID counter: a test reserves an ID, works out its successor, and expects the next reservation to
 * return exactly that. Tests that swap a factory or add callbacks put the entry back, because
 * later tests in the process see the same state.
 */
#include "Runtime/BaseClasses/ClassRegistry.h"

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Utilities/LogAssert.h"

#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{
struct ListRow
{
    int m_ClassID;
    const char* m_Name;
    int m_BaseClassID;
    ListedClassKind m_Kind;
};

// The trailing comma lets the expanded entries run together as one initializer list. An entry
// (114, MonoBehaviour, Behaviour, Concrete) would become {114, "MonoBehaviour", kClassIDBehaviour,
// kListedConcrete}.
#define ORVIK_TEST_ROW(id, Name, Base, Kind) {id, #Name, kClassID##Base, kListed##Kind},
const ListRow kRows[] = {ORVIK_CLASS_LIST(ORVIK_TEST_ROW)};
#undef ORVIK_TEST_ROW

class ClassRegistryTest : public testing::Test
{
protected:
    void SetUp() override { RegisterEngineClassesForTests(); }
};
} // namespace

TEST_F(ClassRegistryTest, EveryListedClassIsRegisteredWithItsNameBaseKindAndFactory)
{
    EXPECT_EQ(110, kListedClassCount);
    // The matrix side is an ID limit, not a class count: valid IDs run from 0 to 199, with gaps.
    EXPECT_EQ(200, GetMaxClassID());
    std::vector<int> all;
    FindAllDerivedClasses(kClassIDObject, &all, false);
    // Test-only classes (unused IDs) that other tests of this process registered do not count.
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](int classID) { return GetListedClassKind(classID) == kListedUnknown; }),
              all.end());
    // The root is among the 110, since a class counts as derived from itself.
    EXPECT_EQ(110u, all.size());

    for (const ListRow& row : kRows)
    {
        SCOPED_TRACE(row.m_Name);
        const ClassInfo* info = FindClassInfo(row.m_ClassID);
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(row.m_Name, info->m_ClassName);
        EXPECT_EQ(row.m_ClassID, ClassNameToId(row.m_Name));
        EXPECT_EQ(row.m_Name, ClassIdToName(row.m_ClassID));
        EXPECT_EQ(row.m_Kind == kListedAbstract, info->m_IsAbstract);
        // Comparing pointers is enough, as the registry keeps one ClassInfo per ID and its map
        // nodes never move.
        const ClassInfo* expectedBase = row.m_BaseClassID == kClassIDNone ? nullptr : FindClassInfo(row.m_BaseClassID);
        EXPECT_EQ(expectedBase, info->m_Base);

        // The matrix row equals the base chain: derived from each ancestor, from nothing else.
        std::vector<bool> onChain(kMaxClassID, false);
        for (const ClassInfo* base = info; base; base = base->m_Base)
            onChain[base->m_ClassID] = true;
        // Walks all 200 columns of the row, so a stray bit fails as surely as a missing one.
        for (int other = 0; other < kMaxClassID; ++other)
            ASSERT_EQ(onChain[other], IsClassDerivedFrom(row.m_ClassID, other)) << "base " << other;

        // Only Concrete classes are made, and a refusal uses no instance ID.
        const int taken = ReserveRuntimeInstanceId();
        // Worked out before the factory runs: a creation that succeeds must take exactly this ID,
        // and a refused one must leave it for the next reservation.
        const int next = NextRuntimeInstanceIdAfter(taken);
        Object* object = CreateObjectFromClassId(row.m_ClassID, 0, nullptr, kCreateObjectDefault);
        if (row.m_Kind == kListedConcrete)
        {
            ASSERT_NE(nullptr, object);
            EXPECT_EQ(row.m_ClassID, object->GetInstanceClassID());
            EXPECT_EQ(next, object->GetInstanceID());
            EXPECT_EQ(object, LookupObjectByInstanceIdNoLock(object->GetInstanceID()));
            EXPECT_GE(info->m_Size, static_cast<int>(sizeof(Object)));
            DestroyEngineObject(object);
        }
        else
        {
            EXPECT_EQ(nullptr, object);
            EXPECT_EQ(next, ReserveRuntimeInstanceId());
        }
    }
}

TEST_F(ClassRegistryTest, DerivedFromQueries)
{
    struct Case
    {
        int m_Derived;
        int m_Base;
        bool m_Expected;
    };
    // As unsigned, -1 becomes 4294967295, so one comparison with the side rejects negative and
    // large IDs alike. Base 200 must be refused before indexing: d * 200 + 200 is column 0 of row
    // d + 1, another class's bit.
    const Case cases[] = {
        {kClassIDMonoBehaviour, kClassIDBehaviour, true},
        {kClassIDMonoBehaviour, kClassIDComponent, true},
        {kClassIDMonoBehaviour, kClassIDEditorExtension, true},
        {kClassIDMonoBehaviour, kClassIDObject, true},
        {kClassIDBehaviour, kClassIDMonoBehaviour, false},
        {kClassIDMonoBehaviour, kClassIDNamedObject, false},
        {kClassIDCubemap, kClassIDTexture, true},
        {kClassIDTimeManager, kClassIDEditorExtension, false},
        {-1, kClassIDObject, false},
        {kClassIDObject, -1, false},
        {200, kClassIDObject, false},
        {kClassIDObject, 200, false},
        {100000, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.m_Expected, IsClassDerivedFrom(c.m_Derived, c.m_Base)) << c.m_Derived << " from " << c.m_Base;
}

TEST_F(ClassRegistryTest, FindAllDerivedClassesListsTheConcreteCollidersInIdOrder)
{
    std::vector<int> concrete;
    FindAllDerivedClasses(kClassIDCollider, &concrete, true);
    // Ascending order comes from walking the ID-ordered map. Collider itself, 56, is abstract and
    // so appears only in the second list. A new collider class has to be added to both.
    EXPECT_EQ((std::vector<int>{64, 65, 135, 136, 140, 143, 146}), concrete);

    std::vector<int> all;
    FindAllDerivedClasses(kClassIDCollider, &all, false);
    EXPECT_EQ((std::vector<int>{56, 64, 65, 135, 136, 140, 143, 146}), all);
}

TEST_F(ClassRegistryTest, NameAndIdLookups)
{
    EXPECT_EQ(4, ClassNameToId("Transform"));
    EXPECT_EQ(114, ClassNameToIdCStr("MonoBehaviour"));
    EXPECT_EQ(-1, ClassNameToId("NoSuchClass"));
    EXPECT_EQ(-1, ClassNameToId("transform")); // byte-wise: case matters
    EXPECT_EQ(-1, ClassNameToIdCStr(nullptr));
    // 7 is a gap inside the matrix range, while -1 and 5000 lie outside it; all three get the
    // shared empty name.
    EXPECT_EQ("", ClassIdToName(7));
    EXPECT_EQ("", ClassIdToName(-1));
    EXPECT_EQ("", ClassIdToName(5000));
    EXPECT_EQ("GameObject", ClassIdToName(1));
    EXPECT_EQ(nullptr, FindClassInfo(7));
    EXPECT_EQ(kClassIDBehaviour, GetSuperClassID(kClassIDMonoBehaviour));
    // 0 stands for both "no base" and "not registered", so the result alone cannot tell them
    // apart.
    EXPECT_EQ(0, GetSuperClassID(kClassIDObject));
    EXPECT_EQ(0, GetSuperClassID(7));
}

TEST_F(ClassRegistryTest, FactoryRefusesUnknownAbstractAndUnbuiltClassesAndBadModes)
{
    const int taken = ReserveRuntimeInstanceId();
    for (int classID :
         std::vector<int>{kClassIDObject, kClassIDGameManager, kClassIDNamedObject, kClassIDCollider, 7, -1, 500})
        EXPECT_EQ(nullptr, CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault)) << classID;
    // 3 is one past the last mode. The mode is checked before the class is looked up.
    EXPECT_EQ(nullptr,
              CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, static_cast<ObjectCreationMode>(3)));
    // One check covers all eight refusals above, since any ID used by one of them would shift this
    // reservation.
    EXPECT_EQ(NextRuntimeInstanceIdAfter(taken), ReserveRuntimeInstanceId());
}

namespace
{
// A test-only stand-in for a behaviour class.
class StandInBehaviour : public EditorExtension
{
public:
    // Borrows a registered ID, so registry queries follow NetworkView's base chain although the
    // C++ class derives straight from EditorExtension.
    static constexpr int kClassID = kClassIDNetworkView;
    StandInBehaviour(BaseAllocator* allocator, ObjectCreationMode mode) : EditorExtension(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }
};

// Acts as a failed allocation: the factory is found and called but yields no object.
Object* ProduceNull(BaseAllocator*, ObjectCreationMode)
{
    return nullptr;
}
} // namespace

TEST_F(ClassRegistryTest, TestFactoryHookStandsInForAClass)
{
    const ClassFactoryEntry previous = SetClassFactoryForTests(
        kClassIDNetworkView, ClassFactoryEntry{&ProduceObject<StandInBehaviour>, sizeof(StandInBehaviour)});
    Object* object = CreateObjectFromClassId(kClassIDNetworkView, 0, nullptr, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    EXPECT_TRUE(object->IsDerivedFrom(kClassIDBehaviour));
    EXPECT_EQ(object, ObjectDynamicCast(object, kClassIDComponent));
    EXPECT_EQ(nullptr, ObjectDynamicCast(object, kClassIDCollider));
    EXPECT_EQ(1, Object::FindObjectsOfClass(kClassIDNetworkView, nullptr));
    DestroyEngineObject(object);

    // A factory that makes nothing uses no instance ID either.
    SetClassFactoryForTests(kClassIDNetworkView, ClassFactoryEntry{&ProduceNull, 0});
    const int taken = ReserveRuntimeInstanceId();
    EXPECT_EQ(nullptr, CreateObjectFromClassId(kClassIDNetworkView, 0, nullptr, kCreateObjectDefault));
    EXPECT_EQ(NextRuntimeInstanceIdAfter(taken), ReserveRuntimeInstanceId());

    // The class's own factory is back.
    SetClassFactoryForTests(kClassIDNetworkView, previous);
    Object* own = CreateObjectFromClassId(kClassIDNetworkView, 0, nullptr, kCreateObjectDefault);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(kClassIDNetworkView, own->GetInstanceClassID());
    DestroyEngineObject(own);
}

namespace
{
// Callbacks are plain function pointers and cannot carry state, so they count here: slot 0 for the
// replaced callback, slot 1 for its replacement.
int s_InitializeCalls[2];

void InitializeFirst()
{
    ++s_InitializeCalls[0];
}
void InitializeSecond()
{
    ++s_InitializeCalls[1];
}
} // namespace

TEST_F(ClassRegistryTest, DuplicateRegistrationLogsOnceAndKeepsTheLaterCallbacks)
{
    s_InitializeCalls[0] = s_InitializeCalls[1] = 0; // from an earlier run in this process
    LogCapture log;
    const int unusedID = 199;
    // One non-null callback is enough to mark the entry as taken, which is what makes the second
    // call a duplicate.
    RegisterClassCallbacks(unusedID, nullptr, &InitializeFirst, nullptr);
    EXPECT_TRUE(log.TakeEntries().empty());
    RegisterClassCallbacks(unusedID, nullptr, &InitializeSecond, nullptr);
    const std::vector<LogCapture::Entry> logged = log.TakeEntries();
    ASSERT_EQ(1u, logged.size());
    EXPECT_EQ("ClassID: 199 is already registered. ClassID's have to be unique", logged[0].message);
    EXPECT_EQ(kLogTypeError, logged[0].type);

    // Runs the initialize callbacks of every class in the table, not just this test's, hence the
    // full clean-up below.
    InitializeAllClasses();
    EXPECT_EQ(0, s_InitializeCalls[0]);
    EXPECT_EQ(1, s_InitializeCalls[1]);
    // What the classes started (the physics kit, the behaviour managers) stops with them.
    CleanupAllClasses();

    // The clean-up dropped the callback table, so this makes a new one of 199 + 1 = 200 empty
    // entries and logs nothing.
    RegisterClassCallbacks(unusedID, nullptr, nullptr, nullptr); // back to an unused entry
}

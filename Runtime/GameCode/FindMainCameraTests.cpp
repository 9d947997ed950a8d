/*
 * Builds a set of game objects that the main-camera search must pass over, checks that it finds
 * nothing, then adds two valid cameras and expects the first. TestCamera stands in for a camera by
 * being registered under the camera's class ID as its base.
 */
#include "Runtime/GameCode/FindMainCamera.h"

#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/GameCode/BehaviourTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A test-only class registered as derived from the camera class (whose C++ class does not exist
// yet), so the search finds it as a camera.
class TestCamera : public TestBehaviour
{
public:
    typedef TestBehaviour Super;
    // Hides the inherited ID, so MakeBehaviour creates this class and not a plain TestBehaviour.
    static constexpr int kClassID = 184;
    using TestBehaviour::TestBehaviour;
    int GetInstanceClassID() const override { return kClassID; }
};
} // namespace

TEST(FindMainCameraTest, TheFirstEnabledCameraOfTheActiveMainCameraObjectsInListOrder)
{
    BehaviourTestScope scope;
    RegisterTestClass<TestCamera>("TestCamera", kClassIDCamera);
    EXPECT_EQ(nullptr, FindMainCamera());

    auto makeTagged = [&scope](const char* name, uint16_t tag, bool active)
    {
        // Created inactive so that the tag is in place before the object becomes active.
        GameObject* gameObject = scope.MakeGameObject(name, false);
        gameObject->SetTag(tag);
        if (active)
            gameObject->Activate();
        return gameObject;
    };
    // Four objects that must not match: wrong tag, inactive, no camera, and first camera disabled.
    GameObject* untagged = makeTagged("untagged", kUntagged, true);
    scope.MakeBehaviour<TestCamera>(*untagged);
    GameObject* inactive = makeTagged("inactive", kMainCameraTag, false);
    scope.MakeBehaviour<TestCamera>(*inactive);
    makeTagged("no camera", kMainCameraTag, true);
    GameObject* disabledFirst = makeTagged("disabled first", kMainCameraTag, true);
    scope.MakeBehaviour<TestCamera>(*disabledFirst)->SetEnabled(false);
    scope.MakeBehaviour<TestCamera>(*disabledFirst); // only the first camera of an object counts
    EXPECT_EQ(nullptr, FindMainCamera());

    GameObject* first = makeTagged("first", kMainCameraTag, true);
    TestCamera* expected = scope.MakeBehaviour<TestCamera>(*first);
    // An equally valid camera later in the list, so the result depends on order.
    GameObject* second = makeTagged("second", kMainCameraTag, true);
    scope.MakeBehaviour<TestCamera>(*second);
    EXPECT_EQ(expected, FindMainCamera());
}

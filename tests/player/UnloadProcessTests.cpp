// Unloading unused assets through the whole player: a script yields
// Resources.UnloadUnusedAssets() from a coroutine and is resumed once the collection has deleted
// the level's text asset that nothing refers to, while the one its field holds stays; then it
// quits (tests/player/unload/content).
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

TEST(UnloadProcess, ACoroutineYieldingTheUnloadResumesAfterTheUnreferencedAssetIsGone)
{
    const RunResult run = RunPlayer({"--headless", "--unpaced", "--data", ORVIK_UNLOAD_DATA_DIR, "--frames", "100000"});
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;

    // In this order, the collection's own line between the yield and the resumption. The frame
    // count only bounds the run: the script quits once it has been resumed.
    ExpectLinesInOrder(run.output, {
                                       "before: UnloadProbe,kept,orphan\n",
                                       "\nUnloading ",
                                       "resumed: done True, kept kept\n",
                                       "after: UnloadProbe,kept\n",
                                   });
}

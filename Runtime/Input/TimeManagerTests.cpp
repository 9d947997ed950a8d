/*
 * Drives the game clock from a real-time source that moves only when a test moves it, so each
 * frame has a known length and game time can be compared with worked values. The fixture creates a
 * TimeManager on that source, Frame adds real seconds and runs one Update, and StartMeasuring gets
 * past the two frames after a reset that ignore real time. The tests then cover clamping, scaling,
 * fixed steps, capture, the settings' bounds and their serialized form. The clock reading is
 * static and is set back to 100 for each test.
 */
#include "Runtime/Input/TimeManager.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// A time manager on a clock the test moves by hand.
class TimeManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        s_Clock = 100.0;
        // The source must be in place before the object is created: the constructor runs
        // ResetTime, which takes its zero time from this clock.
        SetElapsedTimeSource(&ReadClock);
        m_Time = ObjectDynamicCast<TimeManager>(
            CreateObjectFromClassId(kClassIDTimeManager, 0, nullptr, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Time);
    }
    void TearDown() override
    {
        DestroyEngineObject(m_Time);
        SetElapsedTimeSource(nullptr);
    }

    // One player-loop frame that took `seconds` of real time.
    void Frame(double seconds)
    {
        s_Clock += seconds;
        m_Time->Update();
    }
    // Reset, then the two frames whose real duration is never measured.
    void StartMeasuring()
    {
        // The reset raises two flags and each Update clears one. Game time then stands at 0.02 x
        // time scale, and the next Frame is the first one measured. The time scale survives the
        // reset.
        m_Time->ResetTime();
        Frame(0.5);
        Frame(0.5);
    }

    static double ReadClock() { return s_Clock; }
    static double s_Clock;
    TimeManager* m_Time = nullptr;
};
double TimeManagerTest::s_Clock = 0.0;

// The float value of the default 1/3 maximum step. The exact comparisons below need the same
// rounding.
const float kMaxStep = 0.33333334f;
} // namespace

TEST_F(TimeManagerTest, AfterAResetTheFirstFrameStandsStillAndTheSecondStepsByAnUnmeasuredFrame)
{
    for (float scale : {1.0f, 0.5f, 2.0f})
    {
        SCOPED_TRACE(scale);
        m_Time->SetTimeScale(scale);
        m_Time->ResetTime();
        EXPECT_EQ(0.0, m_Time->GetCurTime());
        // A reset reports the plain 0.02 step; the time scale enters only with the second frame.
        EXPECT_EQ(0.02f, m_Time->GetDeltaTime());

        Frame(0.5);
        EXPECT_EQ(0.0, m_Time->GetCurTime());
        EXPECT_EQ(1, m_Time->GetFrameCount());

        Frame(0.5); // real time is ignored
        // Multiplied in float and then widened, as Update does it. A product in double would
        // differ in its last digits and fail the exact comparison.
        const double second = static_cast<double>(scale * 0.02f);
        EXPECT_EQ(second, m_Time->GetCurTime());
        EXPECT_FLOAT_EQ(scale * 0.02f, m_Time->GetDeltaTime());
        EXPECT_FLOAT_EQ(scale * 0.02f, m_Time->GetSmoothDeltaTime()); // first delta seeds the average

        Frame(0.05); // measured from the second frame on
        EXPECT_NEAR(second + 0.05 * scale, m_Time->GetCurTime(), 1e-6);
        EXPECT_NEAR(0.05 * scale, m_Time->GetDeltaTime(), 1e-6);
        // The average takes a fifth of the new delta. At scale 1 that is 0.2 x 0.05 + 0.8 x 0.02 =
        // 0.026.
        EXPECT_NEAR(0.2 * 0.05 * scale + 0.8 * 0.02 * scale, m_Time->GetSmoothDeltaTime(), 1e-6);
        EXPECT_NEAR(1.0 / (0.05 * scale), m_Time->GetInvDeltaTime(), 1e-2);
        EXPECT_EQ(3, m_Time->GetFrameCount());
        EXPECT_EQ(3, m_Time->GetRenderedFrameCount());

        Frame(0.05);
        EXPECT_NEAR(second + 0.1 * scale, m_Time->GetCurTime(), 1e-6);
    }
}

TEST_F(TimeManagerTest, AFrameLongerThanTheMaximumStepIsClampedAndScaled)
{
    for (float scale : {1.0f, 0.5f})
    {
        SCOPED_TRACE(scale);
        m_Time->SetTimeScale(scale);
        StartMeasuring();
        const double before = m_Time->GetCurTime();
        Frame(2.0);
        // The limit applies to the real duration and the scale comes after it: 2 s becomes 0.333
        // s, which at scale 0.5 moves game time by 0.167 s.
        EXPECT_EQ(before + static_cast<double>(kMaxStep * scale), m_Time->GetCurTime());
        EXPECT_FLOAT_EQ(kMaxStep * scale, m_Time->GetDeltaTime());

        // The next frame measures from the clamped time, not from the lost seconds.
        Frame(0.1);
        EXPECT_NEAR(before + kMaxStep * scale + 0.1 * scale, m_Time->GetCurTime(), 1e-6);
    }
}

TEST_F(TimeManagerTest, AScaledFrameRebasesTheNextMeasurement)
{
    m_Time->SetTimeScale(0.5f);
    StartMeasuring();
    const double start = m_Time->GetCurTime();
    Frame(0.04);
    EXPECT_NEAR(start + 0.02, m_Time->GetCurTime(), 1e-6);
    // Game time starts at 0.01 here and reaches 0.03 after the first frame. Had the zero time
    // stayed put, this frame would measure 0.09 - 0.03 = 0.06 s and step by 0.03 instead of 0.02.
    Frame(0.04);
    EXPECT_NEAR(start + 0.04, m_Time->GetCurTime(), 1e-6);
}

TEST_F(TimeManagerTest, AFrameWithoutMeasurableTimeStillMovesTimeForward)
{
    StartMeasuring();
    const double before = m_Time->GetCurTime();
    Frame(0.0);
    // A measured duration below 0.00001 s is replaced by that step, so the frame delta does not
    // become 0 at scale 1.
    EXPECT_EQ(before + 0.00001, m_Time->GetCurTime());
}

TEST_F(TimeManagerTest, TimeScalesFromZeroUpToOneHundredAreStoredOthersRefused)
{
    const char* const kError = "Time.timeScale is out of range. Needs to be between 0.01 and 100.";
    const struct
    {
        float m_Scale;
        bool m_Accepted;
    } kCases[] = {
        {99.9f, true},   {0.0f, true},   {0.001f, true},   {100.0f, false},
        {250.0f, false}, {-0.5f, false}, {-100.0f, false}, {std::numeric_limits<float>::quiet_NaN(), false},
    };
    LogCapture log;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_Scale);
        // Back to 1 first, so a refused value is recognised by the 1 it leaves behind. This call
        // logs nothing, which makes the single entry expected below belong to the tested scale.
        // NaN is refused because it fails both range comparisons.
        m_Time->SetTimeScale(1.0f);
        m_Time->SetTimeScale(c.m_Scale);
        if (c.m_Accepted)
        {
            EXPECT_EQ(c.m_Scale, m_Time->GetTimeScale());
            EXPECT_TRUE(log.Take().empty());
        }
        else
        {
            EXPECT_EQ(1.0f, m_Time->GetTimeScale());
            const std::vector<LogCapture::Entry> entries = log.TakeEntries();
            ASSERT_EQ(1u, entries.size());
            EXPECT_EQ(kError, entries[0].message);
            EXPECT_EQ(kLogTypeError, entries[0].type);
        }
    }
}

TEST_F(TimeManagerTest, ATimeScaleOfZeroFreezesTimeAndTheFixedClock)
{
    StartMeasuring();
    // Uses up the steps already due (one at time 0, one at 0.02), so a step seen after the freeze
    // could only come from game time moving.
    while (m_Time->StepFixedTime())
    {
    }
    // This is 0.02 and not 0, which matters: SetTime treats exactly 0 as a reset and would report
    // a delta of 0.02 where the loop expects 0.
    const double frozen = m_Time->GetCurTime();
    const double fixed = m_Time->GetFixedTime();
    m_Time->SetTimeScale(0.0f);
    for (double seconds : {0.05, 2.0, 0.1})
    {
        Frame(seconds);
        EXPECT_EQ(frozen, m_Time->GetCurTime());
        EXPECT_EQ(0.0f, m_Time->GetDeltaTime());
        EXPECT_FALSE(m_Time->StepFixedTime());
        EXPECT_EQ(fixed, m_Time->GetFixedTime());
    }
}

TEST_F(TimeManagerTest, FixedStepsCatchUpWithGameTime)
{
    m_Time->ResetTime();
    Frame(0.5); // time 0
    // The first step after a reset runs at the current fixed time without advancing it.
    ASSERT_TRUE(m_Time->StepFixedTime());
    EXPECT_EQ(0.0, m_Time->GetFixedTime());
    EXPECT_EQ(0.0, m_Time->GetCurTime());
    EXPECT_TRUE(m_Time->IsInFixedStep());
    EXPECT_FALSE(m_Time->StepFixedTime());
    EXPECT_FALSE(m_Time->IsInFixedStep());

    Frame(0.5); // time 0.02
    // Real seconds per frame and the steps they release. Game time goes 0.02, 0.07, 0.08, 0.085,
    // while the fixed clock reaches 0.02, then 0.04 and 0.06, then 0.08; the next step, 0.10, is
    // not yet due.
    const struct
    {
        double m_FrameSeconds;
        int m_Steps;
    } kFrames[] = {{0.0, 1}, {0.05, 2}, {0.01, 1}, {0.005, 0}};
    for (const auto& frame : kFrames)
    {
        SCOPED_TRACE(frame.m_FrameSeconds);
        // The first row checks the frame already run above. Calling Frame(0.0) for it would add
        // the minimum step.
        if (frame.m_FrameSeconds > 0.0)
            Frame(frame.m_FrameSeconds);
        const double frameTime = m_Time->GetCurTime();
        int steps = 0;
        while (m_Time->StepFixedTime())
        {
            ++steps;
            // Scripts see the fixed clock during a step.
            EXPECT_EQ(m_Time->GetFixedTime(), m_Time->GetCurTime());
            EXPECT_LE(m_Time->GetFixedTime(), frameTime);
            EXPECT_EQ(0.02f, m_Time->GetDeltaTime());
            EXPECT_EQ(0.02f, m_Time->GetSmoothDeltaTime());
            EXPECT_FLOAT_EQ(50.0f, m_Time->GetInvDeltaTime());
            // Stops the test if StepFixedTime never refuses.
            ASSERT_LT(steps, 10);
        }
        EXPECT_EQ(frame.m_Steps, steps);
        EXPECT_EQ(frameTime, m_Time->GetCurTime()); // the frame clock is active again
        // Once the loop ends, the fixed clock trails the frame clock by less than one fixed step.
        EXPECT_GT(m_Time->GetFixedTime() + 0.02f, frameTime);
    }
}

TEST_F(TimeManagerTest, FixedAndMaximumStepSettingsKeepTheirBounds)
{
    // 20 is clamped to 10, and the maximum step, still at its default of 1/3, is pulled up with it
    // because it may not be below the fixed delta.
    m_Time->SetFixedDeltaTime(20.0f);
    EXPECT_EQ(10.0f, m_Time->GetFixedDeltaTime());
    EXPECT_EQ(10.0f, m_Time->GetMaximumDeltaTime());

    m_Time->SetMaximumDeltaTime(0.5f); // below the fixed delta
    EXPECT_EQ(10.0f, m_Time->GetMaximumDeltaTime());

    m_Time->SetFixedDeltaTime(0.0f);
    EXPECT_EQ(0.0001f, m_Time->GetFixedDeltaTime());
    m_Time->SetFixedDeltaTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0.0001f, m_Time->GetFixedDeltaTime());

    m_Time->SetFixedDeltaTime(0.05f);
    m_Time->SetMaximumDeltaTime(0.5f);
    EXPECT_EQ(0.5f, m_Time->GetMaximumDeltaTime());
    m_Time->ResetTime();
    // The pending first step makes the fixed record active without an Update, so the getters below
    // read the fixed delta, its copy and its inverse, 1 / 0.05 = 20.
    ASSERT_TRUE(m_Time->StepFixedTime());
    EXPECT_EQ(0.05f, m_Time->GetDeltaTime());
    EXPECT_EQ(0.05f, m_Time->GetSmoothDeltaTime());
    EXPECT_FLOAT_EQ(20.0f, m_Time->GetInvDeltaTime());
}

TEST_F(TimeManagerTest, ACaptureFramerateStepsByWholeFramesWhateverRealTimeDoes)
{
    m_Time->SetTimeScale(0.5f);
    m_Time->SetCaptureFramerate(25);
    // Grouped as in Update, so the float rounding matches: 0.5 x 0.04 = 0.02 per frame. Capture is
    // tested before the first-frame flags, so even the first frame after construction takes a full
    // step.
    const float step = 0.5f * (1.0f / 25.0f);
    double expected = 0.0;
    for (double seconds : {3.0, 0.0, 0.001})
    {
        Frame(seconds);
        expected += step;
        EXPECT_EQ(expected, m_Time->GetCurTime());
        EXPECT_FLOAT_EQ(step, m_Time->GetDeltaTime());
    }
    m_Time->ResetTime();
    EXPECT_EQ(0, m_Time->GetCaptureFramerate());
}

TEST_F(TimeManagerTest, LevelLoadAndStartUpTimesCountFromTheirMoments)
{
    StartMeasuring();
    Frame(0.1);
    m_Time->SetLevelLoadTime();
    EXPECT_EQ(0.0, m_Time->GetTimeSinceLevelLoad());
    Frame(0.1);
    EXPECT_NEAR(0.1, m_Time->GetTimeSinceLevelLoad(), 1e-6);
    // 0.5 + 0.5 + 0.1 + 0.1 real seconds since the reset, including the two frames that game time
    // did not measure.
    EXPECT_NEAR(1.2, m_Time->GetRealtimeSinceStartup(), 1e-9); // real time, unclamped and unscaled

    // Pausing skips the measurement of the frame that spans the pause.
    m_Time->SkipMeasuredFrame();
    const double before = m_Time->GetCurTime();
    // The 30 s count as one 0.02 step, and SetTime moves the zero time along, so the frame after
    // it measures just its own 0.05 s.
    Frame(30.0);
    EXPECT_EQ(before + static_cast<double>(0.02f), m_Time->GetCurTime());
    Frame(0.05);
    EXPECT_NEAR(before + 0.02 + 0.05, m_Time->GetCurTime(), 1e-6);
}

TEST_F(TimeManagerTest, TheThreeSettingsRoundTripAndAfterLoadRefreshesTheFixedClock)
{
    TypeTree tree;
    GenerateTypeTree(*m_Time, tree, 0);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
    {
        fields.push_back(child.m_Type + " " + child.m_Name);
        EXPECT_EQ(0x800u, child.m_MetaFlag.GetBits()) << child.m_Name;
    }
    EXPECT_EQ((std::vector<std::string>{"float Fixed Timestep", "float Maximum Allowed Timestep", "float m_TimeScale"}),
              fields);
    // Three floats of 4 bytes.
    EXPECT_EQ(12, tree.m_ByteSize);

    m_Time->SetFixedDeltaTime(0.05f);
    m_Time->SetMaximumDeltaTime(0.5f);
    m_Time->SetTimeScale(2.0f);
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*m_Time, bytes);
    const float expected[3] = {0.05f, 0.5f, 2.0f};
    ASSERT_EQ(sizeof(expected), bytes.size());
    // A comparison of raw bytes, so a change in field order or width fails even if reading and
    // writing still agree with each other.
    EXPECT_EQ(0, std::memcmp(expected, bytes.data(), sizeof(expected)));

    TimeManager* copy =
        ObjectDynamicCast<TimeManager>(CreateObjectFromClassId(kClassIDTimeManager, 0, nullptr, kCreateObjectDefault));
    ReadObjectFromBuffer(*copy, bytes);
    // Reading fills only the fixed delta itself. Its smoothed copy and inverse still hold the
    // constructor's 0.02 and 50 until this call.
    copy->AfterLoad(kAfterLoadFromFile);
    EXPECT_EQ(0.05f, copy->GetFixedDeltaTime());
    EXPECT_EQ(0.5f, copy->GetMaximumDeltaTime());
    EXPECT_EQ(2.0f, copy->GetTimeScale());
    // The first fixed step after construction makes the fixed record active: its copy and inverse
    // follow the loaded step.
    ASSERT_TRUE(copy->StepFixedTime());
    EXPECT_EQ(0.05f, copy->GetSmoothDeltaTime());
    EXPECT_FLOAT_EQ(20.0f, copy->GetInvDeltaTime());
    DestroyEngineObject(copy);
}

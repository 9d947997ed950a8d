// AudioSource: defaults, load clamps, property clamps and read-backs, one-shots, seeking, routing
// and the per-frame update; AudioListener's velocity modes.
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Time moves only when a test moves it: Manager().Update() and FixedUpdate() run the frame and
// physics passes, Pull(n) mixes n samples and so advances the playing channels, and Kit() reads
// back what a channel really holds. A test that needs a position or an end of sound must therefore
// call these in the right order. Every test gets a fresh fixture and starts its own scope.
class AudioSourceTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Scope.Start(); }
    AudioTestScope m_Scope;
};

TEST_F(AudioSourceTest, ANewSourceHasTheDefaults)
{
    AudioSource& source = m_Scope.MakeSource(nullptr, true);
    EXPECT_FLOAT_EQ(1.0f, source.GetVolume());
    EXPECT_FLOAT_EQ(1.0f, source.GetPitch());
    EXPECT_EQ(128, source.GetPriority());
    EXPECT_FLOAT_EQ(1.0f, source.GetMinDistance());
    EXPECT_FLOAT_EQ(500.0f, source.GetMaxDistance());
    EXPECT_FLOAT_EQ(0.0f, source.GetPan());
    EXPECT_FLOAT_EQ(1.0f, source.GetDopplerLevel());
    EXPECT_TRUE(source.GetPlayOnAwake());
    EXPECT_EQ(kRolloffLogarithmic, source.GetRolloffMode());
    EXPECT_FLOAT_EQ(1.0f, source.GetPanLevel());
    EXPECT_FLOAT_EQ(0.0f, source.GetSpread());
    EXPECT_FALSE(source.IsPlaying());
}

// The byte offset of a float field in the source's binary form: where two sources differing only
// in that field differ.
size_t SourceFieldOffset(AudioTestScope& scope, void (AudioSource::*set)(float))
{
    AudioSource& source = scope.MakeSource(nullptr);
    std::vector<uint8_t> bytesA, bytesB;
    // The probe value 250 must differ from the field's default, or the two images would be equal
    // and show no offset. It also lies between the default distances 1 and 500, so setting either
    // one keeps the pair in order without moving the other.
    WriteObjectToBuffer(source, bytesA);
    (source.*set)(250.0f);
    WriteObjectToBuffer(source, bytesB);
    size_t i = 0;
    while (i < bytesA.size() && bytesA[i] == bytesB[i])
        ++i;
    // Two floats can share their low bytes, so the first difference may fall inside the field. In
    // little-endian order 1.0 is 00 00 80 3F and 250.0 is 00 00 7A 43, which differ first at byte
    // 2. Rounding down to a multiple of 4 gives the field's start, as floats sit on 4-byte
    // boundaries in this form.
    return i & ~size_t(3);
}

TEST_F(AudioSourceTest, LoadingClampsDistancesAndFillsEmptyCurves)
{
    const size_t minOffset = SourceFieldOffset(m_Scope, &AudioSource::SetMinDistance);
    const size_t maxOffset = SourceFieldOffset(m_Scope, &AudioSource::SetMaxDistance);
    // The maximum is stored straight after the minimum. Checking this first stops the test before
    // it patches bytes that belong to some other field.
    ASSERT_EQ(minOffset + 4, maxOffset);
    struct
    {
        // A negative minimum rises to 0, a maximum below the minimum rises to it (10, 5 becomes
        // 10, 10), and an ordered pair stays as it is.
        float minIn, maxIn, minOut, maxOut;
    } cases[] = {{-3, 0, 0, 0}, {10, 5, 10, 10}, {2, 7, 2, 7}};
    for (const auto& c : cases)
    {
        AudioSource& source = m_Scope.MakeSource(nullptr);
        // Emptying this curve shortens the image, but the curves are stored after the distances,
        // so both offsets found above still hold.
        source.GetSpreadCurve().SetKeys(nullptr, 0);
        std::vector<uint8_t> bytes;
        WriteObjectToBuffer(source, bytes);
        // Patching the image brings a bad pair to the load path without going through the setters,
        // which apply limits of their own.
        std::memcpy(&bytes[minOffset], &c.minIn, 4);
        std::memcpy(&bytes[maxOffset], &c.maxIn, 4);
        ReadObjectFromBuffer(source, bytes);
        source.CheckConsistency();
        EXPECT_FLOAT_EQ(c.minOut, source.GetMinDistance()) << c.minIn;
        EXPECT_FLOAT_EQ(c.maxOut, source.GetMaxDistance()) << c.maxIn;
        EXPECT_FLOAT_EQ(360.0f, source.GetSpread()); // an empty spread curve loads as the full circle
    }
    AudioSource& reset = m_Scope.MakeSource(nullptr);
    // 90 is neither the default 0 nor the 360 of an empty curve, so the result shows that Reset
    // puts a curve worth 0 back and does not just drop the keys.
    reset.SetSpread(90);
    reset.Reset();
    EXPECT_FLOAT_EQ(0.0f, reset.GetSpread());
}

TEST_F(AudioSourceTest, SettersClampWithoutAChannel)
{
    AudioSource& source = m_Scope.MakeSource(nullptr);
    source.SetSpread(720);
    EXPECT_FLOAT_EQ(360.0f, source.GetSpread());
    source.SetPanLevel(1.5f);
    EXPECT_FLOAT_EQ(1.0f, source.GetPanLevel());
    source.SetPriority(300);
    EXPECT_EQ(255, source.GetPriority());
    source.SetVolume(-1);
    EXPECT_FLOAT_EQ(0.0f, source.GetVolume());
    // Pitch 5 comes back unchanged, unlike the spread, pan level, priority and volume above, which
    // are held at their limits.
    source.SetPitch(5);
    EXPECT_FLOAT_EQ(5.0f, source.GetPitch());
    source.SetVelocityUpdateMode(7);
    EXPECT_EQ(7, source.GetVelocityUpdateMode());
}

TEST_F(AudioSourceTest, OneShotVolumeScalesWithTheSource)
{
    AudioClip* clip = m_Scope.MakeClip(1.0);
    AudioSource& source = m_Scope.MakeSource(clip);
    source.SetVolume(0.8f);
    source.PlayOneShot(*clip, 0.5f);
    ASSERT_EQ(1u, source.GetOneShotCount());
    // The handle is taken once and read again after the volume change, which shows that the
    // running channel is adjusted and not replaced.
    const audiokit::Channel channel = source.GetOneShot(0)->channel;
    float volume = 0;
    m_Scope.Kit()->channelGetVolume(channel, &volume);
    EXPECT_FLOAT_EQ(0.4f, volume);
    // The channel gets source volume times the one-shot's own scale: 0.8 * 0.5 = 0.4 before, 1.0 *
    // 0.5 = 0.5 now. The scale has to be kept apart, since the source volume can change while the
    // sound plays.
    source.SetVolume(1.0f);
    m_Scope.Kit()->channelGetVolume(channel, &volume);
    EXPECT_FLOAT_EQ(0.5f, volume);
    EXPECT_FALSE(source.IsPlaying()); // one-shots do not count
}

TEST_F(AudioSourceTest, AOneShotOfADestroyedClipEndsAtTheNextUpdate)
{
    AudioClip* keep = m_Scope.MakeClip(1.0);
    AudioClip* gone = static_cast<AudioClip*>(CreateObjectFromClassId(kClassIDAudioClip, 0, nullptr, kCreateObjectDefault));
    std::vector<uint8_t> image;
    // One second of mono sound at 44100 Hz. Nothing is pulled in this test, so the one-shot cannot
    // go away by reaching its end, only because its clip is gone.
    std::vector<float> tone(44100, 0.5f);
    audiokit::EncodeSound(audiokit::kSoundTypeWAV, tone.data(), tone.size(), 1, 44100, &image);
    gone->SetAudioData(image.data(), image.size());
    gone->Set3D(false);
    gone->AfterLoad(kAfterLoadMadeByCode);
    AudioSource& source = m_Scope.MakeSource(keep);
    source.PlayOneShot(*keep, 1.0f);
    source.PlayOneShot(*gone, 1.0f);
    DestroyEngineObject(gone);
    source.SetPitch(2.0f); // walks the one-shots' clips: the gone one is skipped
    // Dynamic mode puts the source in the frame pass, so the Update below is the one that visits
    // its one-shots.
    source.SetVelocityUpdateMode(kVelocityUpdateDynamic);
    m_Scope.Manager().Update();
    ASSERT_EQ(1u, source.GetOneShotCount());
    EXPECT_EQ(keep, static_cast<AudioClip*>(source.GetOneShot(0)->clip));
}

TEST_F(AudioSourceTest, SeekingAStoppedSourceStoresTheSamplePosition)
{
    AudioClip* clip = m_Scope.MakeClip(4.0);
    AudioSource& source = m_Scope.MakeSource(clip);
    source.SetTime(2.5f);
    // 2.5 s * 44100 Hz = 110250 samples.
    EXPECT_EQ(110250u, source.GetSamplePosition());
    EXPECT_FLOAT_EQ(2.5f, source.GetTime());
    source.SetTime(-1.0f); // negative times clamp at the start
    EXPECT_EQ(0u, source.GetSamplePosition());
    source.SetTimeSamples(22050);
    source.Play();
    // Play starts from the stored position, and with no Pull in between the channel still stands
    // exactly there.
    EXPECT_EQ(22050u, source.GetTimeSamples());
    source.SetClip(nullptr);
    // Without a clip the seek stores 0, not the 88200 that 2 s would give at 44100 Hz.
    source.SetTime(2.0f);
    EXPECT_EQ(0u, source.GetSamplePosition());
}

TEST_F(AudioSourceTest, RoutingFollowsBypassAndIgnoreListenerVolume)
{
    AudioClip* clip = m_Scope.MakeClip(1.0);
    AudioSource& source = m_Scope.MakeSource(clip);
    source.Play();
    audiokit::ChannelGroup* group = nullptr;
    char name[32];
    m_Scope.Kit()->channelGetChannelGroup(source.GetChannel(), &group);
    group->getName(name, sizeof(name));
    EXPECT_STREQ("Wet Group", name);
    source.SetBypassEffects(true);
    m_Scope.Kit()->channelGetChannelGroup(source.GetChannel(), &group);
    group->getName(name, sizeof(name));
    EXPECT_STREQ("Dry Group", name);
    // Bypass is still on here, so this also shows that ignoring the listener volume takes
    // precedence over the dry and wet choice.
    source.SetIgnoreListenerVolume(true);
    m_Scope.Kit()->channelGetChannelGroup(source.GetChannel(), &group);
    EXPECT_EQ(m_Scope.Manager().GetIgnoreVolumeGroup(), group);
    // The listener volume no longer reaches it.
    m_Scope.Manager().SetVolume(0.0f);
    m_Scope.Manager().Update();
    // At listener volume 0 a sound routed through the listener's volume would read 0 here.
    EXPECT_NEAR(1.0f, m_Scope.Pull(64)[10], 1e-4f);
    source.Stop();
    // Stop gives both groups back, so a group pointer taken from the source must not be kept
    // across it.
    EXPECT_EQ(nullptr, source.GetWetChannelGroup());
    EXPECT_EQ(nullptr, source.GetDryChannelGroup());
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingSourceAndResumesAPausedOne)
{
    AudioClip* clip = m_Scope.MakeClip(1.0);
    AudioSource& source = m_Scope.MakeSource(clip);
    source.Play();
    m_Scope.Manager().Update();
    m_Scope.Pull(1000);
    source.PlayOneShot(*clip, 1.0f);
    source.Pause();
    // A paused source keeps its channel and position but does not count as playing. That state
    // decides what the next Play does: resume at sample 1000 here, restart at 0 when called again.
    EXPECT_FALSE(source.IsPlaying());
    source.Play(); // resumes where it was; its one-shots go on too
    EXPECT_EQ(1000u, source.GetTimeSamples());
    EXPECT_EQ(1u, source.GetOneShotCount());
    source.Play(); // restarts and ends the one-shots
    EXPECT_EQ(0u, source.GetTimeSamples());
    EXPECT_EQ(0u, source.GetOneShotCount());
}

TEST_F(AudioSourceTest, AFinishedMainChannelIsClearedByTheNextUpdate)
{
    AudioClip* clip = m_Scope.MakeClip(0.01);
    AudioSource& source = m_Scope.MakeSource(clip);
    source.Play();
    m_Scope.Manager().Update();
    // 0.01 s is 441 samples at 44100 Hz, so 1024 samples run well past the end.
    m_Scope.Pull(1024);
    // The source already reports that it is not playing while it may still hold the ended
    // channel's handle; the Update below resets that handle to 0.
    EXPECT_FALSE(source.IsPlaying());
    m_Scope.Manager().Update();
    EXPECT_EQ(0u, source.GetChannel());
    EXPECT_EQ(kVelocityUpdateDynamic, source.GetVelocityUpdateMode());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheDelayedCalls)
{
    AudioClip* clip = m_Scope.MakeClip(1.0);
    GameObject& gameObject = m_Scope.MakeObject("Idle", {"Transform"});
    AudioSource* source = static_cast<AudioSource*>(AddComponent(gameObject, kClassIDAudioSource, nullptr));
    ASSERT_NE(nullptr, source);
    EXPECT_FALSE(source->IsPlaying());
    // The clip is set while the source is disabled, so that enabling it finds something to play.
    // The start itself is a delayed call and needs the manager's pass below.
    source->SetEnabled(false);
    source->SetClip(clip);
    source->SetEnabled(true);
    GetDelayedCallManager().Update(kDelayedCallAfterUpdate);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ListenerVelocityModes)
{
    GameObject& ears = m_Scope.MakeObject("Ears", {"Transform", "AudioListener"});
    AudioListener& listener = m_Scope.Get<AudioListener>(ears);
    EXPECT_EQ(&listener, m_Scope.Manager().GetAudioListener());
    m_Scope.Manager().Update();
    EXPECT_EQ(kVelocityUpdateDynamic, listener.GetVelocityUpdateMode());
    // Mode 5 never updates: the stored position stays behind.
    listener.SetVelocityUpdateMode(5);
    m_Scope.Get<Transform>(ears).SetPosition(Vector3f(3, 0, 0));
    m_Scope.Manager().Update();
    // Both passes run, to show that neither one picks up a mode it does not know.
    m_Scope.Manager().FixedUpdate();
    EXPECT_FLOAT_EQ(0.0f, listener.GetLastPosition().x);
    listener.SetVelocityUpdateMode(kVelocityUpdateDynamic);
    m_Scope.Manager().Update();
    EXPECT_FLOAT_EQ(3.0f, listener.GetLastPosition().x);
    // The one enabled last is the listener.
    GameObject& second = m_Scope.MakeObject("Second", {"Transform", "AudioListener"});
    EXPECT_EQ(&m_Scope.Get<AudioListener>(second), m_Scope.Manager().GetAudioListener());
    // Disabling the current listener hands the role back to the earlier one, which is still
    // enabled.
    m_Scope.Get<AudioListener>(second).SetEnabled(false);
    EXPECT_EQ(&listener, m_Scope.Manager().GetAudioListener());
}
// A listener whose parent carries a Rigidbody follows the physics steps: frames leave the kit's
// listener alone, the first fixed step reports where it stands with no velocity, and the next
// measures its movement over the fixed step (0.1 s), not over the frame (0.075 s).
TEST_F(AudioSourceTest, AListenerUnderARigidbodyUpdatesInFixedStepsFromAStandingStart)
{
    TimeManager& time = GetTimeManager();
    time.SetFixedDeltaTime(0.1f);
    GameObject& body = m_Scope.MakeObject("Body", {"Transform", "Rigidbody"});
    m_Scope.Get<Transform>(body).SetPosition(Vector3f(2, 0, 0));
    GameObject& ears = m_Scope.MakeObject("Ears", {"Transform"});
    m_Scope.Get<Transform>(ears).SetParent(&m_Scope.Get<Transform>(body));
    // Zero local offset puts the listener on the body, at x = 2 in the world.
    m_Scope.Get<Transform>(ears).SetLocalPosition(Vector3f(0, 0, 0));
    // The listener is added after the parenting, so the Rigidbody is already above it when it
    // settles its mode.
    ASSERT_NE(nullptr, AddComponent(ears, kClassIDAudioListener, nullptr));
    AudioListener& listener = m_Scope.Get<AudioListener>(ears);
    // A failed ASSERT returns only from this lambda, not from the test.
    auto heard = [&](audiokit::Vector& position, audiokit::Vector& velocity)
    { ASSERT_EQ(audiokit::kOK, m_Scope.Kit()->get3DListenerAttributes(0, &position, &velocity, nullptr, nullptr)); };
    audiokit::Vector position = {}, velocity = {};

    time.SetTime(0.05);
    m_Scope.Manager().Update();
    EXPECT_EQ(kVelocityUpdateFixed, listener.GetVelocityUpdateMode());
    heard(position, velocity);
    EXPECT_FLOAT_EQ(0.0f, position.x); // frames do not update it

    // At time 0.05 exactly one 0.1 s step is due; the later check that StepFixedTime returns false
    // confirms there is no second.
    ASSERT_TRUE(time.StepFixedTime());
    m_Scope.Manager().FixedUpdate();
    heard(position, velocity);
    EXPECT_FLOAT_EQ(2.0f, position.x);
    // Measured from the origin, the 2 units would give a false 20 units per second.
    EXPECT_FLOAT_EQ(0.0f, velocity.x);
    EXPECT_FALSE(time.StepFixedTime());

    m_Scope.Get<Transform>(body).SetPosition(Vector3f(2.5f, 0, 0));
    time.SetTime(0.125);
    m_Scope.Manager().Update();
    heard(position, velocity);
    EXPECT_FLOAT_EQ(2.0f, position.x);
    ASSERT_TRUE(time.StepFixedTime());
    m_Scope.Manager().FixedUpdate();
    heard(position, velocity);
    EXPECT_FLOAT_EQ(2.5f, position.x);
    // 0.5 units over the 0.1 s step is 5 per second; over the 0.075 s frame it would be about
    // 6.67.
    EXPECT_NEAR(5.0f, velocity.x, 1e-4f);
    EXPECT_FLOAT_EQ(0.0f, velocity.y);
    EXPECT_FALSE(time.StepFixedTime());
}
} // namespace

// Test support for the audio classes: the managers they need in their slots, an AudioManager on
// the kit's pull output (started on demand, so a test can change its settings first), clips made
// from generated tones and game objects with sources and listeners. Test binaries only; main
// thread.
#pragma once

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/GameCode/BehaviourTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"

#include "External/audiokit/AudioKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Builds a small audio world for one test and tears it down again. The constructor registers the
// classes, switches the process-wide kit configuration to pull output and fills four manager
// slots, but leaves the AudioManager unstarted. A test adjusts settings, calls Start, then makes
// clips and sources and reads the mix through Pull. Whatever the helpers create is recorded in two
// lists of raw pointers that the destructor walks backwards, so tests must not destroy those
// objects themselves.
class AudioTestScope
{
public:
    explicit AudioTestScope(int pullDriverCount = 1, int driverSpeakerMode = audiokit::kSpeakerStereo,
                            int sampleRate = 44100)
    {
        RegisterEngineClassesForTests();
        audiokit::OutputConfig config;
        config.pull = true;
        config.sampleRate = sampleRate;
        config.pullDriverCount = pullDriverCount;
        config.pullDriverSpeakerMode = driverSpeakerMode;
        audiokit::SetOutputConfig(config);
        // Injected failures are process-wide, so a test that wants one must inject it after
        // constructing the scope.
        audiokit::ClearInjectedFailures();
        Fill(ManagerContext::kPlayerSettings, kClassIDPlayerSettings);
        Fill(ManagerContext::kTimeManager, kClassIDTimeManager);
        Fill(ManagerContext::kDelayedCallManager, kClassIDDelayedCallManager);
        m_Manager = static_cast<AudioManager*>(Fill(ManagerContext::kAudioManager, kClassIDAudioManager));
    }

    ~AudioTestScope()
    {
        // Game objects go first, newest to oldest, so sources are gone before the clips they were
        // given.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectImmediate(*it);
        // Walking backwards meets the clips first, newest to oldest, then the managers in the
        // order they were filled, which leaves the AudioManager after the other three.
        for (auto it = m_Managers.rbegin(); it != m_Managers.rend(); ++it)
            DestroyEngineObject(*it);
        audiokit::SetOutputConfig(audiokit::OutputConfig());
        audiokit::ClearInjectedFailures();
    }

    AudioManager& Manager() { return *m_Manager; }
    audiokit::System* Kit() { return m_Manager->GetSoundSystem(); }
    void Start() { m_Manager->AfterLoad(kAfterLoadDefault); }

    // Interleaved output of the pull output.
    std::vector<float> Pull(unsigned frames)
    {
        std::vector<float> out;
        // A failed pull is recorded without ending the test, and the caller still gets the vector
        // back.
        EXPECT_EQ(audiokit::kOK, audiokit::PullOutputMix(Kit(), frames, &out));
        return out;
    }

    // A clip of a sine (or, with frequency 0, a constant) tone encoded as a 16-bit WAV.
    AudioClip* MakeClip(double seconds, double frequency = 0, double amplitude = 1.0, bool is3D = false,
                        int stream = 0, int type = audiokit::kSoundTypeWAV, int channels = 1, int rate = 44100)
    {
        // The fraction is dropped: 0.25 s at 22050 Hz is 5512.5, giving 5512 frames.
        const int frames = int(seconds * rate);
        std::vector<float> samples(size_t(frames) * size_t(channels));
        for (int i = 0; i < frames; ++i)
        {
            // At 441 Hz and a rate of 44100 one period takes 100 frames, so frame 25 holds the
            // positive peak.
            const double value =
                frequency > 0 ? amplitude * std::sin(2.0 * 3.14159265358979323846 * frequency * i / rate) : amplitude;
            // All channels carry the same value; in stereo, frame 3 fills samples 6 and 7.
            for (int c = 0; c < channels; ++c)
                samples[size_t(i) * size_t(channels) + size_t(c)] = float(value);
        }
        std::vector<uint8_t> image;
        EXPECT_EQ(audiokit::kOK, audiokit::EncodeSound(audiokit::kSoundTypeWAV, samples.data(), uint64_t(frames),
                                                       channels, rate, &image));
        AudioClip* clip = static_cast<AudioClip*>(CreateObjectFromClassId(kClassIDAudioClip, 0, nullptr,
                                                                          kCreateObjectDefault));
        clip->SetAudioData(image.data(), image.size());
        clip->SetFormatAndType(audiokit::kFormatPCM16, type); // the kit sniffs the data; the type picks the load method
        clip->Set3D(is3D);
        clip->SetStreamMode(stream);
        // Comes after the setters, so the clip wakes with its data, format and modes in place.
        clip->AfterLoad(kAfterLoadMadeByCode);
        m_Managers.push_back(clip); // destroyed after the sources
        return clip;
    }

    GameObject& MakeObject(const char* name, const std::vector<std::string>& components)
    {
        GameObject* gameObject = CreateGameObject(name, components);
        m_Objects.push_back(gameObject);
        return *gameObject;
    }

    // The component must exist: the lookup result is dereferenced without a null check.
    template <class T> T& Get(GameObject& gameObject)
    {
        return *static_cast<T*>(gameObject.FindComponentDerivedFrom(T::kClassID));
    }

    AudioSource& MakeSource(AudioClip* clip, bool playOnAwake = false)
    {
        GameObject& gameObject = MakeObject("Source", {"Transform", "AudioSource"});
        AudioSource& source = Get<AudioSource>(gameObject);
        source.SetPlayOnAwake(playOnAwake);
        source.SetClip(clip);
        return source;
    }

    Object* Fill(int slot, int classID)
    {
        GameManager* manager =
            static_cast<GameManager*>(CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(slot, manager);
        // Inserting at the front keeps managers ahead of clips, even a manager filled after clips
        // were made.
        m_Managers.insert(m_Managers.begin(), manager); // managers go last
        return manager;
    }

private:
    // Constructed before the constructor body and, as the first member, destroyed last, so it
    // outlasts the managers, clips and game objects.
    BehaviourTestScope m_Behaviours;
    // Not a separate owner: the same pointer is in m_Managers, which destroys it.
    AudioManager* m_Manager;
    std::vector<Object*> m_Managers;
    std::vector<Object*> m_Objects;
};

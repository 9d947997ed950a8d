// Playing animations through the manager, beside its anchor in the same run: 100 rigs of 30
// transforms, each with 4 looping clips in two layers (two states per layer sharing their
// layer's weight, the upper layer driving half the bones), stepped once per 60 Hz frame by the
// AnimationManager; against a plain loop that evaluates the same curves at the same times,
// blends them with the same weights and writes and notifies the same transforms (goal: at most
// 1.3 times the anchor).
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
const int kRigs = 100;
const int kBones = 30; // the root and 29 bones below it
const int kRigKeys = 31;
const double kRigFrame = 1.0 / 60.0;
const char* const kRigClipNames[4] = {"Base0", "Base1", "Upper0", "Upper1"};
const float kRigWeights[4] = {0.6f, 0.4f, 0.3f, 0.2f}; // layer 0, layer 0, layer 1, layer 1

std::string BonePath(int bone)
{
    return "Bone" + std::to_string(bone);
}

// Rotation curves of one clip: every bone for the base layer, the upper half for the upper one.
AnimationClip* MakeRigClip(int clipIndex, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    AnimationClip* clip =
        static_cast<AnimationClip*>(CreateObjectFromClassId(kClassIDAnimationClip, 0, nullptr, kCreateObjectDefault));
    clip->SetName(kRigClipNames[clipIndex]);
    clip->SetWrapMode(kCurveWrapLoop);
    const int firstBone = clipIndex < 2 ? 0 : kBones / 2;
    for (int bone = firstBone; bone < kBones; ++bone)
    {
        AnimationClip::QuaternionCurve record;
        record.path = bone == 0 ? std::string() : BonePath(bone);
        for (int k = 0; k < kRigKeys; ++k)
            record.curve.AddKey(0.05f * float(k), Normalize(Quaternionf(unit(random), unit(random), unit(random), 2.0f)));
        EnsureQuaternionContinuity(record.curve);
        clip->GetRotationCurves().push_back(record);
    }
    clip->NotifyChanged();
    return clip;
}

struct RigScene
{
    AnimationManagersScope managers;
    std::vector<GameObject*> roots;
    std::vector<Animation*> animations;
    std::vector<AnimationClip*> clips;
    std::vector<std::vector<Transform*>> bones; // per rig

    explicit RigScene(bool play)
    {
        std::mt19937 random(7);
        for (int c = 0; c < 4; ++c)
            clips.push_back(MakeRigClip(c, random));
        for (int rig = 0; rig < kRigs; ++rig)
        {
            GameObject* root = CreateGameObject("Rig", {"Transform", "Animation"});
            roots.push_back(root);
            std::vector<Transform*> rigBones{static_cast<Transform*>(root->FindComponentDerivedFrom(kClassIDTransform))};
            for (int bone = 1; bone < kBones; ++bone)
            {
                GameObject* child = CreateGameObject(BonePath(bone).c_str(), {"Transform"});
                Transform* transform = static_cast<Transform*>(child->FindComponentDerivedFrom(kClassIDTransform));
                transform->SetParent(rigBones[0]);
                rigBones.push_back(transform);
            }
            bones.push_back(rigBones);
            Animation* animation = static_cast<Animation*>(root->FindComponentDerivedFrom(kClassIDAnimation));
            animations.push_back(animation);
            if (!play)
                continue;
            for (AnimationClip* clip : clips)
                animation->AddClip(*clip);
            for (int c = 0; c < 4; ++c)
            {
                AnimationState* state = animation->GetState(kRigClipNames[c]);
                state->SetLayer(c < 2 ? 0 : 1);
                state->SetEnabled(true);
                state->SetWeight(kRigWeights[c]);
                state->SetTime(0.1 * rig);
            }
        }
    }
    ~RigScene()
    {
        for (GameObject* root : roots)
            DestroyGameObjectHierarchy(*root);
        for (AnimationClip* clip : clips)
            DestroyEngineObject(clip);
    }
};

// The anchor's blend of one bone: the upper layer's two samples at its weights, the base layer's
// two scaled by what the upper layer leaves, flipped into the accumulator's hemisphere.
void AccumulateRotation(Quaternionf& sum, const Quaternionf& q, float w)
{
    sum = sum + (Dot(sum, q) >= 0.0f ? q : -q) * w;
}
} // namespace

static void BM_AnimationManagerRigs(benchmark::State& state)
{
    RigScene scene(true);
    AnimationManager& manager = *GetAnimationManagerPtr();
    double now = 0.0;
    for (auto _ : state)
    {
        now += kRigFrame;
        GetTimeManager().SetTime(now);
        manager.Update();
    }
    state.counters["rigs"] = kRigs;
}
// A fixed count of frames, so that whole runs of the two can be timed against each other too.
BENCHMARK(BM_AnimationManagerRigs)->Iterations(1000);

static void BM_PlainRigLoop(benchmark::State& state)
{
    RigScene scene(false);
    // The same curves per bone and clip (null where the clip has none), each rig at its own offset.
    std::vector<AnimationCurveQuat*> curves(size_t(4 * kBones), nullptr);
    for (int c = 0; c < 4; ++c)
    {
        const int firstBone = c < 2 ? 0 : kBones / 2;
        for (int bone = firstBone; bone < kBones; ++bone)
            curves[size_t(c * kBones + bone)] = &scene.clips[size_t(c)]->GetRotationCurves()[size_t(bone - firstBone)].curve;
    }
    const float length = scene.clips[0]->GetRange().second;
    const float upperSum = kRigWeights[2] + kRigWeights[3];
    const float baseFactorShared = (1.0f - upperSum) / std::max(kRigWeights[0] + kRigWeights[1], 1.0f);
    double now = 0.0;
    for (auto _ : state)
    {
        now += kRigFrame;
        for (int rig = 0; rig < kRigs; ++rig)
        {
            const float t = float(std::fmod(now + 0.1 * rig, double(length)));
            std::vector<Transform*>& bones = scene.bones[size_t(rig)];
            for (int bone = 0; bone < kBones; ++bone)
            {
                const bool upper = curves[size_t(2 * kBones + bone)] != nullptr;
                const float baseFactor = upper ? baseFactorShared : 1.0f;
                Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
                if (upper)
                {
                    AccumulateRotation(sum, curves[size_t(2 * kBones + bone)]->EvaluateClamped(t), kRigWeights[2]);
                    AccumulateRotation(sum, curves[size_t(3 * kBones + bone)]->EvaluateClamped(t), kRigWeights[3]);
                }
                AccumulateRotation(sum, curves[size_t(bone)]->EvaluateClamped(t), kRigWeights[0] * baseFactor);
                AccumulateRotation(sum, curves[size_t(kBones + bone)]->EvaluateClamped(t), kRigWeights[1] * baseFactor);
                *bones[size_t(bone)]->GetLocalRotationPtrInternal() = NormalizeSafe(sum);
            }
            bones[0]->SendTransformChanged(Transform::kRotationChanged);
        }
    }
    state.counters["rigs"] = kRigs;
}
BENCHMARK(BM_PlainRigLoop)->Iterations(1000);

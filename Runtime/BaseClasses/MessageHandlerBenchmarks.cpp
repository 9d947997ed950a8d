// The send-loop test: one class-by-message bit per component, for every message, on a game
// object's worth of components of which only a few handle anything.
#include "Runtime/BaseClasses/MessageHandler.h"

#include "Runtime/BaseClasses/ClassIDs.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// Measures HasMessageCallback, the bit test a send makes per component, over all numbered messages
// and ten components. Setup gives handlers to two classes only, so most tests find a clear bit;
// Ignore is registered but not called.
void Ignore(Object*, int, const MessageData&) {}

void BM_HasMessageCallbackPerComponent(benchmark::State& state)
{
    MessageHandler handler;
    handler.InitializeMessageIdentifiers();
    std::vector<MessageForwarder> forwarders(kMaxClassID);
    forwarders[kClassIDMonoBehaviour].SetCatchAll(&Ignore, nullptr);
    // Reads the identifier's ID, so the numbering above has to come first; an ID of -1 would be
    // refused.
    forwarders[kClassIDTransform].SetHandler(kOnTransformChanged.m_MessageID, &Ignore, kMessageParameterInt);
    handler.Initialize(forwarders);

    const int components[] = {
        kClassIDTransform,   kClassIDMeshFilter, kClassIDMeshRenderer,  kClassIDBoxCollider,   kClassIDRigidbody,
        kClassIDAudioSource, kClassIDAnimation,  kClassIDMonoBehaviour, kClassIDMonoBehaviour, kClassIDParticleEmitter};
    const int messageCount = handler.GetMessageCount();
    for (auto _ : state)
    {
        int handled = 0;
        for (int messageID = 0; messageID < messageCount; ++messageID)
        {
            for (int classID : components)
                handled += handler.HasMessageCallback(classID, messageID);
        }
        // Uses the sum, so the compiler cannot drop the loops as dead code.
        benchmark::DoNotOptimize(handled);
    }
    state.SetItemsProcessed(state.iterations() * messageCount * (sizeof(components) / sizeof(components[0])));
}
BENCHMARK(BM_HasMessageCallbackPerComponent);
} // namespace

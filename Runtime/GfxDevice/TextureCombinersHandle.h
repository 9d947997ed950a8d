// TextureCombinersHandle: the stages of a fixed-function pass as a device accepted them. The
// stage array belongs to the pass, which outlives the handle, so it is kept, not copied.
//
// Threads: main thread only.
#pragma once

namespace ShaderLang
{
struct TextureStage;
}

struct TextureCombinersHandle
{
    int m_Count;
    const ShaderLang::TextureStage* m_Stages;
};

// Raised by the vertex-lit render loop while it draws pass after pass with the same combiners
// and sheet: the fixed-function device may then skip re-applying them.
extern bool RenderLoopCombinerReuse;

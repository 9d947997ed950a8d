// The immediate-mode GUI frame against its fill floor, in one process on one surface: the
// controls benchmark's scene (a behaviour whose OnGUI draws 100 skinned controls: boxes, labels,
// buttons, toggles, sliders, a toolbar, in a group) frame after frame, against a bare OpenGL ES 2.0
// frame that draws the very quads the GUI frame drew - the same vertices, the same texture
// objects, the same blending - with one minimal program and one draw call per run of one texture,
// over the same clear. The floor's quads are captured from one GUI frame. Both kinds of frame end
// with glFinish; they run in alternating rounds, and each round's ratio is its GUI frame mean over
// its floor frame mean. Prints each round and the median ratio.
//
//   orvik-gui-floor-bench [--rounds N] [--frames N] [--cpus LIST] [--data FOLDER]
//
// FOLDER: the controls benchmark's Data folder (default: tests/bench/ControlsBenchData beside this
// program's build). LIST: processors to pin to (default: unpinned). Mesa's rasterizer gets two
// threads unless LP_NUM_THREADS says otherwise.
#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/GUI/GUIQuadBatch.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "app/PlayerGlue.h"
#include "tests/bench/PinnedRuns.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The controls behaviour draws its controls after this many frames.
const int kControlsFromFrame = 502;

// One captured draw: vertices in GUI pixels (y down), uv already scaled for padded textures.
struct FloorDraw
{
    unsigned textureName = 0;
    bool text = false;
    float color[4] = {1, 1, 1, 1}; // the text colour
    std::vector<float> positions;  // x, y per vertex
    std::vector<float> uvs;
    std::vector<uint8_t> colors; // RGBA per vertex
    std::vector<uint16_t> indices;
};

struct Capture
{
    std::vector<FloorDraw> draws;
    int batchDraws = 0; // the GUI batch's draw calls
};

void CaptureDraw(const GUIQuadBatch::DrawRecord& record, void* userData)
{
    Capture& capture = *static_cast<Capture*>(userData);
    ++capture.batchDraws;
    FloorDraw draw;
    draw.textureName = record.texture->GetTextureID();
    float uScale = 1.0f, vScale = 1.0f;
    if (!record.materialColor)
        GetNPOTScale(*record.texture, uScale, vScale);
    draw.text = record.materialColor != nullptr;
    if (record.materialColor)
    {
        draw.color[0] = record.materialColor->r, draw.color[1] = record.materialColor->g;
        draw.color[2] = record.materialColor->b, draw.color[3] = record.materialColor->a;
    }
    for (const GUITextureVertex& v : record.vertices)
    {
        draw.positions.push_back(v.position.x);
        draw.positions.push_back(v.position.y);
        draw.uvs.push_back(v.u * uScale);
        draw.uvs.push_back(v.v * vScale);
        const uint8_t rgba[4] = {v.color.r, v.color.g, v.color.b, v.color.a};
        draw.colors.insert(draw.colors.end(), rgba, rgba + 4);
    }
    // Consecutive draws of one texture and kind make one floor draw.
    if (!capture.draws.empty())
    {
        FloorDraw& last = capture.draws.back();
        if (last.textureName == draw.textureName && last.text == draw.text &&
            std::equal(last.color, last.color + 4, draw.color))
        {
            const uint16_t base = static_cast<uint16_t>(last.positions.size() / 2);
            for (uint16_t index : record.indices)
                last.indices.push_back(static_cast<uint16_t>(base + index));
            last.positions.insert(last.positions.end(), draw.positions.begin(), draw.positions.end());
            last.uvs.insert(last.uvs.end(), draw.uvs.begin(), draw.uvs.end());
            last.colors.insert(last.colors.end(), draw.colors.begin(), draw.colors.end());
            return;
        }
    }
    draw.indices = record.indices;
    capture.draws.push_back(std::move(draw));
}

// The floor's two programs, each the least its pixels need: the texture times the vertex colour
// (backgrounds and images), and the text colour with the texture's alpha (text); positions in GUI
// pixels.
struct FloorProgram
{
    GLuint program = 0;
    GLint projection = -1, sampler = -1, textColor = -1;
};

GLuint Compile(GLenum type, const char* source)
{
    GLESEntryPoints& gl = GetGLES();
    const GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

bool MakeFloorProgram(FloorProgram& floor, bool text)
{
    const char* vertex = "attribute vec2 a_Position; attribute vec2 a_UV; attribute vec4 a_Color;\n"
                         "uniform mat4 u_Projection; varying vec2 v_UV; varying vec4 v_Color;\n"
                         "void main() { v_UV = a_UV; v_Color = a_Color;\n"
                         "  gl_Position = u_Projection * vec4(a_Position, 0.0, 1.0); }\n";
    const char* textured = "precision mediump float; uniform sampler2D u_Texture; varying vec2 v_UV;\n"
                           "varying vec4 v_Color;\n"
                           "void main() { gl_FragColor = v_Color * texture2D(u_Texture, v_UV); }\n";
    const char* glyphs =
        "precision mediump float; uniform sampler2D u_Texture; uniform vec4 u_TextColor;\n"
        "varying vec2 v_UV;\n"
        "void main() { gl_FragColor = vec4(u_TextColor.rgb, u_TextColor.a * texture2D(u_Texture, v_UV).a); }\n";
    GLESEntryPoints& gl = GetGLES();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, text ? glyphs : textured);
    if (!vs || !fs)
        return false;
    floor.program = gl.CreateProgram();
    gl.AttachShader(floor.program, vs);
    gl.AttachShader(floor.program, fs);
    gl.BindAttribLocation(floor.program, 0, "a_Position");
    gl.BindAttribLocation(floor.program, 1, "a_UV");
    gl.BindAttribLocation(floor.program, 2, "a_Color");
    gl.LinkProgram(floor.program);
    GLint ok = 0;
    gl.GetProgramiv(floor.program, GL_LINK_STATUS, &ok);
    floor.projection = gl.GetUniformLocation(floor.program, "u_Projection");
    floor.sampler = gl.GetUniformLocation(floor.program, "u_Texture");
    floor.textColor = gl.GetUniformLocation(floor.program, "u_TextColor");
    return ok != 0;
}

void FloorFrame(const FloorProgram (&programs)[2], const Capture& capture, GLint framebuffer, int width, int height)
{
    GLESEntryPoints& gl = GetGLES();
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_SCISSOR_TEST);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // GUI pixels, y down, onto the surface.
    const float projection[16] = {2.0f / width, 0, 0, 0, 0, -2.0f / height, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    for (const FloorProgram& program : programs)
    {
        gl.UseProgram(program.program);
        gl.UniformMatrix4fv(program.projection, 1, GL_FALSE, projection);
        gl.Uniform1i(program.sampler, 0);
    }
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint attribute = 0; attribute < 3; ++attribute)
        gl.EnableVertexAttribArray(attribute);
    int current = -1;
    for (const FloorDraw& draw : capture.draws)
    {
        const FloorProgram& program = programs[draw.text ? 1 : 0];
        if (current != (draw.text ? 1 : 0))
        {
            current = draw.text ? 1 : 0;
            gl.UseProgram(program.program);
        }
        if (draw.text)
            gl.Uniform4fv(program.textColor, 1, draw.color);
        gl.BindTexture(GL_TEXTURE_2D, draw.textureName);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, draw.positions.data());
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, draw.uvs.data());
        gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, draw.colors.data());
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indices.size()), GL_UNSIGNED_SHORT,
                        draw.indices.data());
    }
    for (GLuint attribute = 0; attribute < 3; ++attribute)
        gl.DisableVertexAttribArray(attribute);
    gl.Finish();
    // The engine's state cache no longer matches GL.
    GetGfxDevice().InvalidateState();
}

bool GUIFrame()
{
    PlayerFrameInput();
    const bool running = PlayerFrame(false);
    GetGLES().Finish();
    return running;
}

int DrawCalls()
{
    return GetGfxDevice().GetFrameStats().GetDraws().m_Calls;
}

std::string DefaultData()
{
    return bench::OwnFolder() + "/ControlsBenchData";
}

} // namespace

int main(int argc, char** argv)
{
    // As the player does: the rasterizer's heap stays with the process.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    int rounds = 5, frames = 100;
    std::string data = DefaultData(), cpus;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (option == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (option == "--cpus" && i + 1 < argc)
            cpus = argv[++i];
        else if (option == "--data" && i + 1 < argc)
            data = argv[++i];
        else
        {
            std::fprintf(stderr, "usage: %s [--rounds N] [--frames N] [--cpus LIST] [--data FOLDER]\n", argv[0]);
            return 2;
        }
    }
    if (rounds < 1 || frames < 1 || (!cpus.empty() && !bench::PinTo(cpus)))
    {
        std::fprintf(stderr, "gui floor: need rounds and frames of at least 1 and a valid processor list\n");
        return 2;
    }
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    GLViewOptions view;
    view.m_Api = 2;
    SetGLViewOptions(view);
    if (!PlayerStartEngine(data))
        return 1;
    for (int frame = 0; frame < kControlsFromFrame; ++frame)
        if (!GUIFrame())
            return 1;

    Capture capture;
    const int callsBefore = DrawCalls();
    GUIQuadBatch::SetDrawObserver(&CaptureDraw, &capture);
    GUIFrame();
    GUIQuadBatch::SetDrawObserver(nullptr, nullptr);
    const int guiCalls = DrawCalls() - callsBefore;
    int quads = 0;
    for (const FloorDraw& draw : capture.draws)
        quads += static_cast<int>(draw.indices.size() / 6);

    GLint framebuffer = 0;
    GetGLES().GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    int viewport[4] = {0, 0, 0, 0};
    GetGfxDevice().GetViewport(viewport);
    const int width = std::max(viewport[2], 1), height = std::max(viewport[3], 1);
    FloorProgram floor[2];
    if (!MakeFloorProgram(floor[0], false) || !MakeFloorProgram(floor[1], true))
    {
        std::fprintf(stderr, "gui floor: the floor program did not build\n");
        return 1;
    }
    std::printf("gui floor: the GUI frame makes %d draw calls, %d of them through its batch, whose %d quads the floor "
                "draws in %d\n",
                guiCalls, capture.batchDraws, quads, static_cast<int>(capture.draws.size()));

    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round)
    {
        double start = GetMonotonicSeconds();
        for (int frame = 0; frame < frames; ++frame)
            GUIFrame();
        const double gui = (GetMonotonicSeconds() - start) / frames;
        start = GetMonotonicSeconds();
        for (int frame = 0; frame < frames; ++frame)
            FloorFrame(floor, capture, framebuffer, width, height);
        const double fill = (GetMonotonicSeconds() - start) / frames;
        ratios.push_back(gui / fill);
        std::printf("gui floor: round %d: GUI frame %.3f ms, floor frame %.3f ms, ratio %.2f\n", round + 1,
                    gui * 1000.0, fill * 1000.0, gui / fill);
    }
    std::printf("gui floor: GUI frame / fill floor: median %.2f over %d rounds of %d frames (goal <= 1.3)\n",
                bench::Median(ratios), rounds, frames);
    std::fflush(stdout);
    PlayerQuit(true, true);
    ExitScriptingProcess(0);
}

/* The floor of a windowed frame: the player's window and context (SDL2 over EGL, OpenGL ES 2.0, no
 * wait for the vertical blank), the window laid out as the player lays out a portrait surface, and
 * per frame one textured quad the size of the surface drawn over the whole window and a swap.
 * Prints the mean frame in the player's --benchmark words, timed as the player times its frames
 * (window events pumped outside the timing).
 *
 *   orvik-bare-window-present [--frames N] [--surface WxH]
 */
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double Seconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

static GLuint Compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    GLint compiled = 0;
    glShaderSource(shader, 1, &source, NULL);
    glCompileShader(shader);
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    return compiled ? shader : 0;
}

int main(int argc, char** argv)
{
    int frames = 1000, width = 320, height = 480;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = atoi(argv[++i]);
        else if (strcmp(argv[i], "--surface") == 0 && i + 1 < argc && sscanf(argv[++i], "%dx%d", &width, &height) == 2)
            continue;
        else
        {
            fprintf(stderr, "usage: %s [--frames N] [--surface WxH]\n", argv[0]);
            return 2;
        }
    }
    if (frames < 1 || width < 1 || height < 1)
        return 2;
    /* Portrait, as the player keeps its surface. */
    if (width > height)
    {
        const int side = width;
        width = height;
        height = side;
    }

    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        fprintf(stderr, "SDL video start failed: %s\n", SDL_GetError());
        return 1;
    }
    /* The player's window scale: the largest whole one up to 3 at which the window fits. */
    int scale = 3;
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        scale = 1;
    while (scale > 1 && (width * scale > bounds.w || height * scale > bounds.h))
        --scale;
    const int windowWidth = width * scale, windowHeight = height * scale;
    SDL_Window* window = SDL_CreateWindow("Orvik", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                          windowHeight, SDL_WINDOW_OPENGL);
    if (!window)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0 || SDL_GL_SetSwapInterval(0) != 0)
        return 1;

    /* The surface's pixels: RGB565, as the player's surface is. */
    unsigned short* pixels = malloc((size_t)width * height * sizeof(unsigned short));
    for (int i = 0; i < width * height; ++i)
        pixels[i] = (unsigned short)(i * 2654435761u >> 16);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels);
    free(pixels);

    const GLuint vertex =
        Compile(GL_VERTEX_SHADER, "attribute vec2 a_position; attribute vec2 a_uv; varying vec2 v_uv;\n"
                                  "void main() { v_uv = a_uv; gl_Position = vec4(a_position, 0.0, 1.0); }\n");
    const GLuint fragment =
        Compile(GL_FRAGMENT_SHADER, "precision mediump float; varying vec2 v_uv; uniform sampler2D u_surface;\n"
                                    "void main() { gl_FragColor = texture2D(u_surface, v_uv); }\n");
    if (!vertex || !fragment)
        return 1;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_surface"), 0);
    static const float vertices[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, vertices);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, vertices + 2);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glViewport(0, 0, windowWidth, windowHeight);

    double sum = 0.0, worst = 0.0;
    for (int frame = 0; frame < frames; ++frame)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
        }
        const double start = Seconds();
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        const double duration = Seconds() - start;
        sum += duration;
        if (duration > worst)
            worst = duration;
    }
    if (glGetError() != GL_NO_ERROR)
        return 1;
    printf("benchmark: %d frames, mean frame %.4f ms, worst frame %.4f ms\n", frames, sum / frames * 1000.0,
           worst * 1000.0);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

/*
 * Recognises processor-based OpenGL rasterisers by name and reads the renderer name of the
 * thread's current context.
 */
#include "gamelib/software_gl.h"

#include <SDL.h>

#include <cctype>
#include <string>

bool names_software_rasteriser(const char* glRenderer)
{
    if (glRenderer == nullptr)
        return false;
    std::string name = glRenderer;
    // The name is lowered first so the match ignores case: "LLVMpipe" still counts.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "software", "swrast"}) {
        if (name.find(soft) != std::string::npos)
            return true;
    }
    return false;
}

const char* current_gl_renderer()
{
    if (SDL_GL_GetCurrentContext() == nullptr)
        return "";
    using get_string = const unsigned char* (*)(unsigned int);
    // glGetString is looked up at run time through SDL, so each failure along the way yields an
    // empty string, never null.
    auto glGetStringNow = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    if (glGetStringNow == nullptr)
        return "";
    constexpr unsigned int gl_renderer = 0x1F01;
    const unsigned char* text = glGetStringNow(gl_renderer);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

#include "gamelib/renderer_probe.h"

#include "gamelib/software_gl.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

KAcceleratedRenderer answer = KAcceleratedRenderer::unknown;

// How long the child may take: starting a driver that draws on the
// processor takes a fraction of a second; one that hangs is not waited for.
constexpr int answer_wait_ms = 10000;

bool named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

bool invisible_video_named()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// In the child: the renderer SDL gives a hidden window, as the game's
// window would get it. 'H' draws on a graphics device, 'P' on the processor
// or none.
char child_answer()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 'P';
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    if (window == nullptr)
        return 'P';
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr)
        return 'P';
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr || (info.flags & SDL_RENDERER_SOFTWARE))
        return 'P';
    if (std::strncmp(info.name, "opengl", 6) == 0 && names_software_rasteriser(current_gl_renderer()))
        return 'P';
    return 'H';
}

// The child's one byte, or 0 when it ends (or is ended) without one.
char read_answer(int from, pid_t child)
{
    pollfd waiting{from, POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(&waiting, 1, answer_wait_ms);
    } while (ready < 0 && errno == EINTR);
    char got = 0;
    if (ready > 0) {
        ssize_t n = 0;
        do {
            n = read(from, &got, 1);
        } while (n < 0 && errno == EINTR);
        if (n != 1)
            got = 0;
    } else {
        kill(child, SIGKILL);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return got;
}

} // namespace

void KRendererProbe::Run()
{
    answer = KAcceleratedRenderer::unknown;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 || named("SDL_RENDER_DRIVER") || invisible_video_named())
        return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (child == 0) {
        close(fds[0]);
        const char said = child_answer();
        ssize_t ignored = write(fds[1], &said, 1);
        (void)ignored;
        // Nothing of the parent's is flushed or torn down twice.
        _exit(0);
    }
    close(fds[1]);
    const char got = read_answer(fds[0], child);
    close(fds[0]);
    // A child that crashed or hung starting the driver tells enough: this
    // process does not try it.
    answer = got == 'H' ? KAcceleratedRenderer::hardware : KAcceleratedRenderer::processor;
}

KAcceleratedRenderer KRendererProbe::Answer()
{
    return answer;
}

void KRendererProbe::Reset()
{
    answer = KAcceleratedRenderer::unknown;
}

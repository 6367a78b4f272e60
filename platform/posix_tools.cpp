#include "platform/posix_tools.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

uint32_t monotonic_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

std::string executable_path()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, static_cast<size_t>(n));
}

std::string current_directory()
{
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer))
        return {};
    return buffer;
}

bool path_exists(const char* path)
{
    struct stat st{};
    return path && stat(path, &st) == 0;
}

bool is_folder(const char* path)
{
    struct stat st{};
    return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const char* path)
{
    struct stat st{};
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// Marks every descriptor from `first` up close-on-exec (for a forked child
// about to exec: only async-signal-safe calls). `limit` bounds the fallback
// sweep when the kernel can't mark a range at once.
void close_on_exec_from(int first, int limit)
{
#ifdef CLOSE_RANGE_CLOEXEC
    if (close_range(static_cast<unsigned>(first), ~0u, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    for (int fd = first; fd < limit; ++fd) {
        int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

} // namespace

bool launch_detached(const char* const argv[])
{
    if (!argv || !argv[0])
        return false;
    long open_max = sysconf(_SC_OPEN_MAX);
    int descriptor_limit = (open_max < 0 || open_max > 65536) ? 65536 : static_cast<int>(open_max);
    // A pipe closed on exec tells the parent whether execvp succeeded.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        // The middle process exits at once so the program is adopted by init.
        close(fds[0]);
        setsid();
        pid_t grandchild = fork();
        if (grandchild != 0)
            _exit(grandchild < 0 ? 1 : 0);
        // Nothing the game has open (files, sockets, the display) goes on
        // to the program; the status pipe closes on exec as well.
        close_on_exec_from(3, descriptor_limit);
        execvp(argv[0], const_cast<char* const*>(argv));
        int err = errno;
        ssize_t ignored = write(fds[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    close(fds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int exec_error = 0;
    ssize_t got;
    do {
        got = read(fds[0], &exec_error, sizeof exec_error);
    } while (got < 0 && errno == EINTR);
    close(fds[0]);
    bool middle_ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return middle_ok && got == 0;
}

namespace {

void real_sleep(uint32_t ms)
{
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

sleep_function current_sleep = real_sleep;

} // namespace

void sleep_ms(uint32_t ms)
{
    current_sleep(ms);
}

void set_sleep_function(sleep_function sleep)
{
    current_sleep = sleep ? sleep : real_sleep;
}

} // namespace platform

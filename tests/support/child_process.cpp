/*
 * Starts test programs with fork and execvp, sends their output to a log file, and ends them with
 * SIGKILL followed by a reap; tail_of_file reads back the end of such a log.
 */
#include "tests/support/child_process.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t start_child_process(const std::vector<std::string>& argv, const std::string& log_path,
                          const std::function<bool()>& in_child)
{
    if (argv.empty())
        return -1;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid < 0 ? -1 : pid;
    // The child: killed when the test process goes, however it goes. The
    // parent may already have gone between fork and prctl.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(125);
    // O_CLOEXEC closes this descriptor at exec while its dup2 copies on 1 and 2 stay open; if the
    // open fails, the program keeps the test's own output.
    const int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log >= 0) {
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
    }
    // The exit codes tell failures apart: 125 parent gone, 126 in_child refused, 127 execvp
    // failed.
    if (in_child && !in_child())
        ::_exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

void kill_child_process(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    // Retried when a signal interrupts the wait, so the killed child is reaped rather than left a
    // zombie.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::string tail_of_file(const std::string& path, std::size_t max_bytes)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return "";
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Keeps the end: 10000 bytes with max_bytes 8192 drops the first 1808.
    if (text.size() > max_bytes)
        text.erase(0, text.size() - max_bytes);
    return text;
}

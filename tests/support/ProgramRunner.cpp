/*
 * Spawns the program with its output on a pipe, drains that pipe in read() and collects the exit
 * status in reap(). The public waits differ in when they stop reading and whether reap() sends
 * SIGKILL. Output from successive reads adds up in out_, while pid_ and outFd_ mark what is still
 * to be reaped or closed.
 */
#include "ProgramRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sys/wait.h>

extern char** environ;

ProgramRunner::ProgramRunner(const std::vector<std::string>& arguments, const std::string& errorFile) {
    int pipeFds[2];
    // On failure pid_ stays -1, so started() is false. Close-on-exec drops both pipe ends in the
    // child; just the copy made by dup2 survives there. The parent closes its write end after the
    // spawn, because read() sees the end of output once no writer is left.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
    std::vector<std::string> all{programPath()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of all, which must not grow from here until the spawn.
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    outFd_ = pipeFds[0];
}

ProgramRunner::~ProgramRunner() {
    // A child that was not reaped yet is killed and waited for, so no zombie outlives the runner.
    if (pid_ > 0) reap(true);
    if (outFd_ >= 0) ::close(outFd_);
}

std::string ProgramRunner::programPath() { return QUILLMERE_BINARY_DIR "/quillmere"; }

bool ProgramRunner::read(double seconds, const std::string& untilLine) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    char buffer[4096];
    while (outFd_ >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd poller{outFd_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check, which decides whether
        // to stop.
        if (::poll(&poller, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t count = ::read(outFd_, buffer, sizeof buffer);
        if (count > 0) {
            out_.append(buffer, static_cast<size_t>(count));
            // Searches the whole of out_, not just this chunk, so a line split over two reads is
            // found. Finding it returns false, as the deadline does, and leaves the pipe open for
            // further reading.
            if (!untilLine.empty() &&
                (out_.rfind(untilLine, 0) == 0 || out_.find("\n" + untilLine) != std::string::npos))
                return false;
            continue;
        }
        ::close(outFd_);
        outFd_ = -1;
    }
    return true;
}

ProgramRunner::Result ProgramRunner::reap(bool killed) {
    Result result;
    result.out = out_;
    if (pid_ <= 0) return result;
    if (killed) ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    // Forgetting the pid keeps the destructor from signalling a number the system may have given
    // to another process.
    pid_ = -1;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

ProgramRunner::Result ProgramRunner::wait(double seconds) {
    const bool ended = read(seconds);
    Result result = reap(!ended);
    result.timedOut = !ended;
    return result;
}

ProgramRunner::Result ProgramRunner::killAfter(double seconds) {
    read(seconds);
    return reap(true);
}

ProgramRunner::Result ProgramRunner::killAfterLine(const std::string& prefix, double extraSeconds,
                                                   double limitSeconds) {
    read(limitSeconds, prefix);
    // The extra time counts from the moment the line appeared or the limit ran out; if the output
    // has already ended, this returns at once.
    read(extraSeconds);
    return reap(true);
}

ProgramRunner::Result ProgramRunner::killWhen(const std::function<bool()>& condition, double limitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (std::chrono::steady_clock::now() < deadline && !condition()) {
        if (read(0.001)) break; // it ended by itself
    }
    return reap(true);
}

ProgramRunner::Result ProgramRunner::run(const std::vector<std::string>& arguments,
                                         const std::string& errorFile, double seconds) {
    ProgramRunner runner(arguments, errorFile);
    if (!runner.started()) return {};
    return runner.wait(seconds);
}

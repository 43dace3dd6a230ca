#pragma once

// Runs of the game program (or another program of the build) from a
// benchmark: the time from the spawn to a line of its output, its output
// and its peak memory.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace bench {

// A program of the build: "quillmere" beside the bench/ directory this
// benchmark runs from, or a path below the build ("bench/startup_floor").
inline std::string buildProgram(const std::string& relative) {
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    return (build / relative).string();
}

struct ProgramRun {
    bool ok = false;          // it wrote the line and exited 0
    double toLineSeconds = 0; // from the spawn to the line
    double peakMegabytes = 0; // its ru_maxrss
    std::string out;
};

// Runs arguments (the program first) to its end, its error output thrown
// away, and times the first output line that starts with linePrefix (the
// program's own exit is not counted in that time).
inline ProgramRun runProgram(std::vector<std::string> arguments, const std::string& linePrefix) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ProgramRun run;
    int output[2];
    if (::pipe(output) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto spawnedAt = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return run;
    }
    bool reached = false;
    char buffer[4096];
    for (ssize_t got = 0; (got = ::read(output[0], buffer, sizeof buffer)) > 0;) {
        run.out.append(buffer, static_cast<size_t>(got));
        if (reached) continue;
        const size_t at = run.out.find(linePrefix);
        reached = at != std::string::npos && (at == 0 || run.out[at - 1] == '\n');
        if (reached)
            run.toLineSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - spawnedAt).count();
    }
    ::close(output[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.ok = reached && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

} // namespace bench

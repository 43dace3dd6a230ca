#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// The game program (build/quillmere) run as a child process, its standard
// output read through a pipe and its error output kept in a file.
class ProgramRunner {
public:
    struct Result {
        int exitCode = -1; // -1 when it did not exit by itself
        int signal = 0;    // the signal that ended it, if any
        bool timedOut = false;
        std::string out;
    };

    // Starts the program with arguments; errors go to errorFile.
    ProgramRunner(const std::vector<std::string>& arguments, const std::string& errorFile);
    ~ProgramRunner();
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;

    bool started() const { return pid_ > 0; }
    // Reads what the program printed until it ends or seconds have passed;
    // a program still running then is killed and reported as timed out.
    Result wait(double seconds);
    // Reads for seconds (at most), then kills the program with SIGKILL.
    Result killAfter(double seconds);
    // Reads until the output holds a line starting with prefix (within
    // limitSeconds), reads extraSeconds more, then kills the program.
    Result killAfterLine(const std::string& prefix, double extraSeconds, double limitSeconds);
    // Reads while asking condition about every millisecond; kills the
    // program as soon as it holds (or after limitSeconds).
    Result killWhen(const std::function<bool()>& condition, double limitSeconds);

    // Runs to the end within seconds.
    static Result run(const std::vector<std::string>& arguments, const std::string& errorFile,
                      double seconds);
    static std::string programPath();

private:
    // Reads until the output ends or seconds have passed; true at its end.
    bool read(double seconds, const std::string& untilLine = "");
    Result reap(bool killed);

    pid_t pid_ = -1;
    int outFd_ = -1;
    std::string out_;
};

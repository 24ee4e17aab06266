#pragma once
// A program run as a child of the test: started with its own arguments and
// environment, its standard streams tied to pipes or a file, reaped when it
// ends and stopped when the object goes; and, with all it starts, ended by
// the test's keeper should the test end first (KeptWithTheTest.h).
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "ChildEnvironment.h"

namespace testsupport {

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> argv;  // argv[0] is the program's path
        // The whole environment; none: this process's own. Either way
        // with the test's keeper's mark.
        std::optional<ChildEnvironment> environment;
        bool pipeInput = false;   // otherwise standard input is /dev/null
        bool pipeOutput = false;  // standard output to a pipe
        // Standard output (unless piped) and standard error go to this file
        // (created 0600); empty: they stay this process's own.
        std::string logFile;
        // The child leads a process group of its own, and the group as a
        // whole is signalled when the object goes (for a child that starts
        // children of its own, such as a supervisor script).
        bool ownProcessGroup = false;
        // The child leads a session of its own (and so its own process
        // group). Where the kernel shares out the CPU by session (its
        // autogroups), the child then no longer shares one slice with every
        // other process of the test.
        bool ownSession = false;
        // Sent when the object goes while the child still runs.
        int stopSignal = 15;  // SIGTERM
    };

    ChildProcess() = default;
    // Closes its input and stops it with the stop signal (stopProgram: again
    // and then SIGKILL where it has not ended a short while after it).
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False where the program or the test's keeper could not be started
    // (the keeper's reason is told on standard error).
    bool start(const Options& options);
    pid_t pid() const { return pid_; }
    int input() const { return input_; }    // write end of the child's stdin pipe, or -1
    int output() const { return output_; }  // read end of the child's stdout pipe, or -1
    void closeInput();

    // False once the child has ended (it is reaped here).
    bool running();
    // The exit code once ended within the time; -1 when it still runs or
    // ended through a signal (signalled() tells which).
    int waitExit(int timeoutMs);
    int exitSignal() const { return signal_; }
    // Sends the signal and waits up to the time for the end.
    void stop(int signal, int timeoutMs);
    // Sends the signal to the child alone.
    void signal(int signal) const;

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int status_ = -1;  // exit code once ended by exit
    int signal_ = 0;   // the signal that ended it
    bool ended_ = false;
    bool group_ = false;
    int stopSignal_ = 15;
    std::string name_;  // for the line of a stop that needed more than the stop signal
};

// The child of process parent whose command name is name; 0 when it has none.
pid_t childNamed(pid_t parent, const std::string& name);

}  // namespace testsupport

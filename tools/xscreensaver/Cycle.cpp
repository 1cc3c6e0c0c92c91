/*
 * Plays documents one after another, each in a child process that executes this program again. The
 * parent blocks the signals it cares about and collects them with sigtimedwait, which also serves
 * as the timer of a run. They have to be blocked before the first fork, or a child that ends at
 * once could be missed.
 */
#include "Cycle.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace hack {
namespace {

pid_t Start(const std::string& program, std::vector<std::string> args, const std::string& document) {
    args.push_back("-document");
    args.push_back(document);
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The signal mask survives both fork and exec. Without this the new run would start with
        // SIGTERM blocked, and Stop could end up waiting its two seconds and killing it.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv("/proc/self/exe", argv.data());
        std::perror("zel-xscreensaver: cannot run itself again");
        _exit(1);
    }
    return child;
}

// Asks the run to end and waits for it; one that has not ended after two
// seconds is killed, so that no process is left behind.
void Stop(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// A child ended by a signal counts as 1, so a crash ends the cycle as a failure does.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 1; }

}  // namespace

int RunCycle(const std::string& program, const std::vector<std::string>& args, int seconds,
             std::string (*pick)()) {
    sigset_t waited;
    sigemptyset(&waited);
    sigaddset(&waited, SIGTERM);
    sigaddset(&waited, SIGINT);
    sigaddset(&waited, SIGCHLD);
    sigprocmask(SIG_BLOCK, &waited, nullptr);
    for (;;) {
        const std::string document = pick();
        if (document.empty()) return 1;
        const pid_t child = Start(program, args, document);
        if (child < 0) return 1;
        timespec timeout{seconds, 0};
        for (;;) {
            const int signal = sigtimedwait(&waited, nullptr, &timeout);
            int status = 0;
            // A SIGCHLD may be left over from the run just stopped, so waitpid decides whether
            // this child has really ended.
            if (signal == SIGCHLD && waitpid(child, &status, WNOHANG) == child) {
                if (ExitCodeOf(status) != 0) return ExitCodeOf(status);
                break;  // the show ended by itself: the next one
            }
            if (signal == SIGTERM || signal == SIGINT) {
                Stop(child);
                return 0;
            }
            if (signal < 0) {
                Stop(child);
                break;  // its time is up
            }
        }
    }
}

}  // namespace hack

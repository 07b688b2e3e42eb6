// A built program started as a user starts it, for the tests of each
// program's start: a copy of it in a scratch folder whose name is no valid
// UTF-8, run offscreen from another working folder, with SIGXFSZ at its
// default whatever the test itself does with it. The test waits for what the
// program does in its folders (inotify events) or for its end, bounded only
// by a generous failure limit, and reads the program's signal dispositions.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace started_program {

namespace fs = std::filesystem;

// How long a state may take to come on a slow, loaded machine before the
// test gives up; a failure bound only, never waited out when things work.
inline constexpr std::chrono::seconds kFailureBound{60};

// <tmp>/program-start-XXXXXX, holding the programs' own folder "\xB1\xEA"
// (no valid UTF-8) and the working folder "work"; removed at the end.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "program-start-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp: " + std::string(strerror(errno)));
        root_ = pattern;
        fs::create_directory(own_ = root_ / "\xB1\xEA");
        fs::create_directory(work_ = root_ / "work");
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const fs::path& Root() const { return root_; }
    const fs::path& Own() const { return own_; }
    const fs::path& Work() const { return work_; }

    // Copies the built program to `relative` under the own folder (its
    // staged place: "TQV", "KQ_PROG/KQ-PROG") and gives the copy's path.
    fs::path CopyProgram(const fs::path& built, const fs::path& relative) const {
        const fs::path copy = own_ / relative;
        fs::create_directories(copy.parent_path());
        fs::copy_file(built, copy);
        fs::permissions(copy, fs::perms::owner_all);
        return copy;
    }

private:
    fs::path root_, own_, work_;
};

// An event awaited or refused: `mask` bits on the entry `name` of a folder.
struct Event {
    fs::path folder;
    std::string name;
    uint32_t mask;
};

// One inotify instance; folders are watched when added, so add them before
// the program starts.
class Watch {
public:
    Watch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0) throw std::runtime_error("inotify_init1: " + std::string(strerror(errno)));
    }
    ~Watch() { ::close(fd_); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    void Add(const fs::path& folder) {
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE);
        if (wd < 0) throw std::runtime_error("inotify_add_watch " + folder.string() + ": " + strerror(errno));
        folders_[wd] = folder;
    }
    int Fd() const { return fd_; }

    // Reads what has come; true when it holds `event`, and sets `refused`
    // to the first of `refusals` seen.
    bool Take(const Event& awaited, const std::vector<Event>& refusals, const Event*& refused) {
        alignas(inotify_event) char buffer[4096];
        bool found = false;
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return found;
            for (const char* at = buffer; at < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                at += sizeof(inotify_event) + e->len;
                const auto folder = folders_.find(e->wd);
                if (folder == folders_.end() || e->len == 0) continue;
                const std::string name = e->name;
                auto matches = [&](const Event& x) {
                    return x.folder == folder->second && x.name == name && (x.mask & e->mask) != 0;
                };
                if (matches(awaited)) found = true;
                for (const Event& x : refusals)
                    if (refused == nullptr && matches(x)) refused = &x;
            }
        }
    }

private:
    int fd_;
    std::map<int, fs::path> folders_;
};

// What a program is started with beyond the test's own environment.
struct Options {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;  // "NAME=value", added
    fs::path output;                       // standard output, if not the test's
};

// A program started from `program` in the working folder `work`; killed
// and reaped at the end.
class Program {
public:
    Program(const fs::path& program, const fs::path& work, const Options& options = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) env.emplace_back(*e);
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
        env.insert(env.end(), options.environment.begin(), options.environment.end());
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args{program.string()};
        args.insert(args.end(), options.arguments.begin(), options.arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        // The program must ignore SIGXFSZ by itself: a disposition the test
        // inherited would pass to it through exec.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults, none;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGXFSZ);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (!options.output.empty())
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.output.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int error = ::posix_spawn(&pid_, program.c_str(), &actions, &attr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        if (error != 0) throw std::runtime_error("posix_spawn " + program.string() + ": " + strerror(error));
        pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
        if (pidFd_ < 0) {
            const int openError = errno;
            End();
            throw std::runtime_error("pidfd_open: " + std::string(strerror(openError)));
        }
    }
    ~Program() { End(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits until the awaited event comes; fails at once on a refused one
    // or the program's end, and after the failure bound.
    ::testing::AssertionResult WaitFor(Watch& watch, const Event& awaited, const std::vector<Event>& refusals = {}) {
        const auto deadline = std::chrono::steady_clock::now() + kFailureBound;
        for (;;) {
            const Event* refused = nullptr;
            const bool found = watch.Take(awaited, refusals, refused);
            if (refused != nullptr)
                return ::testing::AssertionFailure() << "the program reached " << (refused->folder / refused->name);
            if (found) return ::testing::AssertionSuccess();
            if (Ended()) return ::testing::AssertionFailure() << "the program ended (" << Status() << ") before "
                                                              << (awaited.folder / awaited.name) << " was reached";
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return ::testing::AssertionFailure() << "the program did not reach " << (awaited.folder / awaited.name)
                                                     << " within " << kFailureBound.count() << " s";
            pollfd fds[2] = {{watch.Fd(), POLLIN, 0}, {pidFd_, POLLIN, 0}};
            ::poll(fds, 2, static_cast<int>(left.count()));
        }
    }

    // Waits for the program's own end (bounded); true when it exited with 0.
    ::testing::AssertionResult WaitForExit() {
        const auto deadline = std::chrono::steady_clock::now() + kFailureBound;
        while (!Ended()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return ::testing::AssertionFailure() << "the program did not end within " << kFailureBound.count()
                                                     << " s";
            pollfd fd{pidFd_, POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left.count()));
        }
        if (WIFEXITED(status_) && WEXITSTATUS(status_) == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the program ended: " << Status();
    }

    // Whether the running program ignores `signal` (its "SigIgn" mask).
    ::testing::AssertionResult Ignores(int signal) const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigIgn:", 0) != 0) continue;
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            if ((mask >> (signal - 1)) & 1u) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "signal " << signal << " is not ignored (" << line << ")";
        }
        return ::testing::AssertionFailure() << "no SigIgn line for process " << pid_;
    }

private:
    bool Ended() {
        if (ended_) return true;
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
        return ended_;
    }
    std::string Status() const {
        std::ostringstream text;
        if (WIFEXITED(status_))
            text << "exit code " << WEXITSTATUS(status_);
        else if (WIFSIGNALED(status_))
            text << "signal " << WTERMSIG(status_);
        return text.str();
    }
    void End() {
        if (!ended_) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            ended_ = true;
        }
        if (pidFd_ >= 0) ::close(pidFd_);
        pidFd_ = -1;
    }

    pid_t pid_ = -1;
    int pidFd_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

}  // namespace started_program

#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.hpp"

extern char** environ;

namespace tw::test {

// Starts `argv` as a child process, without a shell in between, its stdout and stderr written to
// the files named. Its pid, or -1 when it could not be started.
inline pid_t startProcess(const std::vector<std::string>& argv, const char* outFile, const char* errFile) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Runs `argv` as startProcess does and waits for it. The exit code, or -1 when it could not be
// started or did not exit normally.
inline int runProcessTo(const std::vector<std::string>& argv, const char* outFile, const char* errFile) {
  const pid_t pid = startProcess(argv, outFile, errFile);
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The same with the output thrown away.
inline int runProcess(const std::vector<std::string>& argv) { return runProcessTo(argv, "/dev/null", "/dev/null"); }

// How a child process ended and what it wrote, stdout and stderr apart.
struct ProcessOutput {
  int status = -1;
  std::string out;
  std::string err;
};

// The same with the output kept: arguments go through as they are (blanks, quotes, line breaks).
inline ProcessOutput runProcessCapturing(const std::vector<std::string>& argv) {
  const TempDir tmp("tw-process-");
  ProcessOutput r;
  r.status = runProcessTo(argv, (tmp / "out").c_str(), (tmp / "err").c_str());
  r.out = readFile(tmp / "out");
  r.err = readFile(tmp / "err");
  return r;
}

// Runs `work` in a forked child and kills it with SIGKILL after `delay`, as a phone's system or a
// user's kill -9 would end the app mid-write. True when the child died of that signal (and not
// before it, of something else).
inline bool killedAfter(const std::function<void()>& work, std::chrono::microseconds delay) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    work();
    _exit(0);
  }
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Kills a forked `work` `rounds` times, each at a random moment up to `latest` after its start
// (the same moments on every run), and calls `afterKill` with the round after each. False when a
// child was not killed (it ended, or could not be started).
inline bool killAtRandomMoments(int rounds, std::chrono::microseconds latest, const std::function<void()>& work,
                                const std::function<void(int)>& afterKill) {
  std::mt19937 rng(static_cast<unsigned>(rounds));
  std::uniform_int_distribution<long long> moment(0, latest.count());
  for (int round = 0; round < rounds; ++round) {
    if (!killedAfter(work, std::chrono::microseconds(moment(rng)))) return false;
    afterKill(round);
  }
  return true;
}

// The name of a temporary that writeFileWhole leaves behind only when it is killed mid-write:
// hidden, and no picture by its name.
inline bool isWriteTemporary(const std::string& name) { return name.front() == '.' && name.ends_with(".tmp"); }

}  // namespace tw::test

// Runs a program under ptrace and makes the reads or the writes of one file fail part way, as a
// failing disk would. It works on a statically linked program too, where no library can be
// slipped in, and it injects at the system call, below every buffer of the program.
//
//   faultexec FILE read|write BYTES ERRNO PROGRAM [ARGS...]
//
// The first time the program opens FILE (matched by its last path component), BYTES bytes of
// reads (or writes) on it go through, the call that crosses that mark is shortened to it, and every
// later one fails with ERRNO. Later openings of FILE are left alone. Linux on x86-64 only.
//
//   faultexec PATTERN close ERRNO PROGRAM [ARGS...]
//
// The first file the program opens whose last path component matches the shell PATTERN (such as
// 'calendario.txt*.tmp') is not closed: its close returns ERRNO instead, as a disk that failed
// to store the last blocks would. The descriptor stays open until the program ends.
#include <fnmatch.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Plan {
  std::string file;  // last path component of the file to fail
  long call;         // SYS_read or SYS_write
  long budget;       // bytes that go through before the fault
  long code;         // errno of the fault
};

struct Tracee {
  pid_t pid;
  bool in_call = false;  // between the entry and the exit stop of a system call
  bool opening = false;  // the pending open names the file, for the first time
  bool used = false;     // the file was opened once already
  long fd = -1;
  long done = 0;         // bytes that went through
  bool failing = false;  // the pending call was cancelled and must return the fault
};

// The NUL-terminated string at addr in the tracee.
std::string peek_string(pid_t pid, unsigned long long addr) {
  std::string s;
  for (unsigned long long at = addr; s.size() < 4096; at += sizeof(long)) {
    errno = 0;
    long word = ptrace(PTRACE_PEEKDATA, pid, at, nullptr);
    if (errno != 0) return s;
    const char* bytes = reinterpret_cast<const char*>(&word);
    for (size_t i = 0; i < sizeof word; ++i) {
      if (bytes[i] == '\0') return s;
      s += bytes[i];
    }
  }
  return s;
}

bool names_file(const std::string& path, const std::string& file) {
  size_t slash = path.rfind('/');
  return (slash == std::string::npos ? path : path.substr(slash + 1)) == file;
}

void entering(Tracee& t, const Plan& plan, user_regs_struct& r) {
  long nr = static_cast<long>(r.orig_rax);
  if (nr == SYS_openat || nr == SYS_open) {
    unsigned long long path = nr == SYS_openat ? r.rsi : r.rdi;
    t.opening = !t.used && names_file(peek_string(t.pid, path), plan.file);
  } else if (nr == SYS_close && static_cast<long>(r.rdi) == t.fd) {
    t.fd = -1;
  } else if (nr == plan.call && static_cast<long>(r.rdi) == t.fd) {
    long left = plan.budget - t.done;
    if (left <= 0) {
      r.orig_rax = static_cast<unsigned long long>(-1);  // no such call: the kernel skips it
      t.failing = true;
    } else if (static_cast<long>(r.rdx) > left) {
      r.rdx = static_cast<unsigned long long>(left);
    }
    ptrace(PTRACE_SETREGS, t.pid, nullptr, &r);
  }
}

void leaving(Tracee& t, const Plan& plan, user_regs_struct& r) {
  long result = static_cast<long>(r.rax);
  if (t.failing) {
    t.failing = false;
    r.rax = static_cast<unsigned long long>(-plan.code);
    ptrace(PTRACE_SETREGS, t.pid, nullptr, &r);
  } else if (t.opening) {
    t.opening = false;
    if (result >= 0) {
      t.fd = result;
      t.used = true;
    }
  } else if (static_cast<long>(r.orig_rax) == plan.call && static_cast<long>(r.rdi) == t.fd &&
             result > 0) {
    t.done += result;
  }
}

// Follows the tracee to its end; returns its exit status, 128 + the signal that killed it.
int follow(Tracee& t, const Plan& plan) {
  for (int sig = 0;;) {
    ptrace(PTRACE_SYSCALL, t.pid, nullptr, sig);
    sig = 0;
    int st = 0;
    if (waitpid(t.pid, &st, 0) < 0) return 127;
    if (WIFEXITED(st)) return WEXITSTATUS(st);
    if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
    if (WSTOPSIG(st) == (SIGTRAP | 0x80)) {
      user_regs_struct r{};
      ptrace(PTRACE_GETREGS, t.pid, nullptr, &r);
      t.in_call = !t.in_call;
      t.in_call ? entering(t, plan, r) : leaving(t, plan, r);
    } else if ((st >> 16) == 0) {
      sig = WSTOPSIG(st);  // a real signal, not a ptrace event: the program gets it
    }
  }
}

// The leak checker stops the program's threads with ptrace, which a traced program cannot.
void start(char** argv) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string options = std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
  setenv("ASAN_OPTIONS", options.c_str(), 1);
  ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
  raise(SIGSTOP);
  execvp(argv[0], argv);
  std::perror(argv[0]);
  _exit(127);
}

// The close mode: the descriptor of the first file that matches, and its pending close.
struct CloseFault {
  std::string pattern;
  long code;
  pid_t pid;
  bool in_call = false;
  bool opening = false;
  bool used = false;
  long fd = -1;
  bool failing = false;
};

bool matches(const std::string& path, const std::string& pattern) {
  size_t slash = path.rfind('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  return fnmatch(pattern.c_str(), last.c_str(), 0) == 0;
}

void on_call(CloseFault& t, user_regs_struct& r) {
  long nr = static_cast<long>(r.orig_rax);
  if (!t.in_call) {
    if (nr == SYS_openat || nr == SYS_open) {
      unsigned long long path = nr == SYS_openat ? r.rsi : r.rdi;
      t.opening = !t.used && matches(peek_string(t.pid, path), t.pattern);
    } else if (nr == SYS_close && t.fd >= 0 && static_cast<long>(r.rdi) == t.fd) {
      r.orig_rax = static_cast<unsigned long long>(-1);  // the kernel skips the call
      ptrace(PTRACE_SETREGS, t.pid, nullptr, &r);
      t.failing = true;
      t.fd = -1;
    }
  } else if (t.failing) {
    t.failing = false;
    r.rax = static_cast<unsigned long long>(-t.code);
    ptrace(PTRACE_SETREGS, t.pid, nullptr, &r);
  } else if (t.opening) {
    t.opening = false;
    if (static_cast<long>(r.rax) >= 0) {
      t.fd = static_cast<long>(r.rax);
      t.used = true;
    }
  }
  t.in_call = !t.in_call;
}

// Follows the tracee to its end like follow(), failing the close of the matching file.
int follow_close(CloseFault& t) {
  for (int sig = 0;;) {
    ptrace(PTRACE_SYSCALL, t.pid, nullptr, sig);
    sig = 0;
    int st = 0;
    if (waitpid(t.pid, &st, 0) < 0) return 127;
    if (WIFEXITED(st)) return WEXITSTATUS(st);
    if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
    if (WSTOPSIG(st) == (SIGTRAP | 0x80)) {
      user_regs_struct r{};
      ptrace(PTRACE_GETREGS, t.pid, nullptr, &r);
      on_call(t, r);
    } else if ((st >> 16) == 0) {
      sig = WSTOPSIG(st);
    }
  }
}

// faultexec PATTERN close ERRNO PROGRAM [ARGS...]
int run_close(char** argv) {
  pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) start(argv + 4);
  int st = 0;
  if (waitpid(pid, &st, 0) < 0 || !WIFSTOPPED(st)) return 127;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr,
         PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
  CloseFault t{argv[1], std::atol(argv[3]), pid};
  return follow_close(t);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 5 && std::string(argv[2]) == "close") return run_close(argv);
  if (argc < 6) {
    std::fprintf(stderr, "usage: faultexec FILE read|write BYTES ERRNO PROGRAM [ARGS...]\n");
    return 127;
  }
  Plan plan{argv[1], std::string(argv[2]) == "write" ? SYS_write : SYS_read, std::atol(argv[3]),
            std::atol(argv[4])};
  pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) start(argv + 5);
  int st = 0;
  if (waitpid(pid, &st, 0) < 0 || !WIFSTOPPED(st)) return 127;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr,
         PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
  Tracee t{pid};
  return follow(t, plan);
}

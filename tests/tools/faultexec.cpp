// Runs a program under ptrace and makes the reads or the writes of one file fail part way, as a
// failing disk would, or follows its system calls one by one. It works on a statically linked
// program too, where no library can be slipped in, and it acts at the system call, below every
// buffer of the program. Linux on x86-64 only.
//
//   faultexec FILE read|write|fsync BYTES ERRNO PROGRAM [ARGS...]
//
// The first time the program opens FILE (its last path component matched against FILE as a shell
// pattern, such as 'calendario.html.*.tmp'), BYTES bytes of reads (or writes) on it go through,
// the call that crosses that mark is shortened to it, and every later one fails with ERRNO. Later
// openings of FILE are left alone. fsync with BYTES 0 fails the flush of FILE to the disk.
//
//   faultexec FILE close ERRNO PROGRAM [ARGS...]
//
// The first file opened that matches FILE is not closed: its close returns ERRNO instead, as a
// disk that failed to store the last blocks would. The descriptor stays open until the end.
//
//   faultexec FILE open|rename ERRNO PROGRAM [ARGS...]
//
// The first opening of FILE (or the first move onto FILE) does not happen and returns ERRNO, as
// a folder that refuses new files, or a file in use, would.
//
//   faultexec FILE signal SIG PROGRAM [ARGS...]
//
// The first opening of FILE, or the first new name FILE given to a file (a link), happens; as
// the call returns, before the program sees its result, the program is sent the signal SIG.
//
//   faultexec FILE interrupt SIG PROGRAM [ARGS...]
//
// The first move onto FILE is stopped as it starts: the program is sent SIG there, as a signal
// that comes just before the call would, and the move does not happen (it returns EINTR).
//
//   faultexec FILE@N fsync 0 ERRNO PROGRAM [ARGS...]
//
// As above, on the N-th opening of FILE instead of the first (a folder opened for each flush).
//
//   faultexec nolinks ERRNO MODE...
//
// Any of the modes, on a file system without second names: every link the program makes fails
// with ERRNO, as on vfat or exFAT.
//
//   faultexec signal-at K SIG PROGRAM [ARGS...]  SIG sent as the K-th system call returns
//   faultexec count PROGRAM [ARGS...]          prints "calls N" on stderr at the end
//   faultexec kill K PROGRAM [ARGS...]         SIGKILL as the K-th system call starts
//   faultexec record PROGRAM [ARGS...]         one line on stderr for every system call (an
//                                              opening's with its flags, in octal)
//   faultexec hold FILE COMMAND PROGRAM [...]  once the program has closed FILE (its first
//                                              opening), it waits at the next opening of a
//                                              file while sh runs COMMAND, with the
//                                              program's process id in FAULTEXEC_PID
//
// They exit with the program's status, 128 + the signal that ended it.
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

long link_fault = 0;  // the errno every link fails with; 0: links are made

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
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return fnmatch(file.c_str(), base.c_str(), 0) == 0;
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

// With link_fault set, a link the program starts is skipped and fails as it leaves the kernel.
void fail_links(pid_t pid, user_regs_struct& r, bool entering, bool& failing) {
  const long nr = static_cast<long>(r.orig_rax);
  if (entering && (nr == SYS_link || nr == SYS_linkat)) {
    r.orig_rax = static_cast<unsigned long long>(-1);  // no such call: the kernel skips it
    ptrace(PTRACE_SETREGS, pid, nullptr, &r);
    failing = true;
  } else if (!entering && failing) {
    failing = false;
    r.rax = static_cast<unsigned long long>(-link_fault);
    ptrace(PTRACE_SETREGS, pid, nullptr, &r);
  }
}

// Runs argv under ptrace, calling on_call(pid, regs, entering) at every entry to and exit from a
// system call; when it returns false the program is killed there. Returns the exit status.
template <typename OnCall>
int trace_calls(char** argv, OnCall on_call) {
  pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) start(argv);
  int st = 0;
  if (waitpid(pid, &st, 0) < 0 || !WIFSTOPPED(st)) return 127;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr,
         PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
  bool entering = false;
  bool link_failing = false;
  for (int sig = 0;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, sig);
    sig = 0;
    if (waitpid(pid, &st, 0) < 0) return 127;
    if (WIFEXITED(st)) return WEXITSTATUS(st);
    if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
    if (WSTOPSIG(st) == (SIGTRAP | 0x80)) {
      user_regs_struct r{};
      ptrace(PTRACE_GETREGS, pid, nullptr, &r);
      entering = !entering;
      if (link_fault != 0) fail_links(pid, r, entering, link_failing);
      if (!on_call(pid, r, entering)) {
        kill(pid, SIGKILL);  // before the call runs: the kernel never starts it
        while (waitpid(pid, &st, 0) >= 0 && !WIFSIGNALED(st) && !WIFEXITED(st)) {
        }
        return 128 + SIGKILL;
      }
    } else if ((st >> 16) == 0) {
      sig = WSTOPSIG(st);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Reads or writes of one file that fail part way.

struct Plan {
  std::string file;  // last path component of the file to fail
  long opening;      // which of its openings, from 1
  long call;         // SYS_read, SYS_write or SYS_fsync
  long budget;       // bytes that go through before the fault
  long code;         // errno of the fault
};

// What is known of the file while the program runs.
struct Target {
  long openings = 0;     // of the file so far
  bool opening = false;  // the pending open names the file, for the planned time
  bool used = false;     // the file was opened once already
  long fd = -1;
  long done = 0;         // bytes that went through
  bool failing = false;  // the pending call was cancelled and must return the fault
};

void entering(pid_t pid, Target& t, const Plan& plan, user_regs_struct& r) {
  long nr = static_cast<long>(r.orig_rax);
  if (nr == SYS_openat || nr == SYS_open) {
    unsigned long long path = nr == SYS_openat ? r.rsi : r.rdi;
    t.opening =
        !t.used && names_file(peek_string(pid, path), plan.file) && ++t.openings == plan.opening;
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
    ptrace(PTRACE_SETREGS, pid, nullptr, &r);
  }
}

void leaving(pid_t pid, Target& t, const Plan& plan, user_regs_struct& r) {
  long result = static_cast<long>(r.rax);
  if (t.failing) {
    t.failing = false;
    r.rax = static_cast<unsigned long long>(-plan.code);
    ptrace(PTRACE_SETREGS, pid, nullptr, &r);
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

int fail_io(const Plan& plan, char** argv) {
  Target t;
  return trace_calls(argv, [&](pid_t pid, user_regs_struct& r, bool entering_call) {
    entering_call ? entering(pid, t, plan, r) : leaving(pid, t, plan, r);
    return true;
  });
}

// The system call that an operation of the command line names; -1 for none.
long call_named(const std::string& op) {
  if (op == "read") return SYS_read;
  if (op == "write") return SYS_write;
  if (op == "fsync") return SYS_fsync;
  return -1;
}

// ---------------------------------------------------------------------------------------------
// The other modes.

int count_calls(char** argv) {
  long calls = 0;
  int status = trace_calls(argv, [&](pid_t, user_regs_struct&, bool entering) {
    calls += entering ? 1 : 0;
    return true;
  });
  std::fprintf(stderr, "calls %ld\n", calls);
  return status;
}

int signal_at_call(long k, int sig, char** argv) {
  long calls = 0;
  return trace_calls(argv, [&](pid_t pid, user_regs_struct&, bool entering) {
    if (entering) ++calls;
    if (!entering && calls == k) kill(pid, sig);
    return true;
  });
}

int kill_at(long k, char** argv) {
  long calls = 0;
  return trace_calls(
      argv, [&](pid_t, user_regs_struct&, bool entering) { return !entering || ++calls < k; });
}

// One line at the exit of each call: its name, the files or descriptors it acts on, its result.
void record_call(pid_t pid, const user_regs_struct& r) {
  long nr = static_cast<long>(r.orig_rax);
  long result = static_cast<long>(r.rax);
  auto path = [pid](unsigned long long at) { return peek_string(pid, at); };
  if (nr == SYS_openat || nr == SYS_open) {
    std::string name = path(nr == SYS_openat ? r.rsi : r.rdi);
    unsigned long long flags = nr == SYS_openat ? r.rdx : r.rsi;
    std::fprintf(stderr, "open %s %ld %llo\n", name.c_str(), result, flags);
  } else if (nr == SYS_read || nr == SYS_write || nr == SYS_fsync || nr == SYS_fdatasync ||
             nr == SYS_close) {
    const char* name = nr == SYS_read    ? "read"
                       : nr == SYS_write ? "write"
                       : nr == SYS_close ? "close"
                                         : "fsync";
    std::fprintf(stderr, "%s %lld %ld\n", name, static_cast<long long>(r.rdi), result);
  } else if (nr == SYS_rename || nr == SYS_renameat || nr == SYS_renameat2) {
    std::string from = path(nr == SYS_rename ? r.rdi : r.rsi);
    std::string to = path(nr == SYS_rename ? r.rsi : r.r10);
    std::fprintf(stderr, "rename %s %s %ld\n", from.c_str(), to.c_str(), result);
  } else if (nr == SYS_unlink || nr == SYS_unlinkat) {
    std::string name = path(nr == SYS_unlink ? r.rdi : r.rsi);
    std::fprintf(stderr, "unlink %s %ld\n", name.c_str(), result);
  } else {
    std::fprintf(stderr, "call %ld %ld\n", nr, result);
  }
}

int record(char** argv) {
  return trace_calls(argv, [](pid_t pid, user_regs_struct& r, bool entering) {
    if (!entering) record_call(pid, r);
    return true;
  });
}

// Once the program has closed the first descriptor it got for file, it is stopped as it starts
// to open the next file, and waits there while command runs to its end.
int hold(const std::string& file, const char* command, char** argv) {
  long fd = -1;
  bool opening = false;
  bool closed = false;
  bool held = false;
  return trace_calls(argv, [&](pid_t pid, user_regs_struct& r, bool entering) {
    long nr = static_cast<long>(r.orig_rax);
    bool open = nr == SYS_openat || nr == SYS_open;
    if (held) return true;
    if (entering && open && closed) {
      held = true;
      setenv("FAULTEXEC_PID", std::to_string(pid).c_str(), 1);
      std::fflush(nullptr);
      if (std::system(command) != 0) std::fprintf(stderr, "faultexec: %s failed\n", command);
    } else if (entering && open && fd < 0) {
      opening = names_file(peek_string(pid, nr == SYS_openat ? r.rsi : r.rdi), file);
    } else if (!entering && opening) {
      opening = false;
      fd = static_cast<long>(r.rax);
    } else if (!entering && nr == SYS_close && fd >= 0 && static_cast<long>(r.rdi) == fd) {
      closed = true;
    }
    return true;
  });
}

// Skips the close of the first descriptor opened for file, and makes it return code.
int fail_close(const std::string& file, long code, char** argv) {
  long fd = -1;
  bool opening = false;
  bool failing = false;
  return trace_calls(argv, [&](pid_t pid, user_regs_struct& r, bool entering) {
    long nr = static_cast<long>(r.orig_rax);
    if (entering && (nr == SYS_openat || nr == SYS_open) && fd == -1) {
      opening = names_file(peek_string(pid, nr == SYS_openat ? r.rsi : r.rdi), file);
    } else if (entering && nr == SYS_close && fd >= 0 && static_cast<long>(r.rdi) == fd) {
      r.orig_rax = static_cast<unsigned long long>(-1);  // no such call: the kernel skips it
      ptrace(PTRACE_SETREGS, pid, nullptr, &r);
      failing = true;
      fd = -2;  // failed once; later files are left alone
    } else if (!entering && failing) {
      failing = false;
      r.rax = static_cast<unsigned long long>(-code);
      ptrace(PTRACE_SETREGS, pid, nullptr, &r);
    } else if (!entering && opening) {
      opening = false;
      if (static_cast<long>(r.rax) >= 0) fd = static_cast<long>(r.rax);
    }
    return true;
  });
}

// The path that a call acts on, for an opening, and the target, for a move; empty for others.
std::string path_of(pid_t pid, const user_regs_struct& r, bool moves) {
  long nr = static_cast<long>(r.orig_rax);
  if (!moves && (nr == SYS_openat || nr == SYS_open))
    return peek_string(pid, nr == SYS_openat ? r.rsi : r.rdi);
  if (moves && (nr == SYS_rename || nr == SYS_renameat || nr == SYS_renameat2))
    return peek_string(pid, nr == SYS_rename ? r.rsi : r.r10);
  return "";
}

// Skips the first opening of file (or move onto it), and makes it return code.
int fail_call(const std::string& file, bool moves, long code, char** argv) {
  bool done = false;
  bool failing = false;
  return trace_calls(argv, [&](pid_t pid, user_regs_struct& r, bool entering) {
    if (entering && !done) {
      std::string path = path_of(pid, r, moves);
      if (path.empty() || !names_file(path, file)) return true;
      r.orig_rax = static_cast<unsigned long long>(-1);  // no such call: the kernel skips it
      ptrace(PTRACE_SETREGS, pid, nullptr, &r);
      done = failing = true;
    } else if (!entering && failing) {
      failing = false;
      r.rax = static_cast<unsigned long long>(-code);
      ptrace(PTRACE_SETREGS, pid, nullptr, &r);
    }
    return true;
  });
}

// The path a call creates: an opening's, or a link's new name; empty for other calls.
std::string created_path(pid_t pid, const user_regs_struct& r) {
  long nr = static_cast<long>(r.orig_rax);
  if (nr == SYS_openat || nr == SYS_open) return peek_string(pid, nr == SYS_openat ? r.rsi : r.rdi);
  if (nr == SYS_link || nr == SYS_linkat) return peek_string(pid, nr == SYS_link ? r.rsi : r.r10);
  return "";
}

// Lets the first call that creates file run, and sends sig as it returns.
int signal_at(const std::string& file, int sig, char** argv) {
  bool done = false;
  bool sending = false;
  return trace_calls(argv, [&](pid_t pid, user_regs_struct& r, bool entering) {
    if (done) return true;
    if (entering) {
      std::string path = created_path(pid, r);
      sending = !path.empty() && names_file(path, file);
    } else if (sending) {
      done = true;
      kill(pid, sig);  // pending until the program resumes, or until it stops holding sig back
    }
    return true;
  });
}

// Skips the first move onto file, sending sig as it would have started.
int interrupt_move(const std::string& file, int sig, char** argv) {
  bool done = false;
  bool failing = false;
  return trace_calls(argv, [&](pid_t pid, user_regs_struct& r, bool entering) {
    if (entering && !done) {
      std::string path = path_of(pid, r, true);
      if (path.empty() || !names_file(path, file)) return true;
      r.orig_rax = static_cast<unsigned long long>(-1);  // no such call: the kernel skips it
      ptrace(PTRACE_SETREGS, pid, nullptr, &r);
      done = failing = true;
      kill(pid, sig);  // delivered as the skipped call returns
    } else if (!entering && failing) {
      failing = false;
      r.rax = static_cast<unsigned long long>(-EINTR);
      ptrace(PTRACE_SETREGS, pid, nullptr, &r);
    }
    return true;
  });
}

int usage() {
  std::fprintf(stderr,
               "usage: faultexec FILE read|write|fsync BYTES ERRNO PROGRAM [ARGS...]\n"
               "       faultexec FILE close|open|rename ERRNO PROGRAM [ARGS...]\n"
               "       faultexec FILE signal|interrupt SIG PROGRAM [ARGS...]\n"
               "       faultexec count|record PROGRAM [ARGS...]\n"
               "       faultexec kill K PROGRAM [ARGS...]\n"
               "       faultexec signal-at K SIG PROGRAM [ARGS...]\n"
               "       faultexec nolinks ERRNO MODE...\n"
               "       faultexec hold FILE COMMAND PROGRAM [ARGS...]\n");
  return 127;
}

// The modes named by the first argument; -1 when it names none of them.
int named_mode(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "count" && argc > 2) return count_calls(argv + 2);
  if (mode == "record" && argc > 2) return record(argv + 2);
  if (mode == "kill" && argc > 3) return kill_at(std::atol(argv[2]), argv + 3);
  if (mode == "signal-at" && argc > 4)
    return signal_at_call(std::atol(argv[2]), std::atoi(argv[3]), argv + 4);
  if (mode == "hold" && argc > 4) return hold(argv[2], argv[3], argv + 4);
  if (mode == "count" || mode == "record" || mode == "kill" || mode == "hold" ||
      mode == "signal-at")
    return usage();
  return -1;
}

}  // namespace

namespace {

int run_mode(int argc, char** argv) {
  if (int status = named_mode(argc, argv); status >= 0) return status;
  const std::string op = argc >= 5 ? argv[2] : "";
  if (op == "close") return fail_close(argv[1], std::atol(argv[3]), argv + 4);
  if (op == "signal") return signal_at(argv[1], std::atoi(argv[3]), argv + 4);
  if (op == "interrupt") return interrupt_move(argv[1], std::atoi(argv[3]), argv + 4);
  if (op == "open" || op == "rename")
    return fail_call(argv[1], op == "rename", std::atol(argv[3]), argv + 4);
  long call = argc >= 6 ? call_named(argv[2]) : -1;
  if (call < 0) return usage();
  std::string file = argv[1];
  const size_t at = file.rfind('@');
  const long opening = at == std::string::npos ? 1 : std::atol(file.c_str() + at + 1);
  if (at != std::string::npos) file.resize(at);
  return fail_io(Plan{file, opening, call, std::atol(argv[3]), std::atol(argv[4])}, argv + 5);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 && std::string(argv[1]) == "nolinks") {
    link_fault = std::atol(argv[2]);
    argv[2] = argv[0];
    return run_mode(argc - 2, argv + 2);
  }
  return run_mode(argc, argv);
}

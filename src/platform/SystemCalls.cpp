/*
 * Forwards to the system, mostly one call per method, with results and errno passed through
 * unchanged. The methods that create descriptors add close-on-exec in the same call, leaving no
 * moment in which another thread's exec could inherit them; dup2 is the exception. Spawning does
 * more: it resolves the program to an absolute path, then prepares descriptors and signals for the
 * child.
 */
#include "platform/SystemCalls.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ProgramSearch.h"

extern char** environ;

namespace mibo {

int SystemCalls::open(const char* path, int flags, mode_t mode) {
  return ::open(path, flags | O_CLOEXEC, mode);
}

ssize_t SystemCalls::read(int fd, void* buffer, size_t count) {
  return ::read(fd, buffer, count);
}

ssize_t SystemCalls::write(int fd, const void* buffer, size_t count) {
  return ::write(fd, buffer, count);
}

off_t SystemCalls::lseek(int fd, off_t offset, int whence) {
  return ::lseek(fd, offset, whence);
}

int SystemCalls::close(int fd) {
  return ::close(fd);
}

// The copy is not close-on-exec, so it survives an exec. When `from` equals `to` nothing changes,
// the flag included.
int SystemCalls::dup2(int from, int to) {
  return ::dup2(from, to);
}

// Returns only on failure, since success replaces the process.
int SystemCalls::execve(const char* path, char* const argv[], char* const envp[]) {
  return ::execve(path, argv, envp);
}

pid_t SystemCalls::spawn(const char* file, char* const argv[], int stdinFd, int errorFd) {
  const std::string_view name(file);
  // A name holding '/' must be absolute: a relative one would run from the working folder.
  std::optional<std::string> path;
  if (name.find('/') == std::string_view::npos) {
    path = findOnPath(name);
  } else if (name.front() == '/') {
    path = std::string(name);
  }
  // Nothing has been initialised yet, so this exit needs no clean-up; the later ones destroy what
  // was set up before them.
  if (!path) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  // The program starts with the signals in their default state and none blocked, whatever
  // the shell does with them while it writes to pipes.
  sigset_t defaults;
  // An ignored signal stays ignored through exec, so each one the program needs in its default
  // state must be listed here.
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  sigset_t none;
  sigemptyset(&none);
  pid_t pid = -1;
  // The actions run in the child in the order added. Standard output must open /dev/null before
  // standard error is copied from it when `errorFd` is -1. An `errorFd` of 0 or 1 would already
  // have been replaced when its copy is made. The attributes take effect only through the two
  // flags set last.
  bool ready =
      posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO) == 0 &&
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
      (errorFd >= 0
           ? posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO)
           : posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO)) == 0 &&
      posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
      posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
  // posix_spawn returns an error number rather than -1, and may leave `pid` unspecified on
  // failure, so it is reset. The child gets the shell's current environment.
  if (ready && posix_spawn(&pid, path->c_str(), &actions, &attributes, argv, environ) != 0)
    pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return ready ? pid : -1;
}

pid_t SystemCalls::waitpid(pid_t pid, int* status, int options) {
  return ::waitpid(pid, status, options);
}

int SystemCalls::pipe(int fds[2]) {
  return ::pipe2(fds, O_CLOEXEC);
}

int SystemCalls::duplicate(int fd) {
  // Starting at 3 keeps the copy off the standard streams even when one of them is closed.
  return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

int SystemCalls::fcntl(int fd, int command, int argument) {
  return ::fcntl(fd, command, argument);
}

int SystemCalls::fstat(int fd, struct stat* info) {
  return ::fstat(fd, info);
}

int SystemCalls::stat(const char* path, struct stat* info) {
  return ::stat(path, info);
}

int SystemCalls::lstat(const char* path, struct stat* info) {
  return ::lstat(path, info);
}

int SystemCalls::access(const char* path, int mode) {
  return ::access(path, mode);
}

ssize_t SystemCalls::readlink(const char* path, char* buffer, size_t size) {
  return ::readlink(path, buffer, size);
}

int SystemCalls::statvfs(const char* path, struct statvfs* info) {
  return ::statvfs(path, info);
}

int SystemCalls::memfdCreate(const char* name) {
  return ::memfd_create(name, MFD_CLOEXEC);
}

int SystemCalls::openUnnamed(const char* folder) {
  // O_TMPFILE needs a folder whose file system supports it; the file disappears with its last
  // descriptor.
  return ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

int SystemCalls::closeRangeAtExec(unsigned first) {
#ifdef CLOSE_RANGE_CLOEXEC
  // Marking instead of closing keeps the descriptors usable up to the exec, and still open if that
  // fails.
  return ::close_range(first, ~0U, CLOSE_RANGE_CLOEXEC);
#else
  static_cast<void>(first);
  // The same error as from a kernel without the call, so callers meet one kind of failure.
  errno = ENOSYS;
  return -1;
#endif
}

int SystemCalls::directoryNames(const char* path, std::vector<std::string>& names) {
  // The deleter closes the folder on every way out, also when adding a name throws; it is not run
  // for a null pointer.
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path), &::closedir);
  if (!folder) return -1;
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string_view name(entry->d_name);
    // Names are added after what `names` already holds, in the order the system gives them, which
    // is not sorted.
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return 0;
}

long SystemCalls::openMax() {
  return ::sysconf(_SC_OPEN_MAX);
}

int SystemCalls::isTerminal(int fd) {
  return ::isatty(fd);
}

int SystemCalls::poll(struct pollfd* fds, unsigned long count, int timeoutMs) {
  return ::poll(fds, static_cast<nfds_t>(count), timeoutMs);
}

SystemCalls& realSystemCalls() {
  // Built on the first call and shared from then on; the class has no data members, so callers
  // share no state through it.
  static SystemCalls calls;
  return calls;
}

}  // namespace mibo

#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct pollfd;
struct stat;
struct statvfs;

namespace mibo {

// The system calls through which the shell reaches files, devices and other programs. The
// real ones by default; a test overrides them to make a chosen call fail.
class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  virtual int open(const char* path, int flags, mode_t mode);
  virtual ssize_t read(int fd, void* buffer, size_t count);
  virtual ssize_t write(int fd, const void* buffer, size_t count);
  virtual off_t lseek(int fd, off_t offset, int whence);
  virtual int close(int fd);
  virtual int dup2(int from, int to);
  virtual int execve(const char* path, char* const argv[], char* const envp[]);
  // Starts the program `file` (no shell) with `stdinFd` as its standard input, its errors
  // into `errorFd` (-1: discarded) and its output discarded, so that nothing it says reaches
  // the screen; -1 when it cannot be started. A `file` without '/' is looked up in the
  // absolute folders of PATH only, and started by its absolute path; one with '/' must be
  // absolute.
  virtual pid_t spawn(const char* file, char* const argv[], int stdinFd, int errorFd);
  virtual pid_t waitpid(pid_t pid, int* status, int options);
  // A pipe whose two ends are close-on-exec: fds[0] reads, fds[1] writes.
  virtual int pipe(int fds[2]);
  // A close-on-exec copy of `fd` on the lowest free descriptor above 2.
  virtual int duplicate(int fd);
  virtual int fcntl(int fd, int command, int argument);
  virtual int fstat(int fd, struct stat* info);
  virtual int stat(const char* path, struct stat* info);
  virtual int lstat(const char* path, struct stat* info);
  virtual int access(const char* path, int mode);
  virtual ssize_t readlink(const char* path, char* buffer, size_t size);
  virtual int statvfs(const char* path, struct statvfs* info);
  // An anonymous close-on-exec file in memory.
  virtual int memfdCreate(const char* name);
  // A close-on-exec file with no name in the folder `folder`, for reading and writing.
  virtual int openUnnamed(const char* folder);
  // Marks the descriptors from `first` upwards close-on-exec.
  virtual int closeRangeAtExec(unsigned first);
  // The entry names of a directory ("." and ".." left out); -1 when it cannot be read.
  virtual int directoryNames(const char* path, std::vector<std::string>& names);
  // The number of descriptors a process may hold, -1 when unknown.
  virtual long openMax();
  virtual int isTerminal(int fd);
  // Waits up to `timeoutMs` for one of the descriptors to be ready.
  virtual int poll(struct pollfd* fds, unsigned long count, int timeoutMs);
};

// The real calls, shared by everything that has no reason to fail them.
SystemCalls& realSystemCalls();

}  // namespace mibo

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "base/disk_operations.h"
#include "base/file_names.h"

namespace scenario::disk {
namespace {

// Writes all of `contents` to `fd` at `offset`, resuming after short
// writes and signals.
int WriteAll(int fd, uint64_t offset, std::string_view contents) {
  // Pieces of 1 MiB: the kernel copies a huge single write no faster, and
  // a piece at a time keeps a failure close to where it happened.
  constexpr size_t kPiece = size_t{1} << 20;
  while (!contents.empty()) {
    ssize_t n = ::pwrite(fd, contents.data(), std::min(contents.size(), kPiece),
                         static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    contents.remove_prefix(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return 0;
}

// A regular file read at any place.
class DiskFile : public RandomAccessFile {
 public:
  DiskFile(int fd, uint64_t size, std::string path)
      : fd_(fd), size_(size), path_(std::move(path)) {}
  ~DiskFile() override { ::close(fd_); }
  uint64_t size() const override { return size_; }
  Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override {
    for (;;) {
      const ssize_t read = ::pread(fd_, out, n, static_cast<off_t>(offset));
      if (read >= 0) {
        *got = static_cast<size_t>(read);
        return Status::Ok();
      }
      if (errno != EINTR) {
        return Status::FileError(Status::Operation::kRead, path_, errno);
      }
    }
  }

 private:
  int fd_;
  uint64_t size_;
  std::string path_;
};

class DiskFolderLock : public FolderLock {
 public:
  explicit DiskFolderLock(int fd) : fd_(fd) {}
  ~DiskFolderLock() override { ::close(fd_); }

 private:
  int fd_;
};

}  // namespace

Entry EntryAt(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return Entry::kNone;
  if (S_ISREG(info.st_mode)) return Entry::kFile;
  if (S_ISDIR(info.st_mode)) return Entry::kFolder;
  return Entry::kOther;
}

// Replacing is the folder's business, not the file's.
int Refuses(const std::string&) { return 0; }

int WriteNew(const std::string& path, const FileContents& file) {
  // An anonymous file first: until it is linked, a kill leaves nothing.
  int fd =
      ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  const bool anonymous = fd >= 0;
  if (!anonymous) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
  }
  int number = 0;
  if (file.pieces) {
    file.pieces([&](uint64_t offset, std::string_view piece) {
      number = WriteAll(fd, offset, piece);
      return number == 0;
    });
  } else {
    number = WriteAll(fd, 0, file.contents);
  }
  if (number == 0 && !file.scratch && ::fsync(fd) != 0) number = errno;
  if (number == 0 && anonymous) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(),
                 AT_SYMLINK_FOLLOW) != 0) {
      number = errno;
    }
  }
  if (::close(fd) != 0 && number == 0) number = errno;
  if (number != 0 && !anonymous) ::unlink(path.c_str());
  return number;
}

int Rename(const std::string& from, const std::string& to, bool replace) {
  if (replace) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                  RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot rename so: a second name made where none
  // stands, then the first removed, is as safe.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

int Link(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int Unlink(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int ListFiles(const std::string& folder, std::vector<std::string>* names) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end;
       !error && it != end; it.increment(error)) {
    if (it->is_regular_file()) names->push_back(it->path().filename());
  }
  return error.value();
}

int CreateFolders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return error.value();
}

int SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int number = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems cannot flush a folder; the files themselves are.
  return number == EINVAL ? 0 : number;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat one, other;
  return ::stat(a.c_str(), &one) == 0 && ::stat(b.c_str(), &other) == 0 &&
         one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool IdentityOf(const std::string& path, FileIdentity* identity) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  identity->volume = static_cast<uint64_t>(info.st_dev);
  identity->number = static_cast<uint64_t>(info.st_ino);
  identity->size = static_cast<uint64_t>(info.st_size);
  identity->written = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                      info.st_mtim.tv_nsec;
  return true;
}

unsigned long ProcessNumber() { return static_cast<unsigned long>(::getpid()); }

uint64_t ProcessStart(unsigned long number) {
  if (number == 0 || number > static_cast<unsigned long>(INT32_MAX)) return 0;
  // The start in clock ticks since boot, the 22nd field of the process's
  // stat line; the second field, its command's name, may hold any byte.
  std::ifstream in("/proc/" + std::to_string(number) + "/stat");
  std::string line;
  if (std::getline(in, line)) {
    const size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) return 0;
    std::istringstream fields(line.substr(name_end + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
      if (i == 22) return std::strtoull(field.c_str(), nullptr, 10) + 1;
    }
    return 0;
  }
  // Without /proc, only whether a process of that number runs is known.
  const bool runs =
      ::kill(static_cast<pid_t>(number), 0) == 0 || errno == EPERM;
  return runs ? 1 : 0;
}

int HoldFolder(const std::string& folder, std::unique_ptr<FolderLock>* lock) {
  // The folder itself carries the lock: no lock file is left behind.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int number = errno;
    ::close(fd);
    return number;
  }
  *lock = std::make_unique<DiskFolderLock>(fd);
  return 0;
}

int OpenRegular(const std::string& path, size_t limit,
                std::unique_ptr<RandomAccessFile>* file) {
  // Not blocking: a pipe with no writer would hold the opening for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat info;
  int number = 0;
  if (::fstat(fd, &info) != 0) {
    number = errno;
  } else if (!S_ISREG(info.st_mode)) {
    number = kNotARegularFile;
  } else if (static_cast<uint64_t>(info.st_size) > limit) {
    number = EFBIG;
  }
  if (number != 0) {
    ::close(fd);
    return number;
  }
  *file =
      std::make_unique<DiskFile>(fd, static_cast<uint64_t>(info.st_size), path);
  return 0;
}

}  // namespace scenario::disk

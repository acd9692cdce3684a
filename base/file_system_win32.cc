/*
 * Carries out the disk operations on Windows through the Win32 API. Most of them return 0 or an
 * errno number from ErrnoOf. Handle owns one Win32 handle and closes it when it goes out of scope,
 * so WindowsFile and WindowsFolderLock release their files simply by being destroyed. Reads and
 * writes pass their place in an OVERLAPPED structure, so the file pointer plays no part.
 * HoldFolder opens the lock file with no sharing and delete-on-close, so a second run keeps
 * retrying until the first run's handle closes.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "base/disk_operations.h"
#include "base/win32.h"

namespace scenario::disk {
namespace {

// Held open, without sharing, while a run works in a folder; Windows
// deletes it when the run ends, however it ends.
constexpr std::string_view kLockName = ".scenario.lock";

// Owns one Win32 handle and closes it on destruction unless it is INVALID_HANDLE_VALUE, which is
// what a failed CreateFileW gives; copying is deleted so the handle is closed once.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (ok()) ::CloseHandle(handle_);
  }
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Reads the calling thread's last Windows error, so it must run right after the failing call,
// before another Win32 call can overwrite it.
int LastError() { return ErrnoOf(::GetLastError()); }

// `n` bytes at `offset`, or fewer at the file's end.
bool ReadAtOffset(HANDLE file, uint64_t offset, char* out, size_t n,
                  size_t* got) {
  // The 64-bit offset is split across the two OVERLAPPED fields: 0x100000010 gives OffsetHigh 1
  // and Offset 0x10.
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  // ReadFile takes a DWORD count, so one call reads at most 1 GiB; a caller asking for more gets a
  // short count in *got and must read again.
  const DWORD asked = static_cast<DWORD>(std::min<size_t>(n, 1 << 30));
  if (!::ReadFile(file, out, asked, &read, &at)) {
    // Reading at or past the end fails with ERROR_HANDLE_EOF, which counts as success with zero
    // bytes, so the end shows as *got == 0.
    if (::GetLastError() != ERROR_HANDLE_EOF) return false;
    read = 0;
  }
  *got = read;
  return true;
}

// Writes in pieces of at most 1 MiB, each at its own offset, and advances by what WriteFile
// reports written, so a short write continues where it stopped; 3 MiB plus one byte takes four
// calls.
bool WriteAtOffset(HANDLE file, uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD written = 0;
    const DWORD piece =
        static_cast<DWORD>(std::min<size_t>(bytes.size(), size_t{1} << 20));
    if (!::WriteFile(file, bytes.data(), piece, &written, &at)) return false;
    bytes.remove_prefix(written);
    offset += written;
  }
  return true;
}

// A regular file read at any place.
class WindowsFile : public RandomAccessFile {
 public:
  // Takes over the handle; size is the length measured at open and is not refreshed.
  WindowsFile(HANDLE handle, uint64_t size, std::string path)
      : handle_(handle), size_(size), path_(std::move(path)) {}
  uint64_t size() const override { return size_; }
  Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override {
    if (!ReadAtOffset(handle_.get(), offset, out, n, got)) {
      return Status::FileError(Status::Operation::kRead, path_, LastError());
    }
    return Status::Ok();
  }

 private:
  Handle handle_;
  uint64_t size_;
  std::string path_;
};

// Destroying the lock closes the file's handle, and delete-on-close then removes the lock file.
class WindowsFolderLock : public FolderLock {
 public:
  explicit WindowsFolderLock(HANDLE handle) : handle_(handle) {}

 private:
  Handle handle_;
};

}  // namespace

// Attributes settle folders, devices and reparse points first. Everything else is opened with no
// access rights, and a handle whose type is not FILE_TYPE_DISK counts as other.
Entry EntryAt(const std::string& path) {
  const std::wstring name = WindowsPath(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Entry::kFolder;
    if (attributes & (FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) {
      return Entry::kOther;
    }
  }
  // A device's name (NUL, CON, COM1) in any folder has no attributes, or
  // passes for a file by them: what it opens as tells.
  Handle opened(::CreateFileW(
      name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  // When the open fails or gives a disk file, the attributes decide: none means the path does not
  // exist, otherwise it is a plain file.
  if (opened.ok() && ::GetFileType(opened.get()) != FILE_TYPE_DISK) {
    return Entry::kOther;
  }
  return attributes == INVALID_FILE_ATTRIBUTES ? Entry::kNone : Entry::kFile;
}

// A file its owner marked read-only, which the move would refuse on
// Windows and Wine would replace.
int Refuses(const std::string& path) {
  // A path with no attributes, such as one that does not exist, gives 0.
  const DWORD attributes = ::GetFileAttributesW(WindowsPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  return (attributes & FILE_ATTRIBUTE_READONLY) ? EACCES : 0;
}

// CREATE_NEW with no sharing creates the file only if it does not exist yet, and keeps other
// openers out while it is written. Content comes from the pieces callback when set, each piece at
// its own offset, otherwise from contents at offset 0.
int WriteNew(const std::string& path, const FileContents& file) {
  int number = 0;
  {
    Handle out(::CreateFileW(WindowsPath(path).c_str(), GENERIC_WRITE, 0,
                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
    // An existing file makes the open fail; that error is returned and the file is left untouched.
    if (!out.ok()) return LastError();
    bool written = true;
    if (file.pieces) {
      file.pieces([&](uint64_t offset, std::string_view piece) {
        // After the first failed write, each later piece is skipped and false goes back to the
        // callback, which may then stop.
        written = written && WriteAtOffset(out.get(), offset, piece);
        return written;
      });
    } else {
      written = WriteAtOffset(out.get(), 0, file.contents);
    }
    // Scratch files skip FlushFileBuffers; any other file must reach the disk before 0 is
    // returned.
    if (!written || (!file.scratch && !::FlushFileBuffers(out.get()))) {
      number = LastError();
    }
  }
  // The handle was closed when the inner scope ended; a file still open without delete sharing
  // could not be deleted here.
  if (number != 0) ::DeleteFileW(WindowsPath(path).c_str());
  return number;
}

// Without replace, an existing target makes MoveFileExW fail, and its error is returned.
int Rename(const std::string& from, const std::string& to, bool replace) {
  // Each move goes through to the disk before it returns: there is no
  // folder to flush afterwards on this platform.
  const DWORD flags =
      MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!::MoveFileExW(WindowsPath(from).c_str(), WindowsPath(to).c_str(),
                     flags)) {
    return LastError();
  }
  return 0;
}

// CreateHardLinkW takes the new name first, so `to` becomes another name for the file at `from`.
int Link(const std::string& from, const std::string& to) {
  if (!::CreateHardLinkW(WindowsPath(to).c_str(), WindowsPath(from).c_str(),
                         nullptr)) {
    return LastError();
  }
  return 0;
}

int Unlink(const std::string& path) {
  return ::DeleteFileW(WindowsPath(path).c_str()) ? 0 : LastError();
}

// Appends only entries that are not folders, so "." and ".." never appear, and keeps what names
// already held. A search that finds nothing counts as an empty folder.
int ListFiles(const std::string& folder, std::vector<std::string>* names) {
  WIN32_FIND_DATAW found;
  const std::wstring pattern = WindowsPath(folder) + L"\\*";
  HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return ::GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : LastError();
  }
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      names->push_back(Narrow(found.cFileName));
    }
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return 0;
}

// The error_code overload reports failure instead of throwing; missing parents are made too, and a
// folder that already exists is no error.
int CreateFolders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(WindowsPath(path)),
                                      error);
  return error ? ErrnoOf(error.value()) : 0;
}

// Returns 0 for any folder, since each Rename already writes through.
int SyncFolder(const std::string&) { return 0; }

namespace {

// The volume and the file's number on it, which every name of it shares.
bool FileInformation(const std::string& path,
                     BY_HANDLE_FILE_INFORMATION* info) {
  // No access rights and full sharing let a file that others hold open still be queried; backup
  // semantics let a folder open too.
  Handle file(::CreateFileW(
      WindowsPath(path).c_str(), 0,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file.ok() && ::GetFileInformationByHandle(file.get(), info);
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION one, other;
  // Two paths name one file when both open and the volume serial and both halves of the file index
  // match; if either path fails to open, the answer is false.
  return FileInformation(a, &one) && FileInformation(b, &other) &&
         one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
         one.nFileIndexHigh == other.nFileIndexHigh &&
         one.nFileIndexLow == other.nFileIndexLow;
}

// FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of its target, so the attribute check
// below rejects links. Folders and handles that are not disk files are rejected as well, leaving
// identity untouched.
bool IdentityOf(const std::string& path, FileIdentity* identity) {
  Handle file(::CreateFileW(
      WindowsPath(path).c_str(), 0,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
      nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file.ok() || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(file.get(), &info) ||
      (info.dwFileAttributes &
       (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return false;
  }
  identity->volume = info.dwVolumeSerialNumber;
  // The 32-bit halves join into one 64-bit value: high 1 and low 5 give 0x100000005.
  identity->number = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  identity->size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  identity->written = static_cast<int64_t>(
      (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
      info.ftLastWriteTime.dwLowDateTime);
  return true;
}

unsigned long ProcessNumber() { return ::GetCurrentProcessId(); }

// Gives 0 when the process cannot be opened, has exited, or its times cannot be read. Otherwise it
// gives the creation FILETIME plus one, so even a creation time of 0 stays apart from that answer.
uint64_t ProcessStart(unsigned long number) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                 static_cast<DWORD>(number));
  if (process == nullptr) return 0;
  FILETIME created, exited, kernel, user;
  DWORD code = 0;
  uint64_t start = 0;
  if (::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE &&
      ::GetProcessTimes(process, &created, &exited, &kernel, &user)) {
    start =
        ((uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime) + 1;
  }
  ::CloseHandle(process);
  return start;
}

// An empty folder means the current one. A sharing violation or access denied means another run
// holds the lock, and the loop retries every 50 ms with no time limit. Any other error ends the
// wait.
int HoldFolder(const std::string& given, std::unique_ptr<FolderLock>* lock) {
  const std::string folder = given.empty() ? "." : given;
  const std::wstring name = WindowsPath(folder + "/" + std::string(kLockName));
  for (;;) {
    HANDLE handle = ::CreateFileW(
        name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      *lock = std::make_unique<WindowsFolderLock>(handle);
      return 0;
    }
    // Another run holds the folder: wait for it to end.
    const DWORD error = ::GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) {
      return ErrnoOf(error);
    }
    ::Sleep(50);
  }
}

// Full sharing lets other processes write, rename or delete the file while it is open. A handle
// that is not a disk file, or a file larger than limit, is closed here because no WindowsFile owns
// it yet; a file of exactly limit bytes is accepted.
int OpenRegular(const std::string& path, size_t limit,
                std::unique_ptr<RandomAccessFile>* file) {
  HANDLE handle =
      ::CreateFileW(WindowsPath(path).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  LARGE_INTEGER bytes;
  int number = 0;
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    number = kNotARegularFile;
  } else if (!::GetFileSizeEx(handle, &bytes)) {
    number = LastError();
  } else if (static_cast<uint64_t>(bytes.QuadPart) > limit) {
    number = EFBIG;
  }
  if (number != 0) {
    ::CloseHandle(handle);
    return number;
  }
  *file = std::make_unique<WindowsFile>(
      handle, static_cast<uint64_t>(bytes.QuadPart), path);
  return 0;
}

}  // namespace scenario::disk

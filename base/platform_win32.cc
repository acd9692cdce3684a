/*
 * Supplies the platform hooks on Windows. Arguments come from the UTF-16 command line, and the
 * output checks also switch the console to process escape sequences. WatchSaves opens each
 * distinct folder once. Each FolderChanges keeps one ReadDirectoryChangesW request pending and
 * signals it through its manual-reset event. DirectoryWatch waits on all the events together and
 * asks again in the folder that answered.
 */
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/file_names.h"
#include "base/platform.h"
#include "base/win32.h"

namespace scenario {
namespace {

// A folder's changes as Windows reports them, asked again after each
// answer; a change to a watched name is a save.
class FolderChanges {
 public:
  // Windows sets this manual-reset event when the pending request completes; Ask resets it before
  // each new request.
  explicit FolderChanges(HANDLE folder) : folder_(folder) {
    overlapped_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  // CancelIo ends the pending request before the event and folder handle it uses are closed.
  ~FolderChanges() {
    ::CancelIo(folder_);
    ::CloseHandle(overlapped_.hEvent);
    ::CloseHandle(folder_);
  }
  HANDLE event() const { return overlapped_.hEvent; }
  bool Ask() {
    ::ResetEvent(overlapped_.hEvent);
    return ::ReadDirectoryChangesW(
               folder_, buffer_, sizeof buffer_, FALSE,
               FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_FILE_NAME,
               nullptr, &overlapped_, nullptr) != 0;
  }
  // The names changed since the last answer.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    DWORD size = 0;
    // Passing FALSE means no waiting, since the event already fired. Records are chained by
    // NextEntryOffset, which is 0 on the last, and FileNameLength counts bytes. A size of 0 means
    // the buffer overflowed, and it gives no names.
    if (::GetOverlappedResult(folder_, &overlapped_, &size, FALSE) &&
        size > 0) {
      for (DWORD at = 0;;) {
        const auto* change =
            reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer_ + at);
        names.push_back(Narrow(std::wstring_view(
            change->FileName, change->FileNameLength / sizeof(WCHAR))));
        if (change->NextEntryOffset == 0) break;
        at += change->NextEntryOffset;
      }
    }
    // The next request goes out right after this answer is read, so later changes signal the event
    // again.
    Ask();
    return names;
  }

 private:
  HANDLE folder_;
  OVERLAPPED overlapped_ = {};
  alignas(DWORD) char buffer_[16384];
};

class DirectoryWatch : public SaveWatch {
 public:
  explicit DirectoryWatch(std::vector<std::string> names)
      : names_(std::move(names)) {}
  std::vector<std::unique_ptr<FolderChanges>> folders;

  bool Saved(int milliseconds) override {
    std::vector<HANDLE> events;
    for (const auto& folder : folders) events.push_back(folder->event());
    const DWORD ready = ::WaitForMultipleObjects(
        static_cast<DWORD>(events.size()), events.data(), FALSE,
        static_cast<DWORD>(milliseconds));
    // A timeout or failure gives a value past the last event's index and reports no save.
    if (ready >= WAIT_OBJECT_0 + events.size()) return false;
    bool saved = false;
    // Only the first signalled folder is read per call; any others stay signalled for the next
    // call.
    for (const std::string& name : folders[ready - WAIT_OBJECT_0]->Names()) {
      for (const std::string& watched : names_)
        saved = saved || name == watched;
    }
    return saved;
  }

 private:
  std::vector<std::string> names_;
};

// A console, and one that takes the escape sequences colours and progress
// are written with (Windows 10 and later): elsewhere the output stays
// plain.
bool IsVirtualTerminal(FILE* stream, DWORD handle) {
  if (::_isatty(::_fileno(stream)) == 0) return false;
  const HANDLE console = ::GetStdHandle(handle);
  DWORD mode = 0;
  return ::GetConsoleMode(console, &mode) &&
         ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace

const char kPathSeparators[] = "/\\";
const bool kWindowsFileNames = true;

Status ProgramFolder(std::string* folder) {
  // The buffer doubles from MAX_PATH until the name fits: a length equal to the size means it was
  // cut short, as with 260 characters filling a 260-wide buffer.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(),
                                              static_cast<DWORD>(path.size()));
    if (length == 0) {
      return Status::FileError(Status::Operation::kRead, "program",
                               ErrnoOf(::GetLastError()));
    }
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(2 * path.size());
  }
  std::string program = Narrow(path);
  if (program.starts_with("\\\\?\\")) program.erase(0, 4);
  *folder = program.substr(0, program.find_last_of("\\/"));
  return Status::Ok();
}

std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  // The array is allocated by CommandLineToArgvW and freed with LocalFree; if parsing fails, the
  // arguments are empty.
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; wide != nullptr && i < count; ++i) {
    arguments.push_back(Narrow(wide[i]));
  }
  ::LocalFree(wide);
  return arguments;
}

bool InputIsTerminal() { return ::_isatty(::_fileno(stdin)) != 0; }
bool OutputIsTerminal() { return IsVirtualTerminal(stdout, STD_OUTPUT_HANDLE); }
bool ErrorIsTerminal() { return IsVirtualTerminal(stderr, STD_ERROR_HANDLE); }

void PrepareProcess() {
  // The bytes written are those the Linux build writes: no line end is
  // turned into CR LF on the way out, and a console reads them as UTF-8.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  // The console's own code page comes back when the program ends: the
  // commands typed after it read as before.
  static const UINT before = ::GetConsoleOutputCP();
  // A result of 0 means the page could not be read, as with no console, and then nothing is
  // restored.
  if (before != 0 && before != CP_UTF8) {
    std::atexit([] { ::SetConsoleOutputCP(before); });
  }
  ::SetConsoleOutputCP(CP_UTF8);
}

void UseBinaryStandardStreams() {
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
}

// Folders are deduplicated so each gets one handle and one pending request. FILE_FLAG_OVERLAPPED
// is what lets Ask return at once. On failure, *watch is left unset and the folders already opened
// are closed with `directory`.
int WatchSaves(const std::vector<std::string>& paths,
               std::unique_ptr<SaveWatch>* watch) {
  std::vector<std::string> names, folders;
  for (const std::string& path : paths) {
    names.push_back(FileNameOf(path));
    const std::string folder = FolderOf(path);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  auto directory = std::make_unique<DirectoryWatch>(std::move(names));
  for (const std::string& folder : folders) {
    const HANDLE handle = ::CreateFileW(
        WindowsPath(folder).c_str(), FILE_LIST_DIRECTORY,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
        nullptr);
    if (handle == INVALID_HANDLE_VALUE) return ErrnoOf(::GetLastError());
    directory->folders.push_back(std::make_unique<FolderChanges>(handle));
    if (!directory->folders.back()->Ask()) return ErrnoOf(::GetLastError());
  }
  *watch = std::move(directory);
  return 0;
}

}  // namespace scenario

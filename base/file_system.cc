#include "base/file_system.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "base/disk_operations.h"
#include "base/file_names.h"

namespace scenario {
namespace {

using Operation = Status::Operation;
using disk::Entry;

// The program's own names in a folder:
// ".scenario-<process>-<start>-<token>-<n>" and a suffix. The process's
// number and start tell a leftover of a run that ended from a file a
// running one is writing, also where the number was handed out again; the
// random token keeps a later run with the same number off a leftover's
// name. Short, so that they stay within the name limit whatever the
// target's name, and hidden.
constexpr std::string_view kOwnPrefix = ".scenario-";
// A new content, or an old file's second name, until it is in place or gone.
constexpr std::string_view kTemporarySuffix = ".tmp";
// The list of one replacement's changes, while it is under way.
constexpr std::string_view kJournalSuffix = ".journal";

// Who made one of the program's names; the token only keeps names apart.
struct Maker {
  unsigned long process = 0;
  uint64_t start = 0;
  std::string token;
};

const Maker& ThisRun() {
  static const Maker maker = [] {
    Maker m;
    m.process = disk::ProcessNumber();
    m.start = disk::ProcessStart(m.process);
    std::random_device random;
    char token[9];
    std::snprintf(token, sizeof token, "%08x", random());
    m.token = token;
    return m;
  }();
  return maker;
}

std::string OwnName(const std::string& folder, std::string_view suffix) {
  static std::atomic<unsigned> counter = 0;
  const Maker& maker = ThisRun();
  return folder + kPathSeparator + std::string(kOwnPrefix) +
         std::to_string(maker.process) + "-" + std::to_string(maker.start) +
         "-" + maker.token + "-" + std::to_string(counter++) +
         std::string(suffix);
}

// The run that made one of the program's names; none for other names.
std::optional<Maker> MakerOf(std::string_view name, std::string_view suffix) {
  if (!name.starts_with(kOwnPrefix) || !name.ends_with(suffix)) {
    return std::nullopt;
  }
  name.remove_prefix(kOwnPrefix.size());
  name.remove_suffix(suffix.size());
  // Four parts, each of digits (the token of hexadecimal ones).
  std::string_view parts[4];
  for (int i = 0; i < 4; ++i) {
    const size_t dash = i < 3 ? name.find('-') : name.size();
    if (dash == std::string_view::npos || dash == 0 || dash > 20) {
      return std::nullopt;
    }
    parts[i] = name.substr(0, dash);
    name.remove_prefix(std::min(name.size(), dash + 1));
    const bool hex = i == 2;
    for (char c : parts[i]) {
      if (!std::isdigit(static_cast<unsigned char>(c)) &&
          !(hex && std::isxdigit(static_cast<unsigned char>(c)))) {
        return std::nullopt;
      }
    }
  }
  Maker maker;
  maker.process = std::strtoul(std::string(parts[0]).c_str(), nullptr, 10);
  maker.start = std::strtoull(std::string(parts[1]).c_str(), nullptr, 10);
  return maker;
}

// A run that ended, however its number is used now.
bool Ended(const Maker& maker) {
  return maker.process == 0 || disk::ProcessStart(maker.process) != maker.start;
}

ReplacementStep& StepForTest() {
  static ReplacementStep step;
  return step;
}

// The journals this process is writing now, which its own LockFolder must
// leave alone.
std::mutex& JournalsMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<std::string>& JournalsUnderWay() {
  static std::set<std::string> journals;
  return journals;
}

// Why nothing may be written where `entry` stands: a folder, or anything
// but a regular file (a device, a pipe, a link); 0 where a file may go.
int OutputRefusal(Entry entry) {
  switch (entry) {
    case Entry::kNone:
    case Entry::kFile:
      return 0;
    case Entry::kFolder:
      return EISDIR;
    case Entry::kOther:
      break;
  }
  return disk::kNotARegularFile;
}

// One file's change within a replacement, with the names it goes by.
struct Change {
  FileChange kind = FileChange::kReplace;
  std::string target;
  std::string staged;  // the new content, until it takes the target's place
  std::string backup;  // the old file's second name, where it had one
  bool existed = false;
  bool linked = false;  // the backup was made before the first rename
  // The new content as written and the old file as found: a file is the
  // program's own to rename or remove only while it is still that one.
  disk::FileIdentity written;
  disk::FileIdentity old;
  const FileContents* contents = nullptr;  // none when read from a journal
};

// The journal's first line: a journal of another form is left alone.
constexpr std::string_view kJournalHeading = "scenario journal 2\n";

// The journal holds the names within the folder, each as its length, ":"
// and its bytes, so that any byte a name may hold reads back; numbers end
// with ";".
void PutName(std::string& out, std::string_view name) {
  out += std::to_string(name.size());
  out += ':';
  out += name;
}

void PutNumber(std::string& out, uint64_t number) {
  out += std::to_string(number);
  out += ';';
}

void PutIdentity(std::string& out, const disk::FileIdentity& identity) {
  PutNumber(out, identity.volume);
  PutNumber(out, identity.number);
  PutNumber(out, identity.size);
  PutNumber(out, static_cast<uint64_t>(identity.written));
}

// Digits up to `end`, at most 20 of them, within a uint64_t.
bool TakeDigits(std::string_view& in, char end, uint64_t* number) {
  const size_t at = in.find(end);
  if (at == std::string_view::npos || at == 0 || at > 20) return false;
  uint64_t value = 0;
  for (char c : in.substr(0, at)) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  in.remove_prefix(at + 1);
  *number = value;
  return true;
}

bool TakeName(std::string_view& in, std::string* name) {
  uint64_t size = 0;
  if (!TakeDigits(in, ':', &size) || size > 4096 || size > in.size()) {
    return false;
  }
  *name = std::string(in.substr(0, static_cast<size_t>(size)));
  in.remove_prefix(static_cast<size_t>(size));
  return true;
}

bool TakeIdentity(std::string_view& in, disk::FileIdentity* identity) {
  uint64_t written = 0;
  if (!TakeDigits(in, ';', &identity->volume) ||
      !TakeDigits(in, ';', &identity->number) ||
      !TakeDigits(in, ';', &identity->size) || !TakeDigits(in, ';', &written)) {
    return false;
  }
  identity->written = static_cast<int64_t>(written);
  return true;
}

std::string JournalText(const std::vector<Change>& changes) {
  std::string text(kJournalHeading);
  for (const Change& c : changes) {
    text += static_cast<char>('0' + static_cast<int>(c.kind));
    text += c.existed ? '1' : '0';
    PutName(text, FileNameOf(c.target));
    PutName(text, c.staged.empty() ? "" : FileNameOf(c.staged));
    PutName(text, c.backup.empty() ? "" : FileNameOf(c.backup));
    PutIdentity(text, c.written);
    PutIdentity(text, c.old);
    text += '\n';
  }
  return text;
}

bool ReadJournal(std::string_view text, const std::string& folder,
                 std::vector<Change>* changes) {
  const auto in_folder = [&](const std::string& name) {
    return name.empty() ? name : folder + kPathSeparator + name;
  };
  if (!text.starts_with(kJournalHeading)) return false;
  text.remove_prefix(kJournalHeading.size());
  while (!text.empty()) {
    if (text.size() < 2 || text[0] < '0' || text[0] > '2' ||
        (text[1] != '0' && text[1] != '1')) {
      return false;
    }
    Change c;
    c.kind = static_cast<FileChange>(text[0] - '0');
    c.existed = text[1] == '1';
    text.remove_prefix(2);
    std::string target, staged, backup;
    if (!TakeName(text, &target) || !TakeName(text, &staged) ||
        !TakeName(text, &backup) || !TakeIdentity(text, &c.written) ||
        !TakeIdentity(text, &c.old) || text.empty() || text[0] != '\n') {
      return false;
    }
    text.remove_prefix(1);
    // A journal names files of its own folder, and as temporary only the
    // program's own names.
    if (target.empty() || target == "." || target == ".." ||
        target.find_first_of("/\\") != std::string::npos ||
        (!staged.empty() && !MakerOf(staged, kTemporarySuffix)) ||
        (!backup.empty() && !MakerOf(backup, kTemporarySuffix))) {
      return false;
    }
    c.target = in_folder(target);
    c.staged = in_folder(staged);
    c.backup = in_folder(backup);
    changes->push_back(std::move(c));
  }
  return true;
}

// True when `path` holds the very file, unchanged, that `identity` was
// taken of.
bool Holds(const std::string& path, const disk::FileIdentity& identity) {
  disk::FileIdentity now;
  return !path.empty() && disk::IdentityOf(path, &now) && now == identity;
}

// Puts every old file back where it was and removes every new one; each
// step is one that may already have been done. Only what the replacement
// wrote, and still as it wrote it, is renamed or removed: a text its
// author edited since, or a file that merely bears a name the journal
// gives, stays. 0, or the first failure.
int Undo(const std::vector<Change>& changes) {
  int first = 0;
  const auto note = [&](int number) {
    if (first == 0 && number != 0) first = number;
  };
  for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
    const bool backed_up = c->existed && Holds(c->backup, c->old);
    // The target as the replacement left it: still the old file, its new
    // content untouched, or gone.
    const bool target_ours = disk::EntryAt(c->target) == Entry::kNone ||
                             Holds(c->target, c->written) ||
                             (c->existed && Holds(c->target, c->old));
    if (backed_up && target_ours) {
      note(disk::Rename(c->backup, c->target, /*replace=*/true));
    } else if (!c->existed && c->kind != FileChange::kRemove &&
               !Holds(c->staged, c->written) && Holds(c->target, c->written)) {
      // The new file took a place where none stood: the place is freed.
      note(disk::Unlink(c->target));
    }
    // Renamed onto a second name of itself, a file keeps both; one whose
    // target was changed since stays a leftover no more.
    if (backed_up && Holds(c->backup, c->old)) note(disk::Unlink(c->backup));
    if (Holds(c->staged, c->written)) note(disk::Unlink(c->staged));
  }
  return first;
}

// The changes of one call, carried out in order under a journal.
class Replacement {
 public:
  explicit Replacement(std::vector<Change> changes)
      : changes_(std::move(changes)) {}

  // 0 when every change is in place, else the failure's errno with
  // `failed_` naming the file; kKilledHere when a test stopped it.
  int Run() {
    if (int number = Check()) return Abandon(number);
    if (int number = Stage()) return Abandon(number);
    if (changes_.empty()) return 0;
    if (changes_.size() == 1) {
      // One rename, or one removal, is whole by itself.
      Change& only = changes_[0];
      failed_ = only.target;
      if (int number = Step()) return Abandon(number);
      const int number = only.kind == FileChange::kRemove
                             ? disk::Unlink(only.target)
                             : disk::Rename(only.staged, only.target,
                                            only.kind == FileChange::kReplace);
      if (number != 0) return Abandon(number);
      only.staged.clear();
      return Sync();
    }
    if (int number = Journal()) return Abandon(number);
    for (Change& c : changes_) {
      failed_ = c.target;
      if (c.existed && !c.linked) {
        if (int number = Step()) return Abandon(number);
        if (int number = disk::Rename(c.target, c.backup, /*replace=*/false)) {
          return Abandon(number);
        }
      }
      if (int number = Step()) return Abandon(number);
      int number = 0;
      if (c.kind == FileChange::kRemove) {
        if (c.linked) number = disk::Unlink(c.target);
      } else {
        number =
            disk::Rename(c.staged, c.target, c.kind == FileChange::kReplace);
      }
      if (number != 0) return Abandon(number);
    }
    failed_.clear();
    if (int number = Sync()) return Abandon(number);
    // The journal gone, the new files stand; the old ones' second names
    // are only leftovers.
    if (int number = Step()) return Abandon(number);
    if (int number = disk::Unlink(journal_)) return Abandon(number);
    Forget();
    for (const Change& c : changes_) {
      if (!c.backup.empty()) (void)disk::Unlink(c.backup);
    }
    return Sync();
  }

  const std::string& failed() const { return failed_; }

 private:
  int Step() {
    if (!StepForTest()) return 0;
    return StepForTest()(steps_++);
  }

  int Stage() {
    for (Change& c : changes_) {
      if (c.kind == FileChange::kRemove) continue;
      failed_ = c.target;
      c.staged = OwnName(FolderOf(c.target), kTemporarySuffix);
      if (int number = disk::WriteNew(c.staged, *c.contents)) {
        c.staged.clear();
        return number;
      }
      if (!disk::IdentityOf(c.staged, &c.written)) return ENOENT;
    }
    return 0;
  }

  // What stands at each target, found before anything is written: only a
  // regular file is ever replaced or removed, never a device, a pipe or a
  // link.
  int Check() {
    for (Change& c : changes_) {
      failed_ = c.target;
      const Entry entry = disk::EntryAt(c.target);
      if (entry == Entry::kFolder) return EISDIR;
      if (c.kind == FileChange::kCreate && entry != Entry::kNone) {
        return EEXIST;
      }
      if (int number = OutputRefusal(entry)) return number;
      if (int number = disk::Refuses(c.target)) return number;
      c.existed = entry != Entry::kNone;
      if (c.existed && !disk::IdentityOf(c.target, &c.old)) return ENOENT;
    }
    // Nothing to remove is nothing to do.
    std::erase_if(changes_, [](const Change& c) {
      return c.kind == FileChange::kRemove && !c.existed;
    });
    return 0;
  }

  // Second names for the old files, then the journal, flushed before the
  // first rename.
  int Journal() {
    folder_ = FolderOf(changes_.front().target);
    for (Change& c : changes_) {
      failed_ = c.target;
      if (FolderOf(c.target) != folder_) return EXDEV;
      if (!c.existed) continue;
      c.backup = OwnName(folder_, kTemporarySuffix);
      if (int number = Step()) return number;
      // A file system with no second names has the old file renamed aside
      // just before its replacement instead.
      c.linked = disk::Link(c.target, c.backup) == 0;
    }
    failed_ = folder_;
    const std::string text = JournalText(changes_);
    const std::string written = OwnName(folder_, kTemporarySuffix);
    if (int number = disk::WriteNew(written, {written, text})) return number;
    journal_ = OwnName(folder_, kJournalSuffix);
    {
      std::lock_guard<std::mutex> hold(JournalsMutex());
      JournalsUnderWay().insert(journal_);
    }
    const auto unwritten = [&](int number) {
      if (number != kKilledHere) (void)disk::Unlink(written);
      Forget();
      journal_.clear();
      return number;
    };
    if (int number = Step()) return unwritten(number);
    if (int number = disk::Rename(written, journal_, /*replace=*/false)) {
      return unwritten(number);
    }
    return disk::SyncFolder(folder_);
  }

  int Sync() {
    std::vector<std::string> folders;
    for (const Change& c : changes_) {
      if (!c.contents || !c.contents->scratch) {
        folders.push_back(FolderOf(c.target));
      }
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::string& folder : folders) {
      failed_ = folder;
      if (int number = disk::SyncFolder(folder)) return number;
    }
    failed_.clear();
    return 0;
  }

  // After a failure, the old files back and the new ones gone; the journal
  // goes only when that is done, so that the next run finishes the undoing.
  // A stop for a test leaves everything as a kill would.
  int Abandon(int number) {
    if (number != kKilledHere) {
      if (journal_.empty()) {
        // Nothing was renamed yet: only the program's own files go.
        for (const Change& c : changes_) {
          if (!c.staged.empty()) (void)disk::Unlink(c.staged);
          if (c.linked) (void)disk::Unlink(c.backup);
        }
      } else if (Undo(changes_) == 0) {
        (void)disk::Unlink(journal_);
        (void)disk::SyncFolder(folder_);
      }
    }
    Forget();
    return number;
  }

  void Forget() {
    if (journal_.empty()) return;
    std::lock_guard<std::mutex> hold(JournalsMutex());
    JournalsUnderWay().erase(journal_);
  }

  std::vector<Change> changes_;
  std::string folder_;
  std::string journal_;
  std::string failed_;
  int steps_ = 0;
};

}  // namespace

void SetReplacementStepForTest(ReplacementStep step) {
  StepForTest() = std::move(step);
}

bool DiskFileSystem::Exists(const std::string& path) {
  return disk::EntryAt(path) == Entry::kFile;
}

Status DiskFileSystem::Open(const std::string& path,
                            std::unique_ptr<RandomAccessFile>* file,
                            size_t limit) {
  if (int number = disk::OpenRegular(path, limit, file)) {
    if (number == disk::kNotARegularFile) return Status::NotAFile(path);
    return Status::FileError(Operation::kRead, path, number);
  }
  return Status::Ok();
}

Status DiskFileSystem::ReadPieces(const std::string& path, const ByteSink& sink,
                                  size_t limit) {
  return ReadPieces(path, sink, limit, [](size_t) {});
}

Status DiskFileSystem::ReadPieces(const std::string& path, const ByteSink& sink,
                                  size_t limit,
                                  const std::function<void(size_t)>& sized) {
  std::unique_ptr<RandomAccessFile> file;
  Status status = Open(path, &file, limit);
  if (!status.ok()) return status;
  sized(static_cast<size_t>(file->size()));
  // Not cleared first: every byte handed on was read. Small enough to come
  // from the heap rather than from fresh pages.
  constexpr size_t kBlock = size_t{64} << 10;
  const auto block = std::make_unique_for_overwrite<char[]>(kBlock);
  // The size told at the opening bounds the reading, should the file grow.
  for (uint64_t at = 0; at < file->size();) {
    size_t got = 0;
    const size_t want =
        static_cast<size_t>(std::min<uint64_t>(kBlock, file->size() - at));
    status = file->ReadAt(at, block.get(), want, &got);
    if (!status.ok()) return status;
    if (got == 0) break;
    at += got;
    if (!sink(std::string_view(block.get(), got))) break;
  }
  return Status::Ok();
}

Status DiskFileSystem::Read(const std::string& path, std::string* contents,
                            size_t limit) {
  contents->clear();
  Status status = ReadPieces(
      path,
      [&](std::string_view piece) {
        contents->append(piece);
        return true;
      },
      limit, [&](size_t size) { contents->reserve(size); });
  if (!status.ok()) contents->clear();
  return status;
}

Status DiskFileSystem::ReplaceAll(const std::vector<FileContents>& files) {
  if (files.empty()) return Status::Ok();
  std::vector<Change> changes;
  for (const FileContents& file : files) {
    Change c;
    c.kind = file.change;
    c.target = file.path;
    c.contents = &file;
    changes.push_back(std::move(c));
  }
  // A journal is written only under the folder's lock, so that a run that
  // finds one knows its writer was killed.
  std::unique_ptr<FolderLock> lock;
  if (files.size() > 1) {
    Status locked = LockFolder(FolderOf(files.front().path), &lock);
    if (!locked.ok()) return locked;
  }
  Replacement replacement(std::move(changes));
  const int number = replacement.Run();
  if (number == 0) return Status::Ok();
  if (number == disk::kNotARegularFile) {
    return Status::NotAFile(replacement.failed());
  }
  const Operation operation =
      files.size() == 1 && files[0].change == FileChange::kRemove
          ? Operation::kDelete
          : Operation::kWrite;
  return Status::FileError(operation, replacement.failed(),
                           number == kKilledHere ? EINTR : number);
}

Status DiskFileSystem::Remove(const std::string& path) {
  if (int number = disk::Unlink(path)) {
    return Status::FileError(Operation::kDelete, path, number);
  }
  return Status::Ok();
}

Status DiskFileSystem::CheckOutput(const std::string& path) {
  const int number = OutputRefusal(disk::EntryAt(path));
  if (number == 0) return Status::Ok();
  if (number == disk::kNotARegularFile) return Status::NotAFile(path);
  return Status::FileError(Operation::kWrite, path, number);
}

bool DiskFileSystem::SameFile(const std::string& a, const std::string& b) {
  return disk::SameFile(a, b);
}

Status DiskFileSystem::CreateFolders(const std::string& path) {
  if (int number = disk::CreateFolders(path)) {
    return Status::FileError(Operation::kWrite, path, number);
  }
  return Status::Ok();
}

Status DiskFileSystem::List(const std::string& folder,
                            std::vector<std::string>* names) {
  names->clear();
  if (int number = disk::ListFiles(folder, names)) {
    names->clear();
    return Status::FileError(Operation::kRead, folder, number);
  }
  std::sort(names->begin(), names->end());
  return Status::Ok();
}

namespace {

// The folders this process holds, each with the thread that holds it: a
// replacement inside a run that locked its folder holds it already, and
// must not wait on itself.
struct HeldFolder {
  std::string path;
  std::thread::id thread;
};
std::mutex& HeldMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<HeldFolder>& Held() {
  static std::vector<HeldFolder> held;
  return held;
}

bool HeldByThisThread(const std::string& folder) {
  std::lock_guard<std::mutex> hold(HeldMutex());
  for (const HeldFolder& h : Held()) {
    if (h.thread == std::this_thread::get_id() &&
        disk::SameFile(h.path, folder)) {
      return true;
    }
  }
  return false;
}

// A hold of a folder in this process, and the platform's lock where it is
// the first.
class ProcessFolderLock : public FolderLock {
 public:
  ProcessFolderLock(std::string folder, std::unique_ptr<FolderLock> platform)
      : folder_(std::move(folder)), platform_(std::move(platform)) {
    std::lock_guard<std::mutex> hold(HeldMutex());
    Held().push_back({folder_, std::this_thread::get_id()});
  }
  ~ProcessFolderLock() override {
    {
      std::lock_guard<std::mutex> hold(HeldMutex());
      auto& held = Held();
      for (auto h = held.rbegin(); h != held.rend(); ++h) {
        if (h->path == folder_ && h->thread == std::this_thread::get_id()) {
          held.erase(std::next(h).base());
          break;
        }
      }
    }
    platform_.reset();
  }

 private:
  std::string folder_;
  std::unique_ptr<FolderLock> platform_;
};

// The longest journal read back: a few lines a file of a package.
constexpr size_t kMaxJournalSize = size_t{1} << 20;

}  // namespace

Status DiskFileSystem::LockFolder(const std::string& given,
                                  std::unique_ptr<FolderLock>* lock) {
  // Paths are the folder, a separator and a name: an empty folder is the
  // root.
  const std::string folder = given.empty() ? "/" : given;
  if (HeldByThisThread(folder)) {
    *lock = std::make_unique<ProcessFolderLock>(folder, nullptr);
    return Status::Ok();
  }
  std::unique_ptr<FolderLock> platform;
  if (int number = disk::HoldFolder(folder, &platform)) {
    return Status::FileError(Operation::kRead, folder, number);
  }
  *lock = std::make_unique<ProcessFolderLock>(folder, std::move(platform));
  std::vector<std::string> names;
  if (!List(folder, &names).ok()) return Status::Ok();
  // Every journal is written under the folder's lock: one found now, other
  // than this process's own under way, is a killed run's, whatever process
  // has its number now. Its replacement is undone: the folder holds the old
  // files again. A journal that cannot be read or undone now stays for the
  // next run, and so do the files it names.
  std::set<std::string> kept;
  for (const std::string& name : names) {
    if (!MakerOf(name, kJournalSuffix)) continue;
    const std::string path = given + kPathSeparator + name;
    {
      std::lock_guard<std::mutex> hold(JournalsMutex());
      if (JournalsUnderWay().count(path)) continue;
    }
    std::string text;
    std::vector<Change> changes;
    const bool read = disk::EntryAt(path) == Entry::kFile &&
                      Read(path, &text, kMaxJournalSize).ok() &&
                      ReadJournal(text, given, &changes);
    if (read && Undo(changes) == 0) {
      (void)disk::Unlink(path);
      (void)disk::SyncFolder(folder);
      continue;
    }
    for (const Change& c : changes) {
      kept.insert(FileNameOf(c.staged));
      kept.insert(FileNameOf(c.backup));
    }
  }
  // A temporary file is left only by a run that ended early; a running
  // one's (a plot written there needs no lock) is its own while it lives.
  // Those of a journal kept stay with it, the old files among them.
  if (!List(folder, &names).ok()) return Status::Ok();
  for (const std::string& name : names) {
    const std::optional<Maker> maker = MakerOf(name, kTemporarySuffix);
    if (maker && !kept.count(name) && Ended(*maker) &&
        disk::EntryAt(given + kPathSeparator + name) == Entry::kFile) {
      (void)disk::Unlink(given + kPathSeparator + name);
    }
  }
  return Status::Ok();
}

}  // namespace scenario

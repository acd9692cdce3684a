#ifndef BASE_DISK_OPERATIONS_H_
#define BASE_DISK_OPERATIONS_H_

// The few steps on the disk that DiskFileSystem is built of, one file per
// platform. Each answers 0 or the errno of its failure.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/file_system.h"

namespace scenario::disk {

// What a name in a folder stands for, without following a link.
enum class Entry { kNone, kFile, kFolder, kOther };
Entry EntryAt(const std::string& path);

// Why a target refuses to be replaced although the folder allows it (on
// Windows, a file marked read-only); 0 when nothing is known against it.
int Refuses(const std::string& path);

// Writes `file`'s new content at `path`, which must not exist, flushed to
// the disk unless it is scratch; nothing is left at `path` on failure.
int WriteNew(const std::string& path, const FileContents& file);

// Renames `from` to `to`; without `replace`, fails with EEXIST where `to`
// exists, atomically.
int Rename(const std::string& from, const std::string& to, bool replace);
// A second name for a file, in the same folder.
int Link(const std::string& from, const std::string& to);
int Unlink(const std::string& path);
// The names of the regular files in a folder, in no order.
int ListFiles(const std::string& folder, std::vector<std::string>* names);
// Creates a folder and the folders above it, where missing.
int CreateFolders(const std::string& path);
// Flushes a folder's entries (the renames in it) to disk.
int SyncFolder(const std::string& folder);

// True when both paths name one existing file.
bool SameFile(const std::string& a, const std::string& b);

// What tells one file from another, and one state of a file from a later
// one: its volume, its number there, its size and when it was last
// written. An author's edit changes it; a rename does not.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t number = 0;
  uint64_t size = 0;
  int64_t written = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The identity of the regular file at `path`, without following a link;
// false where no regular file stands.
bool IdentityOf(const std::string& path, FileIdentity* identity);

// This process's number, and when the process of a number started, in the
// platform's own units; 0 where none runs. A number the system hands out
// again comes with another start.
unsigned long ProcessNumber();
uint64_t ProcessStart(unsigned long number);

// Holds `folder` against every other run until `lock` is released,
// waiting while another holds it.
int HoldFolder(const std::string& folder, std::unique_ptr<FolderLock>* lock);

// Opens a regular file for reading; anything else is refused with
// kNotARegularFile (a pipe or a device might never end or never answer),
// and a file larger than `limit` with EFBIG.
inline constexpr int kNotARegularFile = -2;
int OpenRegular(const std::string& path, size_t limit,
                std::unique_ptr<RandomAccessFile>* file);

}  // namespace scenario::disk

#endif  // BASE_DISK_OPERATIONS_H_

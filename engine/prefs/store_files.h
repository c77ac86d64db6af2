#pragma once
// The files of a store as the operating system sees them: whether this
// process may read and write the store, its folder and its log files, what
// to tell the player when it may not and how to mend it, and the repair of
// log files that an earlier game left unwritable beside a writable store.
//
// Permissions are no damage: a store the game may not read or write stays
// where it is, byte for byte.

#include <sys/stat.h>

#include <string>

namespace islet::store_files {

// One path looked at without following a last symbolic link: there, absent (ENOENT), or not to be looked at.
struct PathInfo {
    bool exists = false;
    int error = 0;  // errno when the look failed for another reason than absence
    struct stat info {};
};
PathInfo Look(const std::string& path);

std::string FolderOf(const std::string& path);  // "." for a bare file name

enum class Access { ReadWrite, ReadOnly, Unreadable };

struct AccessCheck {
    Access access = Access::ReadWrite;
    std::string problem;      // what stops reading or writing, said of the store ("it is read-only (mode 0444)")
    std::string fix;          // a command line or step that mends it
    bool repairLogs = false;  // a -wal or -shm must be made writable before the store is written
};

// What this process may do with the existing store file at path, its folder and its -wal and -shm.
AccessCheck CheckAccess(const std::string& path);

// Whether this process may create and rename files in the folder of path (access is ReadWrite or ReadOnly).
AccessCheck CheckFolder(const std::string& path);

// A quick look, without explanations: whether the store at path (or, when it is missing, its folder) may be written.
bool MayWrite(const std::string& path);

// Replaces the -wal and -shm of path that this process may not write: the log by a writable copy of
// itself, the shared-memory index by nothing (it is rebuilt from the log). The folder must be writable.
bool RepairLogs(const std::string& path, std::string& done, std::string& error);

// Whether a -wal file begins with a header SQLite accepts; false for anything else (garbage SQLite ignores).
bool HasValidLogHeader(const std::string& walPath, long long& size);

// A path as a single-quoted shell word, for the fixes shown to the player.
std::string ShellQuoted(const std::string& path);

// A "file:" URI naming path with the query given ("immutable=1"), every special byte escaped.
std::string FileUri(const std::string& path, const std::string& query);

}  // namespace islet::store_files

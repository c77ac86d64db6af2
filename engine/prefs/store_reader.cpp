#include "engine/prefs/store_reader.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "engine/prefs/store_files.h"

namespace islet {
namespace {

using store_files::FileUri;
using store_files::Look;
using store_files::PathInfo;

StoreCheck ReadOnce(const std::string& name, Log& log, const std::string& path) {
    StoreCheck check;
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (Failed(check, sqlite::Open(name, flags, check.db), true)) return check;
    // A game committing at this moment holds its locks for microseconds.
    sqlite3_busy_timeout(check.db.get(), 2000);
    if (CheckFile(check.db.get(), check) == FileKind::Store) LoadKeys(check.db.get(), check, log, path);
    check.db.reset();
    return check;
}

bool Unchanged(const PathInfo& before, const PathInfo& after) {
    if (before.exists != after.exists) return false;
    if (!before.exists) return true;
    const struct stat& a = before.info;
    const struct stat& b = after.info;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// A log whose index is gone belongs to no running game: a copy of both, read where its index may be made.
StoreCheck ReadCopy(const std::string& path, Log& log) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "islet-read-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return ReadOnce(FileUri(path, "mode=ro"), log, path);
    std::string copy = pattern + "/store.sqlite3";
    std::error_code failed;
    fs::copy_file(path, copy, failed);
    if (!failed) fs::copy_file(path + "-wal", copy + "-wal", failed);
    StoreCheck check = failed ? ReadOnce(FileUri(path, "mode=ro"), log, path) : ReadOnce(FileUri(copy, ""), log, path);
    fs::remove_all(pattern, failed);
    return check;
}

}  // namespace

StoreCheck ReadStore(const std::string& path, Log& log) {
    // A game that starts during an immutable read may change the main file under it: then read again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        PathInfo before = Look(path);
        PathInfo wal = Look(path + "-wal");
        PathInfo shm = Look(path + "-shm");
        bool indexUsable = shm.exists && faccessat(AT_FDCWD, (path + "-shm").c_str(), R_OK, AT_EACCESS) == 0;
        bool logEmpty = !wal.exists || wal.info.st_size == 0;
        if (wal.exists && indexUsable) return ReadOnce(FileUri(path, "mode=ro"), log, path);
        if (!logEmpty) return ReadCopy(path, log);
        StoreCheck check = ReadOnce(FileUri(path, "immutable=1"), log, path);
        if (Unchanged(before, Look(path)) && Unchanged(wal, Look(path + "-wal"))) return check;
    }
    return ReadOnce(FileUri(path, "mode=ro"), log, path);
}

}  // namespace islet

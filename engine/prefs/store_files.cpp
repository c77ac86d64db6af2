/*
 * Asks the operating system what this process may do with a store and turns each refusal into a
 * sentence and, where there is one, a mend for the player. CheckAccess tests reading the store,
 * reading its log, writing the store and writing its folder, in that order, and the first refusal
 * is the answer. Log files that alone are unwritable do not refuse the store but set repairLogs,
 * which is the work RepairLogs does. No function keeps state between calls, so an answer holds
 * only for the moment it was given.
 */
#include "engine/prefs/store_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace islet::store_files {
namespace {

// The mask drops the file type and keeps the permission, set-id and sticky bits: st_mode 0100444
// gives "0444".
std::string ModeText(const struct stat& info) {
    char text[16];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return text;
}

// getpwuid_r returns 0 with a null result for an id without an account, so both are tested. That
// case, and an entry too long for the buffer, gives "user 1234".
std::string UserName(uid_t uid) {
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[1024];
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) return found->pw_name;
    return "user " + std::to_string(uid);
}

// AT_EACCESS tests the effective ids, which a later open goes by; plain access() would test the
// real ones. error is written only on a refusal.
bool May(const std::string& path, int mode, int& error) {
    if (faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return true;
    error = errno;
    return false;
}

struct Refusal {
    std::string problem;
    std::string fix;
};

// Why this process may not read (or write) path, said of subject ("it", "its folder /d"), and the fix: a
// read-only file system, another owner, or the mode.
Refusal Explain(const std::string& path, const std::string& subject, bool toWrite, int error) {
    PathInfo look = Look(path);
    std::string quoted = ShellQuoted(path);
    // Tested before owner and mode, since neither chown nor chmod helps on such a file system.
    if (error == EROFS) return {subject + " is on a read-only file system", "mount it writable"};
    // For an absent path look.error is 0, so the errno of the caller's failed check is named
    // instead. No command mends this, and fix stays empty.
    if (!look.exists) return {"cannot reach " + path + ": " + std::strerror(look.error ? look.error : error), ""};
    std::string mode = " (mode " + ModeText(look.info) + ")";
    // Only its owner or root may chmod a file, so another user's file needs a chown.
    if (look.info.st_uid != geteuid()) {
        std::string owner = UserName(look.info.st_uid);
        return {
            subject + " belongs to " + owner + mode + " and this user may not " + (toWrite ? "write" : "read") + " it",
            "chown " + UserName(geteuid()) + " " + quoted + " (as " + (owner == "root" ? owner : owner + " or root") +
                ")"};
    }
    // u+rw rather than u+r: a store of mode 0000 would otherwise be refused again at the write
    // check.
    if (!toWrite) return {subject + " may not be read by this user" + mode, "chmod u+rw " + quoted};
    return {subject + " is read-only" + mode, "chmod u+w " + quoted};
}

// Each byte is widened before its shift: as a promoted int, 0x80 << 24 would run into the sign
// bit.
std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

// O_EXCL makes an existing target a failure, so the copy never writes into a file or link already
// there. After a failed read, write or sync the partial copy is removed, and error says why.
bool CopyFile(const std::string& from, const std::string& to, mode_t mode, std::string& error) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = "cannot read " + from + ": " + std::strerror(errno);
        return false;
    }
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) {
        error = "cannot create " + to + ": " + std::strerror(errno);
        close(in);
        return false;
    }
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "cannot read " + from + ": " + std::strerror(errno);
            ok = false;
            break;
        }
        // write may take fewer bytes than offered: 65536 read and 40000 written leave 25536 for
        // the next turn.
        for (ssize_t put = 0; put < got;) {
            ssize_t wrote = write(out, buffer + put, static_cast<std::size_t>(got - put));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0) {
                error = "cannot write " + to + ": " + std::strerror(errno);
                ok = false;
                break;
            }
            put += wrote;
        }
        // The break above leaves only the inner loop.
        if (!ok) break;
    }
    // The copy replaces the only record of the log's saves: it must be on disk before the rename.
    if (ok && fsync(out) != 0) {
        error = "cannot write " + to + ": " + std::strerror(errno);
        ok = false;
    }
    close(out);
    close(in);
    if (!ok) unlink(to.c_str());
    return ok;
}

}  // namespace

PathInfo Look(const std::string& path) {
    PathInfo look;
    if (lstat(path.c_str(), &look.info) == 0) {
        look.exists = true;
        // The store itself may be a link to a file elsewhere; what counts is the file.
        struct stat target;
        // A dangling link fails this stat; it still counts as existing, with the link's own info.
        if (S_ISLNK(look.info.st_mode) && stat(path.c_str(), &target) == 0) look.info = target;
        return look;
    }
    // Absence leaves error at 0, which tells it from a look that was refused.
    if (errno != ENOENT) look.error = errno;
    return look;
}

// "/a/store" gives "/a", "/store" gives "/" and "store" gives ".".
std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

AccessCheck CheckAccess(const std::string& path) {
    AccessCheck check;
    int error = 0;
    auto refuse = [&](Access access, Refusal refusal) {
        check.access = access;
        check.problem = std::move(refusal.problem);
        check.fix = std::move(refusal.fix);
        return check;
    };
    if (!May(path, R_OK, error)) return refuse(Access::Unreadable, Explain(path, "it", false, error));
    // The log holds saves the main file does not have yet: a store without it is not the whole store.
    std::string wal = path + "-wal";
    if (Look(wal).exists && !May(wal, R_OK, error))
        return refuse(Access::Unreadable, Explain(wal, "its log " + wal, false, error));

    if (!May(path, W_OK, error)) return refuse(Access::ReadOnly, Explain(path, "it", true, error));
    // Every write may create the log and its index beside the store, and new stores are built there.
    AccessCheck folder = CheckFolder(path);
    // The folder's refusal is passed on with its consequence added: "its folder /d is read-only
    // (mode 0555), so it cannot keep its log beside it".
    if (folder.access != Access::ReadWrite) {
        folder.problem += ", so it cannot keep its log beside it";
        return folder;
    }
    // The folder is known to be writable here, so such a log or index can be replaced: access
    // stays ReadWrite and only the flag is set.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string companion = path + suffix;
        if (Look(companion).exists && !May(companion, R_OK | W_OK, error)) check.repairLogs = true;
    }
    return check;
}

AccessCheck CheckFolder(const std::string& path) {
    AccessCheck check;
    int error = 0;
    std::string folder = FolderOf(path);
    // Creating or renaming an entry takes both write and search permission on the folder.
    if (May(folder, W_OK | X_OK, error)) return check;
    Refusal refusal = Explain(folder, "its folder " + folder, true, error);
    check.access = Access::ReadOnly;
    check.problem = std::move(refusal.problem);
    check.fix = std::move(refusal.fix);
    return check;
}

// A missing store counts as writable, since the folder lets it be created. A dangling link also
// gives ENOENT, but Look finds the link itself, so the answer is false.
bool MayWrite(const std::string& path) {
    int error = 0;
    std::string folder = FolderOf(path);
    if (!May(folder, W_OK | X_OK, error)) return false;
    // A log or index that may not be written is replaced, which the writable folder allows.
    return May(path, R_OK | W_OK, error) || (error == ENOENT && !Look(path).exists);
}

// done must arrive empty: each repair appends a phrase ending in "; ", and the last two characters
// are cut at the end. After a failure it may name a repair already made.
bool RepairLogs(const std::string& path, std::string& done, std::string& error) {
    int ignored = 0;
    std::string shm = path + "-shm";
    PathInfo shmLook = Look(shm);
    if (shmLook.exists && !May(shm, R_OK | W_OK, ignored)) {
        if (unlink(shm.c_str()) != 0) {
            error = "cannot remove " + shm + ": " + std::strerror(errno);
            return false;
        }
        done += "removed its unwritable " + shm + " (mode " + ModeText(shmLook.info) + "); ";
    }
    std::string wal = path + "-wal";
    PathInfo walLook = Look(wal);
    if (walLook.exists && !May(wal, R_OK | W_OK, ignored)) {
        // An empty log holds no saves, so there is nothing to copy.
        if (walLook.info.st_size == 0) {
            if (unlink(wal.c_str()) != 0) {
                error = "cannot remove " + wal + ": " + std::strerror(errno);
                return false;
            }
        } else {
            PathInfo store = Look(path);
            // The store's permissions plus read and write for the owner: a store of 0640 asks for
            // 0640, one of 0444 for 0644.
            mode_t mode = (store.info.st_mode & 0777) | S_IRUSR | S_IWUSR;
            std::string copy = wal + ".writable";
            // A copy left by an interrupted repair would make CopyFile's exclusive create fail.
            unlink(copy.c_str());
            if (!CopyFile(wal, copy, mode, error)) return false;
            // rename swaps the name in one step, so at each moment the log is either the old file
            // or the complete copy.
            if (rename(copy.c_str(), wal.c_str()) != 0) {
                error = "cannot replace " + wal + ": " + std::strerror(errno);
                unlink(copy.c_str());
                return false;
            }
        }
        done += "replaced its unwritable " + wal + " (mode " + ModeText(walLook.info) + ") by a writable copy; ";
    }
    if (done.size() >= 2) done.resize(done.size() - 2);
    return true;
}

// A log that cannot be opened counts as valid with size 0, since nothing is known against it. One
// shorter than the 32-byte header is invalid, though size still tells its length.
bool HasValidLogHeader(const std::string& walPath, long long& size) {
    size = 0;
    int fd = open(walPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat info;
    if (fstat(fd, &info) == 0) size = info.st_size;
    unsigned char header[32];
    bool whole = pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
    close(fd);
    if (!whole) return false;
    std::uint32_t magic = BigEndian(header);
    if ((magic & 0xFFFFFFFE) != 0x377F0682) return false;
    std::uint32_t pageSize = BigEndian(header + 8);
    // The last test admits only powers of two: 4096 & 4095 is 0, while 5000 & 4999 is not.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
    // The header's checksum, over its first 24 bytes, in the byte order the magic number names.
    bool bigEndian = (magic & 1) != 0;
    // Each sum feeds the other, so the order of the two additions matters; overflow wraps modulo
    // 2^32 as the checksum expects.
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    for (int i = 0; i < 24; i += 8) {
        std::uint32_t x0 = BigEndian(header + i);
        std::uint32_t x1 = BigEndian(header + i + 4);
        // Only the summed words follow the named byte order; the stored sums they are compared
        // with are big-endian in either case.
        if (!bigEndian) {
            x0 = __builtin_bswap32(x0);
            x1 = __builtin_bswap32(x1);
        }
        s1 += x0 + s2;
        s2 += x1 + s1;
    }
    return s1 == BigEndian(header + 24) && s2 == BigEndian(header + 28);
}

// Inside single quotes only the quote itself is special, so it closes the word, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& path) {
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string FileUri(const std::string& path, const std::string& query) {
    std::string uri = path.empty() || path[0] != '/' ? "file:" : "file://";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return query.empty() ? uri : uri + "?" + query;
}

}  // namespace islet::store_files

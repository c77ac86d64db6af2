#include "engine/prefs/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace islet {
namespace {

std::string LockPath(const std::string& storePath) {
    return storePath + ".lock";
}

// The pid the holder wrote, for the message ("held by process 4242").
std::string HolderPid(int fd) {
    char text[32] = {};
    ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return {};
    std::string_view pid(text, static_cast<std::size_t>(got));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.remove_suffix(1);
    return std::string(pid);
}

}  // namespace

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        // Drops a lock already held here, whose descriptor would otherwise leak and keep it
        // locked.
        Release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

StoreLock::Result StoreLock::Acquire(const std::string& storePath, std::string& message) {
    Release();
    std::string lockPath = LockPath(storePath);
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    bool writable = fd >= 0;
    int openError = errno;
    // A lock file that may only be read locks all the same (it then names no process).
    if (fd < 0 && (openError == EACCES || openError == EROFS || openError == EPERM))
        fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        message = "cannot create " + lockPath + ": " + std::strerror(openError);
        return Result::Unwritable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        std::string pid = error == EWOULDBLOCK ? HolderPid(fd) : std::string();
        close(fd);
        if (error != EWOULDBLOCK) {
            message = "cannot lock " + lockPath + ": " + std::strerror(error);
            return Result::Unwritable;
        }
        message = storePath + " is in use by another running game" + (pid.empty() ? "" : " (process " + pid + ")");
        return Result::InUse;
    }
    std::string pid = std::to_string(getpid()) + "\n";
    // The pid only serves the message of a second game; the lock is held either way.
    bool wrote =
        writable && ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    static_cast<void>(wrote);
    fd_ = fd;
    return Result::Held;
}

void StoreLock::Release() {
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
}

}  // namespace islet

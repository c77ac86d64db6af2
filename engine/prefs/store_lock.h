#pragma once
// The hold of one running game on a store: an exclusive lock on the file
// "<store>.lock". The kernel drops it when the process ends, however it
// ends, so a killed game never leaves a stale lock behind. The lock file
// stays in place: removing it would let two games lock two different files.

#include <string>

namespace islet {

class StoreLock {
public:
    enum class Result { Held, InUse, Unwritable };

    StoreLock() = default;
    StoreLock(StoreLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    StoreLock& operator=(StoreLock&& other) noexcept;
    ~StoreLock() { Release(); }

    // Takes the lock for storePath without waiting; message says why not.
    Result Acquire(const std::string& storePath, std::string& message);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace islet

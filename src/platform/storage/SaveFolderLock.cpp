/*
 * Opens the folder and tries a non-blocking exclusive flock on it; the descriptor stays open as
 * long as the object, since closing it gives the lock up.
 */
#include "platform/storage/SaveFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

SaveFolderLock::SaveFolderLock(const std::filesystem::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        problem_ = std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::Taken;
        return;
    }
    // Saved at once, because the calls below may change errno.
    const int error = errno;
    outcome_ = error == EWOULDBLOCK ? Outcome::Held : Outcome::Unavailable;
    problem_ = std::strerror(error);
    ::close(fd_);
    fd_ = -1;
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine

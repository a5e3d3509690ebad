#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One running game per save folder: two copies on one save each write their own coins over the
// other's, and purchases are lost. The lock is the kernel's, on the folder itself, so it needs
// no file in a folder that may be read-only, and it ends with the process however that ends.
class SaveFolderLock {
public:
    enum class Outcome {
        Taken,
        Held,         // another process holds it: another copy of the game runs on this save
        Unavailable,  // the folder cannot be locked at all (see Problem)
    };

    // Takes the lock without waiting.
    explicit SaveFolderLock(const std::filesystem::path& folder);
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    Outcome Result() const { return outcome_; }
    const std::string& Problem() const { return problem_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    std::string problem_;
};

}  // namespace engine

#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace testsupport {

// Puts the process in a time zone (a tzdata name) for as long as it lives, then restores the
// zone it found, so a test of local times means the same on every machine.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        const char* old = std::getenv("TZ");
        hadZone_ = old != nullptr;
        if (old) saved_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (hadZone_)
            ::setenv("TZ", saved_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::string saved_;
    bool hadZone_ = false;
};

}  // namespace testsupport

#include "platform/storage/KeepHeapTop.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void KeepHeapTop() {
#if defined(__GLIBC__)
    // Up to 1 MiB freed at the top stays; every growth takes 256 KiB more than asked, so the
    // commits' buffers are reused rather than trimmed away and faulted back in.
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
    mallopt(M_TOP_PAD, 256 << 10);
#endif
}

}  // namespace engine

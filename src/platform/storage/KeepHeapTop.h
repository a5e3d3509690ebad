#pragma once

namespace engine {

// Called once by a program at its start, before the save is opened. Each commit of the save
// allocates and frees a few pages' worth of SQLite's buffers at the top of the heap; by default
// glibc hands that top back to the kernel on the free and faults it in again on the next commit,
// which more than halved the rate of single writes. The program keeps a little freed memory at
// the top instead. A library does not set this for its caller: it is the whole process's heap.
void KeepHeapTop();

}  // namespace engine

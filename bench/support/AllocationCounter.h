#pragma once

namespace benchsupport {

// Every allocation the program has made so far. A bench that links bench_allocation_counter gets
// the counting operator new, and tells a frame's share by reading this before and after it.
long long Allocations();

}  // namespace benchsupport

// Counts heap allocations made through global operator new, for benchmarks that must show
// zero allocations on their hot path. Linked only into the benchmark binary, where it
// replaces the global operator new and delete. Any thread; the count is process-wide.
#pragma once

#include <stdint.h>

class AllocationCounter
{
public:
    // Allocations made through operator new (all forms) since the process started.
    static uint64_t GetCount();
};

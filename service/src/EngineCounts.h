#pragma once

#include <cstdint>

namespace pvservice {

// What the engines have done since the service started, for /metrics.
struct EngineCounts {
    uint64_t starts = 0;   // pipelines started, first starts and restarts alike
    uint64_t restarts = 0; // pipelines started again after one died or hung
    uint64_t running = 0;  // pipelines alive now
};

} // namespace pvservice

#pragma once

#include "EngineCounts.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace pvservice {

// What the service has answered, for GET /metrics in Prometheus' text format: requests by
// kind of page and status, a latency histogram per kind, and the gauges given at render
// time (engines, queue, connections).
class Metrics {
public:
    void Record(std::string_view kind, int status, double seconds);

    struct Gauges {
        EngineCounts engines;
        size_t queueDepth = 0;
        size_t connections = 0;
        size_t running = 0;
    };
    std::string Render(const Gauges& gauges) const;

    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 12> Bounds = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                      0.1,   0.25,   0.5,   1,    2.5,   10};

private:
    struct Kind {
        std::map<int, uint64_t> statuses;
        std::array<uint64_t, Bounds.size()> buckets{};
        uint64_t count = 0;
        double sum = 0;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Kind, std::less<>> kinds_;
};

} // namespace pvservice

#include "SpeechJob.h"

#include <algorithm>
#include <cstring>

namespace platform::agent {

std::int64_t SpeechJob::CopySamples(std::int64_t from, std::int16_t* out, std::int64_t max) const {
    std::lock_guard lock(mutex_);
    std::int64_t n = std::clamp<std::int64_t>(std::int64_t(samples_.size()) - from, 0, max);
    if (n > 0)
        std::memcpy(out, samples_.data() + from, std::size_t(n) * sizeof(std::int16_t));
    return n;
}

} // namespace platform::agent

/*
 * Collects per-kind request counts and latencies under one mutex and renders them, with gauges the
 * caller supplies, as Prometheus text. Record is meant for each answered request and Render for
 * each scrape; both lock the same mutex, so a render sees a consistent snapshot. Because kinds_
 * and statuses are std::maps, lines come out sorted by kind and then by status.
 */
#include "Metrics.h"

#include <cstdio>

namespace pvservice {

namespace {

// %.9g drops trailing zeros: 0.0025 prints as "0.0025" and 1 as "1".
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
}

// Writes one sample, name then labels then value, for example `x{kind="a"} 3`.
void line(std::string& out, std::string_view name, std::string_view labels, uint64_t value) {
    out += name;
    out += labels;
    out += ' ';
    out += std::to_string(value);
    out += '\n';
}

// Each metric family opens with its HELP and TYPE lines.
void help(std::string& out, std::string_view name, std::string_view type, std::string_view text) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += text;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

} // namespace

void Metrics::Record(std::string_view kind, int status, double seconds) {
    std::lock_guard lock(mutex_);
    // The std::less<> comparator lets find take a string_view, so a std::string is built only the
    // first time a kind is seen.
    auto it = kinds_.find(kind);
    if (it == kinds_.end())
        it = kinds_.emplace(std::string(kind), Kind()).first;
    Kind& k = it->second;
    // Prometheus buckets are cumulative, so a request counts in every bucket whose bound is at
    // least its time: 0.03 s counts in 0.05 through 10. A 12 s request counts in no bucket, only
    // in count.
    ++k.statuses[status];
    for (size_t i = 0; i < Bounds.size(); ++i)
        if (seconds <= Bounds[i])
            ++k.buckets[i];
    ++k.count;
    k.sum += seconds;
}

std::string Metrics::Render(const Gauges& g) const {
    std::string out;
    std::lock_guard lock(mutex_);
    help(out, "parlavox_requests_total", "counter",
         "Requests answered, by kind of page and status.");
    for (const auto& [kind, k] : kinds_)
        for (const auto& [status, count] : k.statuses)
            line(out, "parlavox_requests_total",
                 "{kind=\"" + kind + "\",status=\"" + std::to_string(status) + "\"}", count);
    help(out, "parlavox_request_duration_seconds", "histogram",
         "Time from a request's first byte to its answer.");
    for (const auto& [kind, k] : kinds_) {
        const std::string base = "{kind=\"" + kind + "\",le=\"";
        for (size_t i = 0; i < Bounds.size(); ++i)
            line(out, "parlavox_request_duration_seconds_bucket", base + number(Bounds[i]) + "\"}",
                 k.buckets[i]);
        // The +Inf bucket equals count because every request falls within it.
        line(out, "parlavox_request_duration_seconds_bucket", base + "+Inf\"}", k.count);
        // The sum is a double, so it goes through number() rather than line(), which takes
        // integers.
        out +=
            "parlavox_request_duration_seconds_sum{kind=\"" + kind + "\"} " + number(k.sum) + "\n";
        line(out, "parlavox_request_duration_seconds_count", "{kind=\"" + kind + "\"}", k.count);
    }
    help(out, "parlavox_engine_starts_total", "counter",
         "Engine pipelines started, first starts and restarts alike.");
    // The gauge and engine lines pass empty labels, giving plain `name value` samples.
    line(out, "parlavox_engine_starts_total", "", g.engines.starts);
    help(out, "parlavox_engine_restarts_total", "counter",
         "Engine pipelines started again after one died or hung.");
    line(out, "parlavox_engine_restarts_total", "", g.engines.restarts);
    help(out, "parlavox_engines_running", "gauge", "Engine pipelines alive now.");
    line(out, "parlavox_engines_running", "", g.engines.running);
    help(out, "parlavox_queue_depth", "gauge", "Requests waiting for a worker.");
    line(out, "parlavox_queue_depth", "", g.queueDepth);
    help(out, "parlavox_requests_running", "gauge", "Requests at a worker or waiting for one.");
    line(out, "parlavox_requests_running", "", g.running);
    help(out, "parlavox_connections_open", "gauge", "Client connections open.");
    line(out, "parlavox_connections_open", "", g.connections);
    return out;
}

} // namespace pvservice

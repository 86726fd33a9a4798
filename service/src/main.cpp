// parlavox-service: the translation service, dictionary and maker's site the program
// talks to, on open language data from Debian.

#include "DictdDatabase.h"
#include "DictionaryPages.h"
#include "Server.h"
#include "Translator.h"
#include "WordNet.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

const char* const Usage =
    "Usage: parlavox-service [OPTIONS]\n"
    "Serves Parlavox's translation form, dictionary pages and update file over HTTP.\n"
    "\n"
    "  --listen HOST:PORT     where to listen (default 127.0.0.1:8731; port 0 picks a\n"
    "                         free port; [::1]:PORT for IPv6)\n"
    "  --threads N            request worker threads (default 16)\n"
    "  --apertium-modes DIR   Apertium's mode files (default /usr/share/apertium/modes)\n"
    "  --dictd DIR            FreeDict and GCIDE databases (default /usr/share/dictd)\n"
    "  --wordnet DIR          WordNet's data files (default /usr/share/wordnet)\n"
    "  --access-log           write one line per request to standard error\n"
    "  --help                 show this help\n"
    "\n"
    "Once it listens it prints \"listening on http://HOST:PORT/\" on standard output.\n";

struct Options {
    std::string host = "127.0.0.1";
    int port = 8731;
    int threads = 16;
    std::string modes = "/usr/share/apertium/modes";
    std::string dictd = "/usr/share/dictd";
    std::string wordnet = "/usr/share/wordnet";
    bool accessLog = false;
};

bool parseListen(const std::string& value, Options& o) {
    const size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string host = value.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    char* end = nullptr;
    const long port = std::strtol(value.c_str() + colon + 1, &end, 10);
    if (end == value.c_str() + colon + 1 || *end != '\0' || port < 0 || port > 65535)
        return false;
    o.host = host;
    o.port = static_cast<int>(port);
    return true;
}

// 0: go on; otherwise the exit code.
int parseArguments(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "parlavox-service: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return -1;
        }
        const char* v = nullptr;
        if (arg == "--listen") {
            if (!(v = value("--listen")))
                return 2;
            if (!parseListen(v, o)) {
                std::fprintf(stderr, "parlavox-service: --listen wants HOST:PORT, not \"%s\"\n", v);
                return 2;
            }
        } else if (arg == "--threads") {
            if (!(v = value("--threads")))
                return 2;
            o.threads = std::atoi(v);
            if (o.threads < 1 || o.threads > 256) {
                std::fprintf(stderr, "parlavox-service: --threads wants 1 to 256\n");
                return 2;
            }
        } else if (arg == "--apertium-modes") {
            if (!(v = value("--apertium-modes")))
                return 2;
            o.modes = v;
        } else if (arg == "--dictd") {
            if (!(v = value("--dictd")))
                return 2;
            o.dictd = v;
        } else if (arg == "--wordnet") {
            if (!(v = value("--wordnet")))
                return 2;
            o.wordnet = v;
        } else if (arg == "--access-log") {
            o.accessLog = true;
        } else {
            std::fprintf(stderr, "parlavox-service: unknown option \"%s\"\n%s", arg.c_str(), Usage);
            return 2;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int rc = parseArguments(argc, argv, options))
        return rc < 0 ? 0 : rc;

    // Termination is taken by one thread that waits for it; every other thread (the
    // server's workers included) inherits the blocked mask.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    pvservice::WordNet wordnet;
    if (!wordnet.Open(options.wordnet))
        std::fprintf(stderr, "parlavox-service: no WordNet (%s); the dictionary uses GCIDE alone\n",
                     wordnet.Error().c_str());
    pvservice::DictdDatabase gcide;
    if (!gcide.Open(options.dictd + "/gcide"))
        std::fprintf(stderr, "parlavox-service: no GCIDE (%s)\n", gcide.Error().c_str());
    const pvservice::DictionaryPages dictionary(wordnet, gcide);

    pvservice::Translator::Options engines;
    engines.modesFolder = options.modes;
    engines.dictdFolder = options.dictd;
    pvservice::Translator translator(engines);
    for (const std::string& missing : translator.Missing())
        std::fprintf(stderr,
                     "parlavox-service: missing %s; its pairs answer that they are "
                     "not available\n",
                     missing.c_str());

    pvservice::Server::Limits limits;
    limits.threads = options.threads;
    pvservice::Server server(translator, dictionary, limits, options.accessLog);
    const int port = server.Bind(options.host, options.port);
    if (port < 0) {
        std::fprintf(stderr, "parlavox-service: cannot listen on %s:%d: %s\n", options.host.c_str(),
                     options.port, std::strerror(errno));
        return 1;
    }
    translator.WarmAll();

    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    const std::string shownHost =
        options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
    std::printf("listening on http://%s:%d/\n", shownHost.c_str(), port);
    std::fflush(stdout);
    const bool ok = server.Run();
    // Served to the end or failed: either way the waiter must not outlive main.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return ok ? 0 : 1;
}

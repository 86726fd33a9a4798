// parlavox-service: the translation service, dictionary and maker's site the program
// talks to, on open language data from Debian.

#include "DictdDatabase.h"
#include "DictionaryPages.h"
#include "ListeningSocket.h"
#include "Server.h"
#include "Translator.h"
#include "WordNet.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// Printed for --help, and after the message for an unknown option.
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
    "  --hunspell DIR         Hunspell dictionaries, for the glosses' word forms\n"
    "                         (default /usr/share/hunspell)\n"
    "  --keep-warm            start every engine now and keep them running (otherwise\n"
    "                         an engine starts on its first request)\n"
    "  --engine-idle MINUTES  stop an engine unused this long (default 10)\n"
    "  --idle-exit MINUTES    exit (status 0) after this long without a request\n"
    "                         (default 0: never)\n"
    "  --read-deadline SECONDS  time a client has to send a whole request (default 20)\n"
    "  --access-log           write one line per request to standard error\n"
    "  --help                 show this help\n"
    "\n"
    "Once it listens it prints \"listening on http://HOST:PORT/\" on standard output.\n";

// The defaults apply when an option is not given; parseArguments overwrites only the fields its
// options name.
struct Options {
    std::string host = "127.0.0.1";
    int port = 8731;
    int threads = 16;
    std::string modes = "/usr/share/apertium/modes";
    std::string dictd = "/usr/share/dictd";
    std::string wordnet = "/usr/share/wordnet";
    std::string hunspell = "/usr/share/hunspell";
    bool accessLog = false;
    bool keepWarm = false;
    double engineIdleMinutes = 10;
    double idleExitMinutes = 0;
    double readDeadlineSeconds = 20;
};

// A number of minutes or seconds: decimals allowed, within [low, high].
bool parseAmount(const char* text, double low, double high, double& out) {
    char* end = nullptr;
    errno = 0;
    // strtod must consume the whole text: "1.5" gives 1.5, while "1.5m" stops at 'm' and is
    // refused, and "" leaves end at text. errno catches out-of-range values.
    const double v = std::strtod(text, &end);
    // The negated range test also refuses NaN, because every comparison with NaN is false.
    if (end == text || *end != '\0' || errno != 0 || !(v >= low && v <= high))
        return false;
    out = v;
    return true;
}

bool parseListen(const std::string& value, Options& o) {
    // The last colon splits host from port, so "[::1]:8080" gives "[::1]" and 8080. A colon at
    // position 0 would leave the host empty.
    const size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string host = value.substr(0, colon);
    // Brackets are stripped only around something, so "[::1]" becomes "::1", while "[]" is kept as
    // it is.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    char* end = nullptr;
    const long port = std::strtol(value.c_str() + colon + 1, &end, 10);
    // Port 0 is accepted here; the usage text lets it pick a free port. An empty or trailing-junk
    // port is refused.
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
        // Takes the next argument as the option's value and advances i past it, so the loop does
        // not read the value as an option; nullptr after a message when none is left.
        const auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "parlavox-service: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            // -1 tells main to exit with 0 after the help, without starting anything.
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
            // atoi gives 0 for text that is not a number, which the range check below refuses.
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
        } else if (arg == "--hunspell") {
            if (!(v = value("--hunspell")))
                return 2;
            o.hunspell = v;
        } else if (arg == "--keep-warm") {
            o.keepWarm = true;
        } else if (arg == "--engine-idle" || arg == "--idle-exit" || arg == "--read-deadline") {
            if (!(v = value(arg.c_str())))
                return 2;
            const bool deadline = arg == "--read-deadline";
            double& target = arg == "--engine-idle" ? o.engineIdleMinutes
                             : deadline             ? o.readDeadlineSeconds
                                                    : o.idleExitMinutes;
            // The read deadline must be 0.1 to 3600 seconds; the two minute counts may be 0 to
            // 100000, and per the usage text 0 for --idle-exit means never.
            if (!parseAmount(v, deadline ? 0.1 : 0, deadline ? 3600 : 100000, target)) {
                std::fprintf(stderr, "parlavox-service: %s wants a number of %s, not \"%s\"\n",
                             arg.c_str(), deadline ? "seconds" : "minutes", v);
                return 2;
            }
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
    // The negative code from --help becomes exit status 0; 2 is a usage error.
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
    // The mask is set before any thread is created, so each later thread inherits it and only the
    // waiter's sigwait takes these signals. SIGPIPE is ignored so a write to a closed peer fails
    // with an error instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The port first: a copy started twice fails at once, before loading any data.
    std::string whyNot;
    // Returns a descriptor, or a negative value with the reason in whyNot.
    const int listening = pvservice::ListeningSocket::Open(options.host, options.port, whyNot);
    if (listening < 0) {
        std::fprintf(stderr, "parlavox-service: cannot listen on %s:%d: %s\n", options.host.c_str(),
                     options.port, whyNot.c_str());
        return 1;
    }

    pvservice::WordNet wordnet;
    // A missing WordNet or GCIDE is only reported; the service still starts.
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
    engines.wordnetFolder = options.wordnet;
    engines.hunspellFolder = options.hunspell;
    engines.keepWarm = options.keepWarm;
    // Minutes are multiplied before the cast, so fractions survive: 10 gives 600000 ms and 0.5
    // gives 30000 ms.
    engines.engineIdle =
        std::chrono::milliseconds(static_cast<long long>(options.engineIdleMinutes * 60 * 1000));
    pvservice::Translator translator(engines);
    for (const std::string& missing : translator.Missing())
        std::fprintf(stderr,
                     "parlavox-service: missing %s; its pairs answer that they are "
                     "not available\n",
                     missing.c_str());

    pvservice::Server::Limits limits;
    limits.threads = options.threads;
    // 20 seconds gives 20000 ms; the smallest allowed, 0.1, gives 100 ms.
    limits.readDeadline =
        std::chrono::milliseconds(static_cast<long long>(options.readDeadlineSeconds * 1000));
    limits.idleExit =
        std::chrono::milliseconds(static_cast<long long>(options.idleExitMinutes * 60 * 1000));
    // Every connection is a descriptor: take what the system allows, keep room for the
    // engines' pipes and the data files.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        // Raises the soft limit to the hard one, then reads it back, because setrlimit's result is
        // not checked and rlim_cur must show what really holds.
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
        // Above 512 descriptors, 256 are kept back: 1024 allows 768 connections. At or below 512,
        // half is kept: 256 allows 128. The server's own default is lowered to this, never raised.
        const rlim_t room = files.rlim_cur > 512 ? files.rlim_cur - 256 : files.rlim_cur / 2;
        limits.maxConnections = std::min<size_t>(limits.maxConnections, room);
    }
    pvservice::Server server(translator, dictionary, limits, options.accessLog);
    // Returns the port actually bound, which differs from options.port when 0 was asked for.
    const int port = server.Adopt(listening);
    // Engines start here only with --keep-warm; otherwise each starts on its first request.
    if (options.keepWarm)
        translator.WarmAll();

    // Blocks until SIGTERM, SIGINT or SIGHUP arrives, then tells the server to stop, which makes
    // Run return.
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    // An IPv6 address holds colons, so it is bracketed to form a valid URL.
    const std::string shownHost =
        options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
    std::printf("listening on http://%s:%d/\n", shownHost.c_str(), port);
    // stdout may be a pipe and so fully buffered; the flush makes the line readable at once by
    // whoever waits for the port.
    std::fflush(stdout);
    const bool ok = server.Run();
    // Served to the end or failed: either way the waiter must not outlive main.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    if (server.EndedIdle())
        std::fprintf(stderr, "parlavox-service: no request for %g minutes; exiting\n",
                     options.idleExitMinutes);
    // A request still at an engine gets a moment; past it, its engines are ended so the
    // service is gone within two seconds of being told to stop.
    if (!server.Finish(std::chrono::milliseconds(1000))) {
        std::fprintf(stderr, "parlavox-service: ending with requests unfinished\n");
        // A negative pid sends SIGKILL to the whole process group with that id, so each stage of a
        // pipeline is reached.
        for (const pid_t pid : translator.PipelinePids())
            kill(-pid, SIGKILL);
        std::fflush(stderr);
        // _exit skips the destructors, which could wait on the unfinished requests, and does not
        // flush stdio, hence the flush above.
        _exit(ok ? 0 : 1);
    }
    // On a normal return the destructors of server, translator and data run in reverse order of
    // construction.
    return ok ? 0 : 1;
}

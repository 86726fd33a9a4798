/*
 * Routes parsed HTTP requests to the service's pages and plugs them into HttpServer through four
 * hooks. Quick runs on the server's loop and work runs on a worker; both pass through guarded,
 * which turns an exception into a 500 page, and then through route. Route percent-decodes the
 * path, matches it exactly and checks the method each address allows. Refusal turns parser
 * failures into error pages, and answered records every response's kind, status and time in
 * metrics and optionally logs it.
 */
#include "Server.h"

#include "DictionaryPages.h"
#include "FormDecoding.h"
#include "LanguagePairs.h"
#include "Metrics.h"
#include "Pages.h"
#include "Translator.h"

#include <cstdio>
#include <exception>

namespace pvservice {

namespace {

const char* const HtmlType = "text/html; charset=utf-8";
// Values for the Allow header of 405 answers: page addresses take GET and HEAD, and /translate
// also takes POST.
const char* const PageMethods = "GET, HEAD";
const char* const FormMethods = "GET, HEAD, POST";

// Kind is the label the answered hook passes to Metrics::Record.
HttpResponse html(int status, std::string page, const char* kind) {
    HttpResponse res;
    res.status = status;
    res.contentType = HtmlType;
    res.body = std::move(page);
    res.kind = kind;
    return res;
}

HttpResponse error(int status, std::string_view message, const char* kind) {
    return html(status, ErrorPage(status, message), kind);
}

// Always answers with status 200; only the body, media type and label vary.
HttpResponse text(std::string body, const char* type, const char* kind) {
    HttpResponse res;
    res.status = 200;
    res.contentType = type;
    res.body = std::move(body);
    res.kind = kind;
    return res;
}

// Answers for the update file of a version: "1" when it is older than ours, "0" for ours.
bool updateAnswer(std::string_view version, std::string& answer) {
    // Exactly two numbers must be read; a trailing character fills %c and makes the count 3. "1.8"
    // answers "1", "1.9" and "1.09" answer "0", and "1", "1.9.1", "2.0" or "1.10" return false,
    // which becomes a 404.
    int major = 0, minor = 0;
    char end = 0;
    const std::string v(version);
    if (std::sscanf(v.c_str(), "%d.%d%c", &major, &minor, &end) != 2 || major < 0 || minor < 0)
        return false;
    if (major > 1 || (major == 1 && minor > 9))
        return false;
    answer = (major == 1 && minor == 9) ? "0" : "1";
    return true;
}

// "/parlavox/update/vX.Y.txt" gives "X.Y"; anything else nothing.
bool updateVersion(std::string_view path, std::string_view& version) {
    constexpr std::string_view prefix = "/parlavox/update/v", suffix = ".txt";
    // The path must be longer than prefix and suffix together, so "/parlavox/update/v.txt" with an
    // empty version is refused. The version may hold only digits and dots; updateAnswer checks its
    // shape.
    if (path.size() <= prefix.size() + suffix.size() || path.substr(0, prefix.size()) != prefix ||
        path.substr(path.size() - suffix.size()) != suffix)
        return false;
    version = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    return version.find_first_not_of("0123456789.") == std::string_view::npos;
}

bool isPageMethod(const std::string& m) {
    return m == "GET" || m == "HEAD";
}

// A 405 page with an Allow header naming the accepted methods.
HttpResponse notAllowed(const char* allow, const char* kind) {
    HttpResponse res = error(405, "This address does not take that method.", kind);
    res.headers.emplace_back("Allow", allow);
    return res;
}

} // namespace

// Holds references to translator and dictionary, which must outlive the Server; metrics is owned
// here and written only from the answered hook.
struct Server::Impl {
    Translator& translator;
    const DictionaryPages& dictionary;
    bool accessLog;
    Metrics metrics;
    HttpServer http;

    // Members are built in declaration order and http comes last, so the hooks capturing this
    // start only once translator, dictionary and metrics exist; http is also destroyed first.
    Impl(Translator& t, const DictionaryPages& d, Limits l, bool log)
        : translator(t), dictionary(d), accessLog(log), http(l, hooks()) {}

    HttpServer::Hooks hooks() {
        HttpServer::Hooks h;
        h.quick = [this](const HttpRequest& req) { return guarded(req, true); };
        h.work = [this](const HttpRequest& req) { return guarded(req, false); };
        // Captures nothing; every refusal is labelled "invalid" in the metrics.
        h.refusal = [](int status, std::string_view message) {
            return error(status, message, "invalid");
        };
        // An empty method logs "-" for both method and path. Time is logged in milliseconds with
        // one decimal, so 0.0123 s prints "12.3 ms".
        h.answered = [this](const HttpRequest& req, const HttpResponse& res, double seconds) {
            metrics.Record(res.kind, res.status, seconds);
            if (accessLog)
                std::fprintf(stderr, "%s %s %d %.1f ms\n",
                             req.method.empty() ? "-" : req.method.c_str(),
                             req.method.empty() ? "-" : std::string(req.path()).c_str(), res.status,
                             seconds * 1000);
        };
        return h;
    }

    // Catches everything, so a handler that throws yields a logged line and a 500 page labelled
    // "other" instead of an exception leaving the hook.
    HttpResponse guarded(const HttpRequest& req, bool quick) {
        try {
            return route(req, quick);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "parlavox-service: %s %s failed: %s\n", req.method.c_str(),
                         std::string(req.path()).c_str(), e.what());
        } catch (...) {
            std::fprintf(stderr, "parlavox-service: %s %s failed\n", req.method.c_str(),
                         std::string(req.path()).c_str());
        }
        return error(500, "The service failed to answer this request.", "other");
    }

    // quick: on the server's loop, where only what cannot block is answered; the rest
    // returns status 0 and comes back on a worker.
    HttpResponse route(const HttpRequest& req, bool quick) {
        // Routing compares the decoded path, so "/%73earch" reaches /search; a path that fails to
        // decode gets 400.
        const auto decoded = PercentDecode(req.path(), false);
        if (!decoded)
            return error(400, "The address is malformed.", "other");
        const std::string& path = *decoded;
        const std::string& method = req.method;

        if (path == "/ready") {
            if (!isPageMethod(method))
                return notAllowed(PageMethods, "ready");
            return text(ReadyText, "text/plain; charset=utf-8", "ready");
        }
        if (path == "/metrics") {
            if (!isPageMethod(method))
                return notAllowed(PageMethods, "metrics");
            // Gauges are read at the moment of the request and rendered together with the counters
            // Metrics has recorded.
            Metrics::Gauges g;
            // On the loop thread: Counts reads counters and waits for no engine.
            g.engines = translator.Counts();
            g.queueDepth = http.QueueDepth();
            g.connections = http.OpenConnections();
            g.running = http.RequestsRunning();
            return text(metrics.Render(g), "text/plain; version=0.0.4; charset=utf-8", "metrics");
        }
        if (path == "/translate") {
            if (!isPageMethod(method) && method != "POST")
                return notAllowed(FormMethods, "translate");
            // The method is checked before deferring, so a 405 is answered on the loop without
            // taking a worker.
            if (quick)
                return {};
            return translate(req);
        }
        if (path == "/search") {
            if (!isPageMethod(method))
                return notAllowed(PageMethods, "search");
            if (quick)
                return {};
            std::string word, problem;
            // The word comes from the raw target; SearchWordOf's problem text becomes the 400
            // page's message.
            if (!SearchWordOf(req.target, word, problem))
                return error(400, problem, "search");
            // A word without an entry is still an answer: the page just holds no block.
            return html(200, dictionary.Search(word).html, "search");
        }
        if (path == "/") {
            if (!isPageMethod(method))
                return notAllowed(PageMethods, "form");
            // A bad query or an unknown lp falls back silently to "en_fr", so "/?lp=xx" shows the
            // form with en_fr selected.
            const DecodedForm query = DecodeForm(req.query(), "");
            const auto lp = query.ok() ? query.value("lp") : std::nullopt;
            return html(200, TranslatorPage(lp && FindPair(*lp) ? *lp : std::string("en_fr")),
                        "form");
        }
        std::string_view version;
        // An unknown version gets 404 before the method is checked, so a POST to such a file gets
        // 404, not 405.
        if (updateVersion(path, version)) {
            std::string answer;
            if (!updateAnswer(version, answer))
                return error(404, "There is no such version.", "update");
            if (!isPageMethod(method))
                return notAllowed(PageMethods, "update");
            HttpResponse res = text(answer, "text/plain; charset=us-ascii", "update");
            // Asks clients and caches not to store the answer.
            res.headers.emplace_back("Cache-Control", "no-store");
            return res;
        }
        // Site pages are tried last; as with the update file, an unknown path gets 404 before any
        // 405.
        std::string page = SitePage(path);
        if (page.empty())
            return error(404, "There is no page at this address.", "other");
        if (!isPageMethod(method))
            return notAllowed(PageMethods, "site");
        return html(200, std::move(page), "site");
    }

    HttpResponse translate(const HttpRequest& req) {
        DecodedForm form;
        if (req.method == "POST") {
            // A missing Content-Type is accepted. Any other must start with the form type, so
            // "application/x-www-form-urlencoded; charset=UTF-8" passes, and the full type goes on
            // to DecodeForm.
            const std::string type = req.header("content-type");
            if (!type.empty() && type.rfind("application/x-www-form-urlencoded", 0) != 0)
                return error(415, "Send the form as application/x-www-form-urlencoded.",
                             "translate");
            form = DecodeForm(req.body, type);
        } else {
            form = DecodeForm(req.query(), "");
        }
        if (!form.ok())
            return error(400, form.error, "translate");
        const auto code = form.value("lp");
        const auto source = form.value("trtext");
        if (!code || !source)
            return error(400,
                         "The form needs both fields: lp (the language pair) and "
                         "trtext (the text).",
                         "translate");
        const LanguagePair* pair = FindPair(*code);
        if (!pair)
            return error(400, "\"" + *code + "\" is not a language pair this service knows.",
                         "translate");
        // Any non-200 status from the translator becomes an error page with that status and the
        // outcome's text as its message.
        const TranslationOutcome outcome = translator.Translate(*pair, *source);
        if (outcome.status != 200)
            return error(outcome.status, outcome.text, "translate");
        return html(200, ResultPage(*code, *source, outcome.text), "translate");
    }
};

Server::Server(Translator& translator, const DictionaryPages& dictionary, Limits limits,
               bool accessLog)
    : impl_(std::make_unique<Impl>(translator, dictionary, limits, accessLog)) {}

Server::~Server() = default;

// This and the methods below only forward to the HttpServer in impl_; Server itself adds only
// routing.
int Server::Bind(const std::string& host, int port) {
    return impl_->http.Bind(host, port);
}

int Server::Adopt(int listeningFd) {
    return impl_->http.Adopt(listeningFd);
}

const std::string& Server::BindError() const {
    return impl_->http.BindError();
}

bool Server::Run() {
    return impl_->http.Run();
}

void Server::Stop() {
    impl_->http.Stop();
}

bool Server::EndedIdle() const {
    return impl_->http.EndedIdle();
}

bool Server::Finish(std::chrono::milliseconds grace) {
    return impl_->http.Finish(grace);
}

} // namespace pvservice

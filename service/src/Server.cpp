#include "Server.h"

#include "DictionaryPages.h"
#include "FormDecoding.h"
#include "LanguagePairs.h"
#include "Pages.h"
#include "Translator.h"

// Form bodies past httplib's default 8 KiB would be refused before our own limit: a
// 200-word text in a non-Latin script, percent-encoded, is larger.
#define CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH (64 * 1024)
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace pvservice {

namespace {

thread_local bool shedding = false;

// httplib's worker pool with a bound on the queue: a connection that arrives when the
// queue is full is still read, but answered at once with 503 instead of waiting.
class BoundedPool : public httplib::TaskQueue {
public:
    BoundedPool(int threads, size_t limit) : limit_(limit) {
        for (int i = 0; i < threads; ++i)
            workers_.emplace_back([this] { work(); });
    }
    ~BoundedPool() override { shutdown(); }

    void enqueue(std::function<void()> fn) override {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back({std::move(fn), jobs_.size() >= limit_});
        }
        wake_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_)
            t.join();
    }

private:
    struct Job {
        std::function<void()> fn;
        bool shed;
    };

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            shedding = job.shed;
            job.fn();
            shedding = false;
        }
    }

    const size_t limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

const char* const HtmlType = "text/html; charset=utf-8";

void html(httplib::Response& res, int status, const std::string& page) {
    res.status = status;
    res.set_content(page, HtmlType);
}

void error(httplib::Response& res, int status, const std::string& message) {
    html(res, status, ErrorPage(status, message));
}

// Answers for the update file of a version: "1" when it is older than ours, "0" for ours.
bool updateAnswer(const std::string& version, std::string& answer) {
    int major = 0, minor = 0;
    char end = 0;
    if (std::sscanf(version.c_str(), "%d.%d%c", &major, &minor, &end) != 2 || major < 0 ||
        minor < 0)
        return false;
    if (major > 1 || (major == 1 && minor > 9))
        return false;
    answer = (major == 1 && minor == 9) ? "0" : "1";
    return true;
}

} // namespace

struct Server::Impl {
    Translator& translator;
    const DictionaryPages& dictionary;
    Limits limits;
    httplib::Server http;

    Impl(Translator& t, const DictionaryPages& d, Limits l)
        : translator(t), dictionary(d), limits(l) {}

    void translate(const httplib::Request& req, httplib::Response& res) {
        DecodedForm form;
        if (req.method == "POST") {
            const std::string type = req.get_header_value("Content-Type");
            if (!type.empty() && type.rfind("application/x-www-form-urlencoded", 0) != 0)
                return error(res, 415, "Send the form as application/x-www-form-urlencoded.");
            form = DecodeForm(req.body, type);
        } else {
            const size_t mark = req.target.find('?');
            form = DecodeForm(mark == std::string::npos
                                  ? std::string_view()
                                  : std::string_view(req.target).substr(mark + 1),
                              "");
        }
        if (!form.ok())
            return error(res, 400, form.error);
        const auto code = form.value("lp");
        const auto text = form.value("trtext");
        if (!code || !text)
            return error(res, 400,
                         "The form needs both fields: lp (the language pair) and "
                         "trtext (the text).");
        const LanguagePair* pair = FindPair(*code);
        if (!pair)
            return error(res, 400, "\"" + *code + "\" is not a language pair this service knows.");
        const TranslationOutcome outcome = translator.Translate(*pair, *text);
        html(res, outcome.status, ResultPage(*code, *text, outcome.text));
    }

    void routes() {
        http.Get("/", [](const httplib::Request& req, httplib::Response& res) {
            const std::string lp = req.get_param_value("lp");
            html(res, 200, TranslatorPage(FindPair(lp) ? lp : std::string("en_fr")));
        });
        http.Get("/translate", [this](const auto& req, auto& res) { translate(req, res); });
        http.Post("/translate", [this](const auto& req, auto& res) { translate(req, res); });
        http.Get("/search", [this](const httplib::Request& req, httplib::Response& res) {
            std::string word, problem;
            if (!SearchWordOf(req.target, word, problem))
                return error(res, 400, problem);
            // A word without an entry is still an answer: the page just holds no block.
            html(res, 200, dictionary.Search(word).html);
        });
        http.Get(R"(/parlavox/update/v([0-9.]+)\.txt)",
                 [](const httplib::Request& req, httplib::Response& res) {
                     std::string answer;
                     if (!updateAnswer(req.matches[1], answer))
                         return error(res, 404, "There is no such version.");
                     res.set_header("Cache-Control", "no-store");
                     res.set_content(answer, "text/plain; charset=us-ascii");
                 });
        http.Get(R"(/.*)", [](const httplib::Request& req, httplib::Response& res) {
            const std::string page = SitePage(req.path);
            if (page.empty())
                return error(res, 404, "There is no page at this address.");
            html(res, 200, page);
        });
    }
};

Server::Server(Translator& translator, const DictionaryPages& dictionary, Limits limits,
               bool accessLog)
    : impl_(std::make_unique<Impl>(translator, dictionary, limits)) {
    auto& http = impl_->http;
    const Limits l = limits;
    http.new_task_queue = [l] { return new BoundedPool(l.threads, l.queue); };
    http.set_payload_max_length(l.maxBody);
    http.set_read_timeout(l.readSeconds, 0);
    http.set_write_timeout(l.writeSeconds, 0);
    http.set_keep_alive_timeout(l.keepAliveSeconds);
    http.set_keep_alive_max_count(100);
    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
        if (!shedding)
            return httplib::Server::HandlerResponse::Unhandled;
        res.set_header("Retry-After", "1");
        res.set_header("Connection", "close");
        error(res, 503, "The service is busy. Please try again in a moment.");
        return httplib::Server::HandlerResponse::Handled;
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty())
            return;
        const char* why = res.status == 413   ? "The request is too large."
                          : res.status == 414 ? "The address is too long."
                          : res.status == 404 ? "There is no page at this address."
                          : res.status == 405 ? "This address does not take that method."
                                              : "The request could not be handled.";
        error(res, res.status, why);
    });
    http.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::fprintf(stderr, "parlavox-service: %s %s failed: %s\n", req.method.c_str(),
                         req.path.c_str(), what.c_str());
            error(res, 500, "The service failed to answer this request.");
        });
    if (accessLog)
        http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::fprintf(stderr, "%s %s %s %d\n", req.remote_addr.c_str(), req.method.c_str(),
                         req.path.c_str(), res.status);
        });
    impl_->routes();
}

Server::~Server() = default;

int Server::Bind(const std::string& host, int port) {
    if (port == 0)
        return impl_->http.bind_to_any_port(host);
    return impl_->http.bind_to_port(host, port) ? port : -1;
}

bool Server::Run() {
    return impl_->http.listen_after_bind();
}

void Server::Stop() {
    impl_->http.stop();
}

} // namespace pvservice

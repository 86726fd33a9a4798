/*
 * Runs an HTTP/1.1 server on one epoll loop that accepts connections, reads and parses requests,
 * and hands each one to a worker pool unless the quick hook answers it at once. Workers post
 * finished answers to a shared Mailbox and wake the loop through its eventfd. The loop matches
 * answers to connections by id, so an answer for a dropped connection is thrown away. Each
 * connection has at most one request at a worker, with pipelined ones waiting in its input buffer.
 * A tick every 100 ms enforces the read, write, keep-alive and linger deadlines, and Stop lets
 * answers already under way finish within a short grace.
 */
#include "HttpServer.h"

#include "ListeningSocket.h"
#include "WorkerPool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace pvservice {

namespace {

using Clock = std::chrono::steady_clock;

// Past this much unsent answer a connection is not read further until its client reads.
constexpr size_t OutputHigh = 256 * 1024;
// How long a refused client may go on sending before its connection is closed.
constexpr auto LingerTime = std::chrono::seconds(2);
// How often deadlines are looked at.
constexpr auto Tick = std::chrono::milliseconds(100);
// How long a stopping server lets answers under way finish.
constexpr auto StopGrace = std::chrono::milliseconds(800);

// Fractional seconds, passed to the answered hook as the request's time.
double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

} // namespace

// Answers from the workers, picked up by the loop. Shared, so a worker that outlives the
// server still has somewhere to put its answer.
struct Mailbox {
    // Tagged with the connection's id, not a pointer, because the connection may be dropped before
    // its answer comes back.
    struct Letter {
        uint64_t connection;
        HttpResponse response;
    };
    std::mutex mutex;
    std::vector<Letter> letters;
    // The eventfd the loop watches under tag 1; the Mailbox owns it and closes it.
    int wakeFd = -1;

    // Queues the answer under the lock, then adds one to the eventfd counter so epoll_wait
    // returns. If the write fails because the counter is full, the counter is already non-zero, so
    // the loop still wakes.
    void Post(uint64_t connection, HttpResponse response) {
        {
            std::lock_guard lock(mutex);
            letters.push_back({connection, std::move(response)});
        }
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(wakeFd, &one, sizeof one);
    }
    ~Mailbox() {
        if (wakeFd >= 0)
            close(wakeFd);
    }
};

struct HttpServer::Impl {
    struct Connection {
        int fd = -1;
        uint64_t id = 0;
        std::string in, out;
        // The part of out already sent; once everything is sent out is emptied, so out.size() -
        // outSent is the unsent backlog and never goes below zero.
        size_t outSent = 0;
        RequestParser parser;
        HttpRequest current; // the request at a worker
        Clock::time_point arrived;
        Clock::time_point requestBegun;
        // One deadline serves each phase in turn: reading a request, writing an answer, keep-alive
        // between requests, and lingering before the close; expire reads it according to the flags
        // below.
        Clock::time_point deadline;
        // The epoll interest last set, so interest calls epoll_ctl only when it changes.
        uint32_t events = 0;
        bool atWorker = false;
        bool closeAfterWrite = false;
        // The write side is shut, and incoming bytes are read and thrown away until the peer
        // closes or LingerTime runs out.
        bool lingering = false;
        // Makes sure a request gets at most one 100 Continue; it is reset when the request is
        // complete.
        bool continueSent = false;
        bool reading = false;  // a request has begun arriving
        bool peerDone = false; // the client sent its last byte

        explicit Connection(RequestParser::Limits l) : parser(l) {}
    };

    Limits limits;
    Hooks hooks;
    int listenFd = -1;
    int epollFd = -1;
    std::string bindError;
    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
    std::unique_ptr<WorkerPool> pool;
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections;
    // Kept in step with connections by acceptAll and drop.
    std::unordered_map<int, uint64_t> byFd;
    uint64_t nextId = 2; // 0 and 1 mark the listening socket and the mailbox in epoll
    std::atomic<bool> stopping{false};
    std::atomic<bool> endedIdle{false};
    // Atomic so the accessors below can read these counts from other threads; running counts jobs
    // posted to the pool whose answers have not yet been collected.
    std::atomic<size_t> open{0};
    std::atomic<size_t> running{0};
    Clock::time_point lastRequest = Clock::now();

    Impl(Limits l, Hooks h) : limits(l), hooks(std::move(h)) {
        // If eventfd fails, wakeFd stays negative and run refuses to start.
        mailbox->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    }

    ~Impl() {
        for (auto& [id, c] : connections)
            close(c->fd);
        if (listenFd >= 0)
            close(listenFd);
        if (epollFd >= 0)
            close(epollFd);
    }

    // The tag comes back as the event's data: 0 for the listener, 1 for the mailbox, and a
    // connection id otherwise. Without EPOLLET the watch is level-triggered, so unread data is
    // reported again on the next wait.
    void watch(int fd, uint64_t tag, uint32_t events) {
        epoll_event e{};
        e.events = events;
        e.data.u64 = tag;
        epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &e);
    }

    // Returns false when there is no listener or eventfd, when epoll cannot be created, or when
    // epoll_wait fails with anything but EINTR; returns true after a stop.
    bool run() {
        if (listenFd < 0 || mailbox->wakeFd < 0)
            return false;
        epollFd = epoll_create1(EPOLL_CLOEXEC);
        if (epollFd < 0)
            return false;
        pool = std::make_unique<WorkerPool>(limits.threads, limits.queue);
        watch(listenFd, 0, EPOLLIN);
        watch(mailbox->wakeFd, 1, EPOLLIN);
        lastRequest = Clock::now();
        auto nextTick = Clock::now();
        std::vector<epoll_event> events(256);
        Clock::time_point stopBy{};
        for (;;) {
            // Waits at most one Tick, so deadlines and the stop flag are checked even when there
            // is no traffic.
            const int n = epoll_wait(epollFd, events.data(), static_cast<int>(events.size()),
                                     static_cast<int>(Tick.count()));
            if (n < 0 && errno != EINTR)
                return false;
            for (int i = 0; i < n; ++i) {
                const uint64_t tag = events[i].data.u64;
                if (tag == 0)
                    acceptAll();
                else if (tag == 1)
                    collect();
                else
                    serve(tag, events[i].events);
            }
            // A default-constructed stopBy means the stop has not begun. The first pass sets the
            // grace end and closes the listener. The loop then leaves once no connection is left
            // or StopGrace has passed, so a stop at t=0 ends by about 0.8 s plus one Tick.
            if (stopping) {
                if (stopBy == Clock::time_point{}) {
                    stopBy = Clock::now() + StopGrace;
                    beginStop();
                }
                if (connections.empty() || Clock::now() >= stopBy)
                    break;
            }
            if (Clock::now() >= nextTick) {
                nextTick = Clock::now() + Tick;
                expire();
                // Idle exit needs no job under way and no request parsed for idleExit. It takes
                // the same stop path, and EndedIdle tells the caller it ended this way.
                if (limits.idleExit.count() > 0 && running == 0 &&
                    Clock::now() - lastRequest >= limits.idleExit) {
                    endedIdle = true;
                    stopping = true;
                }
            }
        }
        // Connections still open after the grace are closed without their answers. Workers still
        // running post into the Mailbox, which their jobs keep alive through a shared_ptr.
        for (auto& [id, c] : connections) {
            epoll_ctl(epollFd, EPOLL_CTL_DEL, c->fd, nullptr);
            close(c->fd);
        }
        connections.clear();
        byFd.clear();
        open = 0;
        return true;
    }

    // No new connections or requests; connections with nothing under way go now.
    void beginStop() {
        if (listenFd >= 0) {
            epoll_ctl(epollFd, EPOLL_CTL_DEL, listenFd, nullptr);
            close(listenFd);
            listenFd = -1;
        }
        std::vector<uint64_t> idle;
        // Only connections with no job at a worker and nothing left to send are dropped now; the
        // rest stay to receive their answers within the grace.
        for (auto& [id, c] : connections)
            if (!c->atWorker && c->outSent >= c->out.size())
                idle.push_back(id);
        for (uint64_t id : idle)
            drop(id);
    }

    void acceptAll() {
        for (;;) {
            // Accepts until accept4 fails, whatever the error, which ends this round.
            const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            // Past maxConnections a new connection is closed at once, with no answer.
            if (connections.size() >= limits.maxConnections) {
                close(fd);
                continue;
            }
            const int on = 1;
            // Turns off Nagle's delay so small answers go out without waiting.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            auto c = std::make_unique<Connection>(limits.request);
            c->fd = fd;
            c->id = nextId++;
            c->arrived = Clock::now();
            // A new connection must deliver its first request within readDeadline.
            c->deadline = c->arrived + limits.readDeadline;
            c->events = EPOLLIN;
            watch(fd, c->id, EPOLLIN);
            byFd[fd] = c->id;
            connections.emplace(c->id, std::move(c));
            ++open;
        }
    }

    Connection* find(uint64_t id) {
        const auto it = connections.find(id);
        return it == connections.end() ? nullptr : it->second.get();
    }

    // An id that is already gone is ignored. The fd leaves epoll before it is closed, so a reused
    // fd number is never mixed up with it.
    void drop(uint64_t id) {
        const auto it = connections.find(id);
        if (it == connections.end())
            return;
        epoll_ctl(epollFd, EPOLL_CTL_DEL, it->second->fd, nullptr);
        close(it->second->fd);
        byFd.erase(it->second->fd);
        connections.erase(it);
        --open;
    }

    // Reading is wanted while lingering, to drain the client. Otherwise it is wanted only while
    // the peer may still send, no job is out, no close is pending, and the backlog is under
    // OutputHigh. For example, with 300 KiB unsent the connection waits for EPOLLOUT before
    // reading more. Writing is wanted only while output remains.
    void interest(Connection& c) {
        uint32_t want = 0;
        if (c.lingering || (!c.peerDone && !c.atWorker && !c.closeAfterWrite &&
                            c.out.size() - c.outSent < OutputHigh))
            want |= EPOLLIN;
        if (c.outSent < c.out.size())
            want |= EPOLLOUT;
        if (want == c.events)
            return;
        c.events = want;
        epoll_event e{};
        e.events = want;
        e.data.u64 = c.id;
        epoll_ctl(epollFd, EPOLL_CTL_MOD, c.fd, &e);
    }

    // The order is read, write, parse whatever new requests arrived, decide whether to close, then
    // update the epoll interest.
    void serve(uint64_t id, uint32_t events) {
        Connection* c = find(id);
        if (!c)
            return;
        // Gone both ways: nothing can reach the client any more.
        if (events & (EPOLLHUP | EPOLLERR))
            return drop(id);
        if (events & EPOLLIN) {
            if (!readFrom(*c))
                return drop(id);
        }
        if (events & EPOLLOUT) {
            if (!writeTo(*c))
                return drop(id);
        }
        if (!c->lingering)
            process(*c);
        if (!finishWrite(*c))
            return drop(id);
        interest(*c);
    }

    // False when the connection is over (closed by the peer or broken).
    bool readFrom(Connection& c) {
        char buffer[16384];
        // At most four full 16 KiB buffers are read per event, so one busy client cannot hold the
        // loop; the level-triggered watch reports the rest later.
        for (int round = 0; round < 4; ++round) {
            const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                // A lingering connection's bytes are read only to be thrown away.
                if (!c.lingering)
                    c.in.append(buffer, static_cast<size_t>(n));
                if (static_cast<size_t>(n) < sizeof buffer)
                    return true;
                continue;
            }
            if (n == 0) {
                // The client is done sending; what it sent before is still answered.
                if (c.lingering)
                    return false;
                c.peerDone = true;
                return true;
            }
            // EAGAIN means everything has been read; any error other than these ends the
            // connection.
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        }
        return true;
    }

    bool writeTo(Connection& c) {
        while (c.outSent < c.out.size()) {
            const ssize_t n =
                send(c.fd, c.out.data() + c.outSent, c.out.size() - c.outSent, MSG_NOSIGNAL);
            if (n < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            c.outSent += static_cast<size_t>(n);
        }
        c.out.clear();
        c.outSent = 0;
        // The keep-alive clock starts only once the answer is fully out and nothing else is under
        // way.
        if (!c.reading && !c.atWorker && !c.lingering)
            c.deadline = Clock::now() + limits.keepAlive;
        return true;
    }

    // After writing: a connection to close starts lingering (its client's leftover
    // bytes are read and dropped, so the answer is not lost to a reset); false to drop.
    bool finishWrite(Connection& c) {
        // Nothing is decided while output is still pending or a job is out.
        if (c.outSent < c.out.size() || c.atWorker)
            return true;
        // A client that stopped sending gets what it asked for, then the connection ends.
        if (c.peerDone && !c.lingering)
            return false;
        if (!c.closeAfterWrite)
            return true;
        if (c.lingering)
            return true;
        // A stopping server closes at once instead of lingering.
        if (stopping)
            return false;
        // Sends FIN after the answer; the lingering reads keep the client's late bytes from
        // turning into a reset that would discard the answer.
        shutdown(c.fd, SHUT_WR);
        c.lingering = true;
        c.in.clear();
        c.deadline = Clock::now() + LingerTime;
        return true;
    }

    // Reads what requests the buffer holds, one at a time, while none is under way.
    void process(Connection& c) {
        while (!c.atWorker && !c.closeAfterWrite && !stopping &&
               c.out.size() - c.outSent < OutputHigh) {
            if (c.in.empty())
                break;
            if (!c.reading) {
                c.reading = true;
                c.requestBegun = Clock::now();
                // The read deadline runs from the first byte of each request.
                c.deadline = c.requestBegun + limits.readDeadline;
            }
            const RequestParser::State state = c.parser.Feed(c.in);
            if (state == RequestParser::State::Incomplete) {
                // When the parser says the client is waiting for a go-ahead, an interim 100 is
                // queued and sent at once, once per request.
                if (c.parser.WantsContinue() && !c.continueSent) {
                    c.continueSent = true;
                    c.out += "HTTP/1.1 100 Continue\r\n\r\n";
                    writeTo(c);
                }
                break;
            }
            if (state == RequestParser::State::Failed) {
                // The parser's status and message go into a closing refusal. The rest of the input
                // is discarded because the next request's start cannot be found.
                HttpResponse refusal =
                    hooks.refusal(c.parser.ErrorStatus(), c.parser.ErrorMessage());
                refusal.kind = "invalid";
                refusal.close = true;
                HttpRequest none;
                // An empty method marks "no request", which makes answer close the connection.
                none.method.clear();
                answer(c, none, std::move(refusal), false);
                c.in.clear();
                break;
            }
            c.current = std::move(c.parser.Request());
            // Consumed is the completed request's length, so pipelined bytes after it stay in the
            // buffer for the next pass.
            c.in.erase(0, c.parser.Consumed());
            c.parser.Reset();
            c.reading = false;
            c.continueSent = false;
            lastRequest = Clock::now();
            // A non-zero status from the quick hook answers on the loop thread, and the loop goes
            // on to any further pipelined request.
            HttpResponse quick = hooks.quick(c.current);
            if (quick.status != 0) {
                const bool head = c.current.method == "HEAD";
                answer(c, c.current, std::move(quick), head);
                continue;
            }
            dispatch(c);
        }
    }

    void dispatch(Connection& c) {
        // Copies rather than references, so the job needs neither the connection nor this Impl.
        const auto box = mailbox;
        const auto work = hooks.work;
        const uint64_t id = c.id;
        // The worker gets its own copy of the request: the connection may be gone
        // when it is done.
        auto job = [box, work, id, request = c.current]() {
            HttpResponse response;
            try {
                response = work(request);
            } catch (...) {
                response = HttpResponse();
            }
            box->Post(id, std::move(response));
        };
        // running is raised before Post so that collect's decrement always has a matching
        // increment; it is undone when the pool refuses the job.
        ++running;
        // A full pool gets a closing 503 with Retry-After: 1 instead of a queued job.
        if (!pool->Post(std::move(job))) {
            --running;
            HttpResponse busy =
                hooks.refusal(503, "The service is busy. Please try again in a moment.");
            busy.headers.emplace_back("Retry-After", "1");
            busy.close = true;
            busy.kind = "busy";
            answer(c, c.current, std::move(busy), c.current.method == "HEAD");
            return;
        }
        c.atWorker = true;
    }

    void answer(Connection& c, const HttpRequest& request, HttpResponse response, bool head) {
        if (response.status == 0)
            response = hooks.refusal(500, "The service failed to answer this request.");
        // The connection is kept open only when the client asked for it, the answer does not
        // close, a real request exists, and the server is not stopping.
        const bool keep =
            request.keepAlive && !response.close && !request.method.empty() && !stopping;
        c.out += response.Serialize(head, keep);
        if (!keep)
            c.closeAfterWrite = true;
        // The whole answer must be delivered within writeDeadline.
        c.deadline = Clock::now() + limits.writeDeadline;
        hooks.answered(request, response, secondsSince(c.requestBegun));
        writeTo(c);
    }

    // Answers from the workers go to their connections, if these are still there.
    void collect() {
        uint64_t count;
        // Reading resets the eventfd counter; the count itself is not used, and a wake from Stop
        // simply finds no letters.
        [[maybe_unused]] const ssize_t n = read(mailbox->wakeFd, &count, sizeof count);
        std::vector<Mailbox::Letter> letters;
        {
            std::lock_guard lock(mailbox->mutex);
            // Swapping keeps the lock for only a moment, so workers are never held up while
            // answers are written.
            letters.swap(mailbox->letters);
        }
        for (Mailbox::Letter& letter : letters) {
            // Decremented for every letter, including those whose connection is gone, so running
            // returns to zero.
            --running;
            Connection* c = find(letter.connection);
            if (!c)
                continue;
            c->atWorker = false;
            answer(*c, c->current, std::move(letter.response), c->current.method == "HEAD");
            if (stopping)
                c->closeAfterWrite = true;
            // After an answer, pipelined requests already buffered are parsed.
            if (!c->lingering)
                process(*c);
            if (!finishWrite(*c)) {
                drop(c->id);
                continue;
            }
            interest(*c);
        }
    }

    // Connections past their deadline: a request begun and not finished in time gets 408,
    // an idle one is closed, an answer that could not be delivered in time is dropped.
    void expire() {
        const auto now = Clock::now();
        std::vector<uint64_t> over;
        for (auto& [id, c] : connections) {
            // A connection with a job at a worker has no deadline until its answer arrives.
            if (c->atWorker)
                continue;
            const bool idle = !c->reading && c->in.empty() && c->outSent >= c->out.size();
            if (idle && !c->lingering) {
                // Between requests: the keep-alive time since the last answer.
                if (now >= c->deadline)
                    over.push_back(id);
                continue;
            }
            if (now < c->deadline)
                continue;
            // A lingering connection or an answer stuck in sending is dropped; only a request that
            // is late in arriving gets a 408.
            if (c->lingering || c->outSent < c->out.size()) {
                over.push_back(id);
                continue;
            }
            HttpRequest none;
            HttpResponse late = hooks.refusal(408, "The request took too long to arrive.");
            late.kind = "invalid";
            late.close = true;
            answer(*c, none, std::move(late), false);
            if (!finishWrite(*c)) {
                over.push_back(id);
                continue;
            }
            interest(*c);
        }
        for (uint64_t id : over)
            drop(id);
    }
};

HttpServer::HttpServer(Limits limits, Hooks hooks)
    : impl_(std::make_unique<Impl>(limits, std::move(hooks))) {}

// Stops the worker pool first; the Impl's destructor then closes any remaining fds.
HttpServer::~HttpServer() {
    Finish(std::chrono::milliseconds(1500));
}

// Returns the bound port, or -1 with the reason in BindError.
int HttpServer::Bind(const std::string& host, int port) {
    const int fd = ListeningSocket::Open(host, port, impl_->bindError);
    return fd < 0 ? -1 : Adopt(fd);
}

// Replaces and closes any earlier listener; returns the port the new one is bound to.
int HttpServer::Adopt(int listeningFd) {
    if (impl_->listenFd >= 0)
        close(impl_->listenFd);
    impl_->listenFd = listeningFd;
    return ListeningSocket::PortOf(listeningFd);
}

const std::string& HttpServer::BindError() const {
    return impl_->bindError;
}

bool HttpServer::Run() {
    return impl_->run();
}

// Can be called from another thread: it sets the flag and wakes the loop through the eventfd, so
// the stop begins without waiting for a tick.
void HttpServer::Stop() {
    impl_->stopping = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(impl_->mailbox->wakeFd, &one, sizeof one);
}

bool HttpServer::EndedIdle() const {
    return impl_->endedIdle;
}

// True when no pool was ever created, or when the pool stops within the grace.
bool HttpServer::Finish(std::chrono::milliseconds grace) {
    return !impl_->pool || impl_->pool->Stop(grace);
}

size_t HttpServer::QueueDepth() const {
    return impl_->pool ? impl_->pool->Waiting() : 0;
}

size_t HttpServer::OpenConnections() const {
    return impl_->open;
}

size_t HttpServer::RequestsRunning() const {
    return impl_->running;
}

} // namespace pvservice

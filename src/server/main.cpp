// turtle-cloud: the game's accounts, cloud copy and rankings served over HTTP.
#include "cloud/CloudService.h"
#include "cloud/Log.h"
#include "server/HttpApi.h"
#include "server/HttpServer.h"
#include "server/StaticSite.h"

#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr const char* kUsage = R"(turtle-cloud: accounts, cloud saves and rankings for Turtle Pet.

Usage:
  turtle-cloud serve --db STORE [--host ADDRESS] [--port N] [--threads N]
                     [--max-connections N] [--max-connections-per-address N]
                     [--request-timeout SECONDS] [--idle-timeout SECONDS] [--web DIR]
  turtle-cloud set-version TEXT --db STORE
  turtle-cloud --help

STORE is a SQLite file (created when missing) or a PostgreSQL URL (postgresql://user@host/db).
serve listens on 127.0.0.1 unless --host says otherwise; --port 0 picks a free port. The line
"listening on http://ADDRESS:PORT" on standard output tells where. SIGINT or SIGTERM stop it.
--threads (default: the cores, at least 4) run the routes; connections need no thread.
--max-connections (default: what the open-file limit allows) and --max-connections-per-address
(default 64, 0 for none: behind a proxy) bound the open connections; more are answered 503.
--request-timeout (default 10) bounds the time from a request's first byte to its last;
--idle-timeout (default 60) closes idle kept-alive connections, only while the server is over
half its connections.
--web serves the built game in DIR (build/web/site) at /, beside the API at /v1/, so that a
browser that opens http://ADDRESS:PORT/ plays and signs in to this server.
set-version publishes the text the game compares with its own version.
See docs/cloud-protocol.md for the HTTP protocol.
)";

// Filled by main from the command line, then handed whole to Serve or SetVersion. An option that
// was not given keeps its default; an empty `web` means that no site is served.
struct Options {
    std::string command;
    std::string db;
    cloudserver::ServerOptions serve;
    std::string text;
    std::string web;
};

// Returns 2 so that a caller can write `return Fail(...)` and pass the exit status on. The message
// goes to standard error, which leaves standard output to results such as the listening line.
int Fail(const std::string& message) {
    std::cerr << "turtle-cloud: " << message << "\n(turtle-cloud --help shows the usage)\n";
    return 2;
}

// The whole text must be a number: strtol stops at the x of "80x", so `*end` is not the terminator
// and the text is refused. A number too big for long comes back as LONG_MAX and fails the range
// test. `out` is written only on success.
bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < 0 || v > 65535) return false;
    out = static_cast<int>(v);
    return true;
}

// Goes through ParseInt, so counts share its range: "65535" is accepted and "70000" is refused.
bool ParseCount(const std::string& s, std::size_t& out) {
    int v = 0;
    if (!ParseInt(s, v)) return false;
    out = static_cast<std::size_t>(v);
    return true;
}

// Seconds, with a fraction if need be ("0.5"): more than 0 and at most a day.
bool ParseSeconds(const std::string& s, std::chrono::milliseconds& out) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Written as `!(v > 0)` because strtod also reads "nan", for which every comparison is false.
    // "inf" fails the upper bound.
    if (s.empty() || *end != '\0' || !(v > 0) || v > 86400) return false;
    // The cast cuts off the fraction: "0.5" becomes 500 ms, while "0.0004" would become 0 and is
    // raised to 1 ms.
    out = std::chrono::milliseconds(std::max(1LL, static_cast<long long>(v * 1000)));
    return true;
}

// Every connection is a file: take all the files the system lets this process have.
void RaiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    // A refused raise is not an error: the process goes on with the limit it had.
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Sets the process up, serves until stopped and returns the exit status. Locals are destroyed in
// reverse order, so the service and the routes must stay declared before the server that uses
// them.
int Serve(const Options& o) {
    // Signals go to one waiting thread, which stops the server cleanly; the workers never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A new thread inherits the mask of the one that starts it, so the signals must be blocked
    // before any thread is started.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection that the client has closed raises SIGPIPE, which by default ends the
    // process. Ignored, it leaves the write to fail with an error.
    std::signal(SIGPIPE, SIG_IGN);

    cloud::TuneSqliteForManyThreads();
    // Must come before the server is made, because the default for --max-connections depends on
    // the open-file limit.
    RaiseFileLimit();
    cloud::CloudService service(cloud::OpenStore(o.db));
    cloudserver::Router routes;
    cloudserver::InstallRoutes(routes, service);
    // Declared outside the `if` so that the site lasts as long as the server; whether it holds a
    // value also decides the log line below.
    std::optional<cloudserver::StaticSite> site;
    if (!o.web.empty()) {
        try {
            site.emplace(o.web);
        } catch (const std::exception& e) {
            return Fail(fmt::format("--web: {}", e.what()));
        }
        cloudserver::InstallSite(routes, *site);
    }
    const cloudserver::ServerOptions& serve = o.serve;
    cloudserver::HttpServer server(routes, serve);
    int port = -1;
    try {
        // With --port 0 the real port is known only from this result, so the lines below print
        // `port` and not `serve.port`.
        port = server.Listen();
    } catch (const std::exception& e) {
        return Fail(fmt::format("cannot listen on {}:{}: {}", serve.host, serve.port, e.what()));
    }
    std::printf("listening on http://%s:%d\n", serve.host.c_str(), port);
    // Standard output is buffered when it goes to a pipe or file; without the flush, a program
    // waiting for this line would not see it while the server runs.
    std::fflush(stdout);
    cloud::Log(cloud::LogLevel::Info, fmt::format("turtle-cloud: serving the {} store on {}:{}", service.GetStore().Kind(), serve.host, port));
    if (site) cloud::Log(cloud::LogLevel::Info, fmt::format("turtle-cloud: serving the game from {}", site->Folder().string()));

    // Stop is called from an ordinary thread, not from a signal handler, so it is not bound by the
    // narrow limits on what a handler may call.
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&signals, &sig);
        server.Stop();
    });
    server.Run();
    // If serving ended for another reason, wake the waiter so it can be joined.
    pthread_kill(waiter.native_handle(), SIGTERM);
    // The thread uses `signals` and `server` by reference, and destroying a std::thread that was
    // not joined ends the process.
    waiter.join();
    cloud::Log(cloud::LogLevel::Info, "turtle-cloud: stopped");
    return 0;
}

// Works on the store directly, with no server involved, and writes as the operator.
int SetVersion(const Options& o) {
    cloud::CloudService service(cloud::OpenStore(o.db));
    auto r = service.Set(cloud::Caller::Operator(), "version", o.text);
    if (!r.ok()) return Fail(r.error().message);
    std::cout << "version is now " << o.text << "\n";
    return 0;
}

}  // namespace

// Reads the arguments in one pass, so options and plain words may be mixed, then checks them
// together before anything is opened. When an option is repeated, the last value wins.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Fail("a command is needed");
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value, whatever it looks like, and moves `i` past it so
        // that the loop does not read it again. Null means the option came last.
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            (void)name;
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--db" || a == "--host" || a == "--port" || a == "--threads" || a == "--max-connections" ||
                   a == "--max-connections-per-address" || a == "--request-timeout" || a == "--idle-timeout" || a == "--web") {
            const std::string* v = value(a.c_str());
            if (!v) return Fail(a + " needs a value");
            // A parse that succeeds makes its condition false, and the chain runs on through names
            // that cannot match; only a failed parse returns.
            if (a == "--db") o.db = *v;
            else if (a == "--web") o.web = *v;
            else if (a == "--host") o.serve.host = *v;
            else if (a == "--port" && !ParseInt(*v, o.serve.port)) return Fail("--port takes a number from 0 to 65535");
            else if (a == "--threads" && !ParseInt(*v, o.serve.threads)) return Fail("--threads takes a number");
            else if (a == "--max-connections" && !ParseCount(*v, o.serve.maxConnections)) return Fail("--max-connections takes a number");
            else if (a == "--max-connections-per-address" && !ParseCount(*v, o.serve.maxConnectionsPerAddress))
                return Fail("--max-connections-per-address takes a number");
            else if (a == "--request-timeout" && !ParseSeconds(*v, o.serve.requestTimeout))
                return Fail("--request-timeout takes seconds, more than 0");
            else if (a == "--idle-timeout" && !ParseSeconds(*v, o.serve.idleTimeout)) return Fail("--idle-timeout takes seconds, more than 0");
        } else if (a.rfind("--", 0) == 0) {
            return Fail("unknown option " + a);
        } else if (o.command.empty()) {
            // The first plain word is the command and a second is accepted only as the text of
            // set-version: "set-version 1.2" fills both, while "serve 1.2" ends as an unexpected
            // argument.
            o.command = a;
        } else if (o.command == "set-version" && o.text.empty()) {
            o.text = a;
        } else {
            return Fail("unexpected argument " + a);
        }
    }
    // Also catches a command line of options alone, where the command is still empty.
    if (o.command != "serve" && o.command != "set-version") return Fail("unknown command " + o.command);
    if (o.db.empty()) return Fail("--db is needed");
    if (o.command != "serve" && !o.web.empty()) return Fail("--web is an option of serve");
    if (o.command == "set-version" && o.text.empty()) return Fail("set-version needs the version text");
    // Exceptions that get past Serve or SetVersion, from opening the store for example, become a
    // message and status 2 here.
    try {
        return o.command == "serve" ? Serve(o) : SetVersion(o);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

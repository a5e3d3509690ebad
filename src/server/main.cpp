// turtle-cloud: the game's accounts, cloud copy and rankings served over HTTP.
#include "cloud/CloudService.h"
#include "cloud/Log.h"
#include "server/HttpApi.h"

#include <fmt/format.h>
#include <httplib.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <sys/socket.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// The text is a raw string literal, so its line breaks are printed exactly as they stand here.
constexpr const char* kUsage = R"(turtle-cloud: accounts, cloud saves and rankings for Turtle Pet.

Usage:
  turtle-cloud serve --db STORE [--host ADDRESS] [--port N] [--threads N]
  turtle-cloud set-version TEXT --db STORE
  turtle-cloud --help

STORE is a SQLite file (created when missing) or a PostgreSQL URL (postgresql://user@host/db).
serve listens on 127.0.0.1 unless --host says otherwise; --port 0 picks a free port. The line
"listening on http://ADDRESS:PORT" on standard output tells where. SIGINT or SIGTERM stop it.
set-version publishes the text the game compares with its own version.
See docs/cloud-protocol.md for the HTTP protocol.
)";

// The defaults double as markers: threads at 0 lets Serve choose, while an empty command, db or
// text tells main the argument was not given.
struct Options {
    std::string command;
    std::string db;
    std::string host = "127.0.0.1";
    int port = 8787;
    int threads = 0;
    std::string text;
};

// Returns the exit status 2, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "turtle-cloud: " << message << "\n(turtle-cloud --help shows the usage)\n";
    return 2;
}

// Accepts the whole string or nothing and leaves out untouched on failure: "80x" stops strtol at
// the x and is refused, as are "" and "-1". The port limit of 65535 also caps the thread count.
bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < 0 || v > 65535) return false;
    out = static_cast<int>(v);
    return true;
}

int Serve(const Options& o) {
    // Signals go to one waiting thread, which stops the server cleanly; the workers never see them.
    sigset_t signals;
    // The mask is set before the waiter and the worker threads start because a new thread inherits
    // it. An unblocked SIGTERM would end the process at once instead of reaching sigwait.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed would otherwise kill the process; now the
    // write just returns an error.
    std::signal(SIGPIPE, SIG_IGN);

    cloud::TuneSqliteForManyThreads();
    cloud::CloudService service(cloud::OpenStore(o.db));
    httplib::Server server;
    // hardware_concurrency may return 0 when it cannot tell, and the floor of four covers that
    // too: 2 cores give 4 workers, 16 give 16.
    const int threads = o.threads > 0 ? o.threads : static_cast<int>(std::max(4u, std::thread::hardware_concurrency()));
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server.set_keep_alive_max_count(100000);
    server.set_tcp_nodelay(true);  // small answers must not wait for the next packet
    // A worker stays with its connection, so a client that stalls must give it back after five
    // seconds.
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    // httplib listens with a queue of five connections: a crowd of players connecting at once (a
    // server coming back, say) would have their connections dropped and retried a second later.
    std::atomic<int> listening{-1};
    // This callback replaces httplib's own socket setup, hence the explicit call to the defaults.
    // The exchange succeeds only while listening is still -1, so the first socket is the one kept.
    server.set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        int none = -1;
        listening.compare_exchange_strong(none, static_cast<int>(sock));
    });
    cloudserver::InstallRoutes(server, service);

    // Both ways of binding end in one value: the port really in use, or -1 on failure.
    const int port = o.port == 0 ? server.bind_to_any_port(o.host) : (server.bind_to_port(o.host, o.port) ? o.port : -1);
    if (port < 0) return Fail(fmt::format("cannot listen on {}:{}", o.host, o.port));
    // The socket already listens after binding; a second listen call just raises its backlog.
    if (listening >= 0) ::listen(listening, SOMAXCONN);
    std::printf("listening on http://%s:%d\n", o.host.c_str(), port);
    // Output to a pipe is buffered, so a program waiting for this line would not see it without
    // the flush.
    std::fflush(stdout);
    cloud::Log(cloud::LogLevel::Info, fmt::format("turtle-cloud: serving the {} store on {}:{}", service.GetStore().Kind(), o.host, port));

    // stop makes listen_after_bind return in the main thread. The captured locals stay valid
    // because the thread is joined before Serve returns.
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&signals, &sig);
        server.stop();
    });
    const bool ok = server.listen_after_bind();
    // If listening ended for another reason, wake the waiter so it can be joined.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    cloud::Log(cloud::LogLevel::Info, "turtle-cloud: stopped");
    return ok ? 0 : 1;
}

int SetVersion(const Options& o) {
    cloud::CloudService service(cloud::OpenStore(o.db));
    auto r = service.Set(cloud::Caller::Operator(), "version", o.text);
    if (!r.ok()) return Fail(r.error().message);
    std::cout << "version is now " << o.text << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Fail("a command is needed");
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop index on to the value, so the loop does not read it again as an argument.
        // Returns null when the option comes last.
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            (void)name;
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--db" || a == "--host" || a == "--port" || a == "--threads") {
            const std::string* v = value(a.c_str());
            if (!v) return Fail(a + " needs a value");
            if (a == "--db") o.db = *v;
            else if (a == "--host") o.host = *v;
            else if (a == "--port" && !ParseInt(*v, o.port)) return Fail("--port takes a number from 0 to 65535");
            else if (a == "--threads" && !ParseInt(*v, o.threads)) return Fail("--threads takes a number");
        } else if (a.rfind("--", 0) == 0) {
            return Fail("unknown option " + a);
        } else if (o.command.empty()) {
            // The first bare word is the command; a second is accepted only as the text of
            // set-version.
            o.command = a;
        } else if (o.command == "set-version" && o.text.empty()) {
            o.text = a;
        } else {
            return Fail("unexpected argument " + a);
        }
    }
    // These checks wait until the loop is done, so options may stand before or after the command.
    if (o.command != "serve" && o.command != "set-version") return Fail("unknown command " + o.command);
    if (o.db.empty()) return Fail("--db is needed");
    if (o.command == "set-version" && o.text.empty()) return Fail("set-version needs the version text");
    try {
        return o.command == "serve" ? Serve(o) : SetVersion(o);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

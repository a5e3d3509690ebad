// Prints what the C++20 pieces of cmake/web-compat give, built once for the desktop and once for
// the web: scripts/web-compat-check.sh compares the two, line by line. Numbers are where it
// matters most: the save's dump and every number the game writes go through to_chars and back
// through from_chars.
#include <bit>
#include <charconv>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <source_location>
#include <system_error>

namespace {

const char* Name(std::errc e) {
    if (e == std::errc()) return "ok";
    if (e == std::errc::invalid_argument) return "invalid";
    if (e == std::errc::result_out_of_range) return "out-of-range";
    if (e == std::errc::value_too_large) return "too-large";
    return "other";
}

template <class F>
void Write(F value) {
    char buf[512];
    // The two forms the game writes (chars_format::general differs: see the header).
    for (auto fmt : {std::chars_format::scientific, std::chars_format::fixed}) {
        const auto r = std::to_chars(buf, buf + sizeof buf, value, fmt);
        std::printf("%.*s %s|", static_cast<int>(r.ptr - buf), buf, Name(r.ec));
    }
    // Too small a buffer is refused, not cut.
    char tiny[2];
    std::printf("%s\n", Name(std::to_chars(tiny, tiny + sizeof tiny, value, std::chars_format::fixed).ec));
}

template <class F>
void Read(const char* text) {
    F v = -7;
    const auto r = std::from_chars(text, text + std::strlen(text), v);
    std::printf("read \"%s\" as %s: %.9g %s, %d chars\n", text, sizeof(F) == 4 ? "float" : "double",
                static_cast<double>(v), Name(r.ec), static_cast<int>(r.ptr - text));
}

struct Task {
    struct promise_type {
        int* out = nullptr;
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

Task Count(int& n) {
    ++n;
    co_await std::suspend_always{};
    ++n;
}

int Line(std::source_location where = std::source_location::current()) { return static_cast<int>(where.line()); }

}  // namespace

int main() {
    const float floats[] = {0.0f, -0.0f, 1.0f, 100.0f, 0.1f, 1.0f / 3, 50.0f, 12345.678f, 1e-7f, 2.5e-3f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(), -2.5f, 16777216.0f, 99.99f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float f : floats) Write(f);
    const double doubles[] = {0.1, 1.0 / 3, 1e300, 5e-324, 123456789.125, -1e-5, 2.0 / 3 * 1e15};
    for (double d : doubles) Write(d);
    // Many plain values a game keeps: coins, needs, times.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> wide(-1e6f, 1e6f), narrow(0.0f, 100.0f);
    for (int i = 0; i < 400; ++i) Write(i % 2 ? wide(rng) : narrow(rng));
    for (const char* t : {"1.5", "-0", "1e10", "0x1p3", " 5", "+5", "abc", "", "-", "3.4e39", "1e-50", ".5", "5.", "inf",
                          "-inf", "nan", "1.5e", "1.5e+", "12abc", "1e400", "0.000000000000000000000000000000000000000000001"}) {
        Read<float>(t);
        Read<double>(t);
    }
    std::printf("bit_cast 1.0f = 0x%08x\n", std::bit_cast<std::uint32_t>(1.0f));
    int n = 0;
    Task t = Count(n);
    std::printf("coroutine before %d", n);
    t.handle.resume();
    std::printf(", after one resume %d", n);
    t.handle.resume();
    std::printf(", done %d %s\n", n, t.handle.done() ? "yes" : "no");
    t.handle.destroy();
    const int here = __LINE__ + 1;
    const int line = Line();
    std::printf("source_location names its caller's line: %s\n", line == here ? "yes" : "no");
}

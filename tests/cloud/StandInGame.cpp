// A stand-in for the game's headless replay (turtle-pet --headless --verify-run FILE), speaking
// its exit codes and its one "verify-run: " line, that can also misbehave on demand so that the
// server's limits are seen to hold. What it does is read from the proof's input:
//   "hang"      spins on the CPU for ever          "sleep"     waits for ever on the clock
//   "eat"       takes memory until it is refused   "garbled"   answers nothing the server knows
//   "wrong"     replays to a score one higher than claimed (exit 3)
// anything else reproduces the claim. A proof of another version than ours is refused (exit 5).
// $TP_STANDIN_LOG, when set, gets a line per replay started; $TP_STANDIN_DELAY_MS holds each
// replay back that long first. Built without sanitizers: those reserve more address space than
// a replay's memory limit allows.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kVersion = "stand-in-1";

int Answer(int code, const std::string& line) {
    std::printf("verify-run: %s\n", line.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("turtle-pet %s\n", kVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--verify-run") == 0 && i + 1 < argc) file = argv[++i];
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json proof = nlohmann::json::parse(text, nullptr, false);
    if (const char* log = std::getenv("TP_STANDIN_LOG")) {
        std::ofstream(log, std::ios::app) << (proof.is_object() ? proof.value("nonce", nlohmann::json()).dump() : "?") << "\n";
    }
    if (const char* delay = std::getenv("TP_STANDIN_DELAY_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
    if (!proof.is_object() || !proof.contains("input") || !proof["input"].is_string() || !proof.contains("score") ||
        !proof["score"].is_number() || !proof.contains("coins") || !proof["coins"].is_number_integer())
        return Answer(4, "malformed not a proof");
    if (proof.value("version", "") != kVersion) return Answer(5, "unknown version " + proof.value("version", ""));
    const std::string input = proof["input"];
    const double score = proof["score"];
    const long long coins = proof["coins"];
    if (input.find("hang") != std::string::npos) {
        volatile unsigned long long spin = 0;
        for (;;) spin = spin + 1;
    }
    if (input.find("sleep") != std::string::npos)
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    if (input.find("eat") != std::string::npos) {
        std::vector<char*> held;
        for (;;) {
            char* block = static_cast<char*>(std::malloc(16u << 20));
            if (!block) std::abort();
            std::memset(block, 1, 16u << 20);
            held.push_back(block);
        }
    }
    if (input.find("garbled") != std::string::npos) return 0;
    char figures[128];
    if (input.find("wrong") != std::string::npos) {
        std::snprintf(figures, sizeof figures, "mismatch score=%.17g coins=%lld", score + 1, coins);
        return Answer(3, figures);
    }
    std::snprintf(figures, sizeof figures, "ok score=%.17g coins=%lld", score, coins);
    return Answer(0, figures);
}

#include "minigames/runs/RunRecorder.h"

#include "cloud/RunSeed.h"
#include "foundation/SaveKeys.h"
#include "pet/Account.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Application.h"
#include "platform/storage/SaveStore.h"

#include <charconv>
#include <cmath>
#include <random>
#include <vector>

using namespace engine;

namespace {

struct OneRun {
    bool on = false;
    std::int64_t firstFrame = 0;
    RunProof proof;
    std::vector<InputAction> actions;
};

struct State {
    OneRun run;
    std::optional<std::uint64_t> replaySeed;
    std::optional<std::uint64_t> firstRunSeed;
    std::function<void(const RunProof&)> onEnd;
};

State& S() {
    static State s;
    return s;
}

const bool kResets = StaticState::OnReset([] {
    InputSystem::Watch(nullptr);
    auto hook = std::move(S().onEnd);
    auto replay = S().replaySeed;
    auto first = S().firstRunSeed;
    S() = State{};
    S().firstRunSeed = first;
    // Set before the launch resets the class-wide state, these belong to the launch itself.
    S().onEnd = std::move(hook);
    S().replaySeed = replay;
});

// A device's first run counts from a random place: two devices of one player (or one wiped and
// set up again) would otherwise give the same nonces, which the server takes once only. Below
// 2^52, so the nonce stays an exact JSON number for a long while yet.
std::uint64_t FirstNonce() {
    std::random_device device;
    const std::uint64_t r = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return r & ((1ull << 52) - 1);
}

std::uint64_t NextNonce() {
    SaveStore& store = SaveStore::Current();
    if (!store.HasKey(RunRecorder::kNonceKey)) store.SetString(RunRecorder::kNonceKey, std::to_string(FirstNonce()));
    const std::string last = store.GetString(RunRecorder::kNonceKey, "0");
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), n);
    if (ec != std::errc() || end != last.data() + last.size())
        LogWarning("The run counter \"" + last + "\" is unreadable; counting on from the top");
    // Past an unreadable counter the next nonces start where no earlier one can have been.
    if (ec != std::errc() || end != last.data() + last.size()) n = 1ull << 62;
    ++n;
    // Kept before the run starts, so a run cut short by a crash never gives its nonce again.
    store.SetString(RunRecorder::kNonceKey, std::to_string(n));
    return n;
}

std::uint64_t DrawSeed() {
    const auto hi = static_cast<std::uint64_t>(Random::Range(0, 1 << 30));
    const auto lo = static_cast<std::uint64_t>(Random::Range(0, 1 << 30));
    return hi << 30 | lo;
}

// The frame's end, as an input file times it: the run's first frame ends at 1/60 s. Rounded
// down to the microsecond, so it reads as the time it is and still lands in its own frame.
double FrameTime(std::int64_t frameOfRun) {
    return std::floor(static_cast<double>(frameOfRun + 1) / 60.0 * 1e6) / 1e6;
}

}  // namespace

bool RunRecorder::Recording() { return S().run.on; }

void RunRecorder::ReplayWith(std::uint64_t seed) { S().replaySeed = seed; }

void RunRecorder::SeedFirstRunWith(std::uint64_t seed) { S().firstRunSeed = seed; }

void RunRecorder::OnEnd(std::function<void(const RunProof&)> hook) { S().onEnd = std::move(hook); }

void RunRecorder::Begin(int scene) {
    (void)kResets;
    Engine& engine = Engine::Current();
    // The run steps as its replay will, in a program that starts with this scene.
    engine.AlignPhysicsWithFrameStart();
    if (!PhysicsWorld::Of(engine).Renew()) LogWarning("The physics world still holds bodies as a run starts: its replay may differ");
    OneRun run;
    run.on = true;
    run.firstFrame = Engine::Current().FrameCount();
    RunProof& p = run.proof;
    p.version = Application::Version();
    p.kind = RunProof::BuildKind();
    p.scene = scene;
    if (S().replaySeed) {
        p.seed = *S().replaySeed;
    } else if (pet::Account* account = pet::Account::Current(); account && account->SignedIn() && !account->Uid().empty()) {
        p.uid = account->Uid();
        p.nickname = account->Nickname();
        p.nonce = NextNonce();
        p.seed = cloud::RunSeed(p.uid, p.nonce);
    } else if (S().firstRunSeed) {
        p.seed = *S().firstRunSeed;
    } else {
        p.seed = DrawSeed();
    }
    S().firstRunSeed.reset();
    Random::Seed(p.seed);
    for (const SaveStore::Entry& e : SaveStore::Current().All())
        if (RunProof::IsOutfitKey(e.key) && e.type == SaveStore::Type::Int) p.outfit[e.key] = SaveStore::Current().GetInt(e.key);
    S().run = std::move(run);
    InputSystem::Watch([](const InputAction& a) {
        OneRun& r = S().run;
        if (!r.on) return;
        InputAction timed = a;
        timed.at = FrameTime(Engine::Current().FrameCount() - r.firstFrame);
        r.actions.push_back(std::move(timed));
    });
}

std::optional<RunProof> RunRecorder::End(const std::string& board, float score, int coins) {
    OneRun& r = S().run;
    if (!r.on) return std::nullopt;
    r.on = false;
    InputSystem::Watch(nullptr);
    RunProof p = std::move(r.proof);
    p.board = board;
    p.score = score;
    p.coins = coins;
    p.frames = Engine::Current().FrameCount() - r.firstFrame + 1;
    p.input = WriteInputScript(r.actions);
    r.actions.clear();
    if (S().onEnd) S().onEnd(p);
    return p;
}

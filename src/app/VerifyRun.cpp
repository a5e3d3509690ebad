#include "VerifyRun.h"

#include "SceneTable.h"

#include "minigames/runs/RunProof.h"
#include "minigames/runs/RunRecorder.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Application.h"
#include "platform/storage/SaveStore.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

namespace fs = std::filesystem;

namespace {

struct Replay {
    RunProof claim;
    std::optional<RunProof> ended;  // what the replay's own run ended with
};

Replay& R() {
    static Replay r;
    return r;
}

int Say(int status, const std::string& line) {
    std::cout << "verify-run: " << line << "\n" << std::flush;
    return status;
}

std::string ValueAfter(const std::vector<std::string>& args, const std::string& name) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) return args[i + 1];
    return {};
}

}  // namespace

bool VerifyRun::Take(std::vector<std::string>& args, std::string& file) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--verify-run") continue;
        file = i + 1 < args.size() ? args[i + 1] : std::string();
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(std::min(args.size(), i + 2)));
        return true;
    }
    return false;
}

std::string VerifyRun::FormatScore(float score) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, score);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

int VerifyRun::Prepare(const std::string& file, std::vector<std::string>& args) {
    if (file.empty()) return Say(kMalformed, "malformed no proof file named");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Say(kMalformed, "malformed cannot read " + file);
    // A proof is its input and a few fields: an input file's cap and room for the rest.
    std::string text;
    if (!engine::ReadInputText(in, text) || in.bad()) return Say(kMalformed, "malformed larger than 8 MiB or unreadable");
    std::string problem;
    std::optional<RunProof> proof = RunProof::Parse(text, problem);
    if (!proof) return Say(kMalformed, "malformed " + problem);
    // Both builds run one simulation, so either replays the other's runs; a replay that came out
    // otherwise would be a mismatch, never a ranking.
    const bool knownKind = proof->kind == "desktop" || proof->kind == "web";
    if (proof->version != engine::Application::Version() || !knownKind)
        return Say(kUnknownVersion, "unknown version " + proof->version + (knownKind ? "" : " " + proof->kind));
    if (!IsMinigameScene(proof->scene)) return Say(kMalformed, "malformed scene " + std::to_string(proof->scene) + " is no minigame");
    const engine::InputScriptParse script = engine::ParseInputScript(proof->input);
    if (!script.errors.empty()) return Say(kMalformed, "malformed input " + script.errors.front());

    std::string folder = ValueAfter(args, "--save-dir");
    if (folder.empty()) {
        std::string pattern = (fs::temp_directory_path() / "turtle-pet-verify-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return Say(kMalformed, "malformed no folder to replay in");
        folder = pattern;
        args.insert(args.end(), {"--save-dir", folder});
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path inputFile = fs::path(folder) / "verify-input.txt";
    {
        std::ofstream out(inputFile, std::ios::binary | std::ios::trunc);
        out << proof->input;
        if (!out) return Say(kMalformed, "malformed cannot write the replay's input into " + folder);
    }
    args.insert(args.end(), {"--headless", "--ads", "off", "--scene", std::to_string(proof->scene), "--frames",
                             std::to_string(proof->frames), "--input", inputFile.string()});

    R().claim = *proof;
    RunRecorder::ReplayWith(proof->seed);
    RunRecorder::OnEnd([](const RunProof& ended) {
        R().ended = ended;
        // The figures are in: nothing after the run's end can change them.
        engine::Engine::Current().Quit();
    });
    engine::Application::OnEngineReady([](engine::Engine& e) {
        // A replay is looked at by no one: nothing is drawn.
        if (auto* render = e.GetSubsystem<engine::RenderSystem>()) render->SetDrawOnlyScreenshots(true);
        engine::SaveStore& save = engine::SaveStore::Current();
        for (const auto& [key, value] : R().claim.outfit) save.SetInt(key, value);
    });
    return -1;
}

int VerifyRun::Verdict(int status) const {
    const Replay& r = R();
    if (status != 0 && !r.ended) return Say(kMalformed, "malformed the replay stopped with status " + std::to_string(status));
    if (!r.ended) return Say(kMismatch, "mismatch score=none coins=none (the run did not end in its " + std::to_string(r.claim.frames) + " frames)");
    const std::string figures = "score=" + FormatScore(r.ended->score) + " coins=" + std::to_string(r.ended->coins);
    const bool same = r.ended->score == r.claim.score && r.ended->coins == r.claim.coins && r.ended->board == r.claim.board &&
                      r.ended->frames == r.claim.frames;
    return same ? Say(kOk, "ok " + figures) : Say(kMismatch, "mismatch " + figures);
}

/*
 * Starts the game: registers the command-line options, queues the set-up that waits for the
 * engine, loads the catalogue and hands the scenes to Application::Run. Option handlers write to
 * g_cloudUrl and g_ads, and the engine-ready callbacks read them when they run. A replay takes the
 * same path, except that VerifyRun rewrites the arguments beforehand, the cloud and account are
 * left out, and the exit status comes from its verdict.
 */
#include "GameSaveKeys.h"
#include "OnlineWiring.h"
#include "SceneTable.h"
#include "VerifyRun.h"
#include "WallClockPace.h"
#include "WorldPicker.h"

#include "ads/HouseAds.h"
#include "foundation/SaveKeys.h"
#include "foundation/SaveSign.h"
#include "foundation/Settings.h"
#include "home/HomeContent.h"
#include "minigames/runs/RunRecorder.h"
#include "online/OnlineAccount.h"
#include "pet/CatalogueManager.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/CommandLine.h"
#include "platform/services/CloudServices.h"
#include "platform/storage/KeepHeapTop.h"
#include "platform/storage/SaveHistory.h"
#include "platform/storage/SaveStore.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string g_cloudUrl;  // empty: the embedded services, kept beside the save
engine::HouseAdSettings g_ads;

// A share from 0 to 1; anything else stops the program: a typo must not silently change the ads.
std::function<std::string(const std::string&)> ShareOption(double& into, const char* name) {
    // The handler keeps a reference to `into` and the pointer `name`, so both must outlive the
    // parsing. The callers pass members of the global g_ads and string literals, which do.
    return [&into, name](const std::string& value) -> std::string {
        const auto v = engine::NumberFormat::ParseFloat(value);
        // The range test is written as a negated "inside" so that NaN, for which both comparisons
        // are false, is refused too.
        if (!v || !(*v >= 0.0f && *v <= 1.0f)) return std::string(name) + " wants a share from 0 to 1, not \"" + value + "\"";
        into = *v;
        return {};
    };
}

// The embedded services keep their data in the folder of the current save, so the save store must
// already point at its final path when this runs.
void StartCloudServices(engine::Engine&) {
    const auto saveDir = engine::SaveStore::Current().Path().parent_path();
    engine::SetDefaultCloudServices(engine::MakeCloudServices(g_cloudUrl, saveDir));
}

// --record-run FILE: each minigame run's proof, as it would be sent, written to FILE at its end.
void RecordRunsInto(const std::string& file) {
    // `file` is captured by copy because the callback outlives the option handler that supplied
    // the string.
    RunRecorder::OnEnd([file](const RunProof& proof) {
        // Opening with trunc replaces the file at each run's end, so after several runs it holds
        // the last proof alone.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << proof.ToJson() << "\n";
        // Checked after the write, this one test covers both a file that would not open and a
        // write that failed. The game goes on either way.
        if (!out) engine::LogWarning("Cannot write the run's proof to " + file);
    });
}

}  // namespace

int main(int argc, char** argv) {
    engine::KeepHeapTop();
    std::vector<std::string> args(argv, argv + argc);
    std::string proofFile;
    // Take removes the option and its file from `args` before anything else looks at them, so the
    // later steps see an ordinary launch.
    const bool verifying = VerifyRun::Take(args, proofFile);
    VerifyRun verify;
    // Runs before Prepare adds its own arguments, so it looks at what the user typed. The bound i
    // + 1 < size leaves out a "--seed" with no value after it.
    for (std::size_t i = 1; i + 1 < args.size(); ++i)
        if (args[i] == "--seed") {
            // A bad number is the command line's to refuse; a good one is the launch's seed.
            std::uint64_t seed = 0;
            const std::string& v = args[i + 1];
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            // Both tests are needed: from_chars reads "12x" as 12 without an error but stops
            // before the x, so `end` falls short of the text's end and the seed is not used.
            if (ec == std::errc() && end == v.data() + v.size()) RunRecorder::SeedFirstRunWith(seed);
        }
    // Prepare gives -1 for a replay that should go ahead. Any status from 0 up is a refusal whose
    // line is already printed, so the program ends before an engine is started.
    if (verifying)
        if (const int refused = verify.Prepare(proofFile, args); refused >= 0) return refused;
    // The handler does nothing because Take has already dealt with the option; the entry gives the
    // command line its name and description.
    engine::CommandLine::AddOption({"--verify-run", "FILE",
                                    "replay the run proof FILE and say in one line if it ends as claimed (exit 0, 3, 4, 5)",
                                    [](const std::string&) -> std::string { return {}; }, "testing"});
    engine::CommandLine::AddOption({"--record-run", "FILE", "write each minigame run's proof to FILE as the run ends",
                                    [](const std::string& file) -> std::string {
                                        RecordRunsInto(file);
                                        return {};
                                    },
                                    "testing"});
    engine::CommandLine::AddOption({"--cloud", "URL", "use this turtle-cloud server instead of the embedded services",
                                    [](const std::string& url) -> std::string {
                                        // rfind with position 0 can match at the very start only,
                                        // which makes it a prefix test.
                                        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
                                            return "--cloud wants an http:// or https:// address, not \"" + url + "\"";
                                        g_cloudUrl = url;
                                        return {};
                                    },
                                    "cloud"});
    engine::CommandLine::AddOption({"--ads", "on|off", "off: every ad load fails, as it does with no network",
                                    [](const std::string& v) -> std::string {
                                        if (v != "on" && v != "off") return "--ads wants on or off, not \"" + v + "\"";
                                        g_ads.off = v == "off";
                                        return {};
                                    }});
    engine::CommandLine::AddOption({"--ad-fill-rate", "R", "the share (0 to 1) of ad loads that get an ad (default 1)",
                                    ShareOption(g_ads.fillRate, "--ad-fill-rate"), "testing"});
    engine::CommandLine::AddOption({"--ad-show-failure", "R", "the share (0 to 1) of ad shows that fail (default 0)",
                                    ShareOption(g_ads.showFailureRate, "--ad-show-failure"), "testing"});
    engine::CommandLine::AddOption({"--ad-latency", "S", "seconds an ad takes to load (default 0.5)",
                                    [](const std::string& v) -> std::string {
                                        const auto s = engine::NumberFormat::ParseFloat(v);
                                        // An infinite latency would pass the sign test alone, so
                                        // isfinite is asked as well; it also turns away NaN.
                                        if (!s || !std::isfinite(*s) || *s < 0.0f) return "--ad-latency wants seconds, not \"" + v + "\"";
                                        g_ads.latencySeconds = *s;
                                        return {};
                                    },
                                    "testing"});
    // g_ads is copied into the service when the engine is ready, not here, where the options still
    // have their defaults.
    engine::Application::OnEngineReady([](engine::Engine&) {
        ads::InstallHouseAds(std::make_shared<engine::HouseAdService>(g_ads));
    });
    InstallWallClockPaceOption();
    // The function itself is handed over, not its present answer, so the frame length can follow
    // recordings that start and stop later.
    engine::Application::FixFrameLengthWhile(RunRecorder::Recording);
    engine::Application::KeepSettingsWith({foundation::Settings::AtLaunch, foundation::Settings::KeepMute});
    engine::Application::OnEngineReady([](engine::Engine& e) { foundation::SaveSign::Install(e); });
    engine::Application::OnEngineReady(InstallWorldPicker);
    engine::Application::OnEngineReady(StartWallClockPace);
    // A replay is played by no one: no cloud, no account.
    if (!verifying) {
        engine::Application::OnEngineReady(StartCloudServices);
        engine::Application::OnEngineReady([](engine::Engine&) { online::InstallAccount(); });
    }
    // A broken catalogue is refused before any scene, with the record it names.
    if (!pet::CatalogueManager::LoadShared(engine::Resources::Root())) return 1;
    InstallHomeContent();
    InstallOnlineHome();
    engine::SaveStore::SetRescueKeys(foundation::SaveKeys::Every(GameKeyNames()));
    engine::SaveHistory::SetSummaryKeys(foundation::SaveKeys::kLvl, foundation::SaveKeys::kMoney);
    // These pointers lead into the strings of `args`, so `args` must not grow or change from here
    // until Run returns. data() also gives the closing zero that a C-style argument needs.
    std::vector<char*> argvKept;
    for (std::string& a : args) argvKept.push_back(a.data());
    int status = engine::Application::Run(static_cast<int>(argvKept.size()), argvKept.data(), GameScenes());
    // The replay's own status goes in, and what the proof claims decides what comes out.
    if (verifying) status = verify.Verdict(status);
    // Both services are let go here, while main is still running, instead of being left to the
    // destruction of globals after it.
    engine::SetDefaultCloudServices(nullptr);
    ads::InstallHouseAds(nullptr);
    return status;
}

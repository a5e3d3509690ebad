/*
 * Runs the home scene for a simulated minute with frame skipping off, then on, and compares the
 * frames drawn and the resulting saves. Each run has its own in-memory store and engine, and
 * resets static state before and after.
 */
#include "foundation/SaveKeys.h"
#include "home/HomeScene.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/render/RenderSystem.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"
#include "support/CountingRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;

namespace {

struct RestRun {
    std::string save;
    long drawn = 0;
};

// A minute of the home scene at rest, at 60 frames a second, as a window would run it.
RestRun AMinuteAtRest(bool skipUnchanged) {
    StaticState::ResetAll();
    std::unique_ptr<SaveStore> store = SaveStore::InMemory();
    SaveStore::SetCurrent(store.get());
    // At rest: the first visit's guide, whose hand moves until it is tapped away, was seen.
    store->SetInt(foundation::SaveKeys::kGuideShown, 1);
    // Both runs start from the same moment, so the time written to the save can match between
    // them.
    Clock::Set(*DateTime::ParseIso("2024-01-01T10:00:00"));
    Resources::SetRoot(TP_ASSETS_DIR);
    testsupport::CountingRenderer renderer;
    RestRun run;
    {
        Engine engine;
        RuntimeSystems systems = InstallRuntime(engine, &renderer);
        systems.render->SetSkipUnchanged(skipUnchanged);
        engine.RegisterScene(0, "Home", BuildHomeScene);
        engine.LoadScene(0);
        // 3600 frames of 1/60 s make 60 seconds; without skipping, each must be drawn.
        engine.RunFrames(60 * 60, 1.0 / 60);
        run.drawn = systems.render->FramesDrawn();
        engine.Quit();
    }
    // Dumped after the engine's scope ends, so writes made while quitting or tearing down are
    // compared too.
    run.save = store->Dump();
    SaveStore::SetCurrent(nullptr);
    StaticState::ResetAll();
    return run;
}

TEST(HomeAtRestTest, SkippingUnchangedFramesLeavesTheNeedsTimersAndSaveAsTheyWere) {
    const RestRun every = AMinuteAtRest(false);
    const RestRun skipping = AMinuteAtRest(true);
    EXPECT_EQ(every.drawn, 3600);
    EXPECT_LT(skipping.drawn, 60) << "the pet at rest changes its picture far less than every frame";
    // Without this, two runs that saved nothing would pass the comparison below.
    EXPECT_NE(every.save.find("sysString"), std::string::npos) << "the moment of saving is in the save:\n" << every.save;
    EXPECT_EQ(skipping.save, every.save);
}

}  // namespace

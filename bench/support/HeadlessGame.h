#pragma once

// A game world for benchmarks: an engine with the runtime on a renderer that draws nothing, a save
// in memory, the clock set, the shipped assets and catalogue. Quiet: scenes log on every load.
#include "pet/CatalogueManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"

#include <chrono>
#include <memory>

namespace benchsupport {

constexpr double kFrame = 1.0 / 60.0;

struct HeadlessGame {
    std::unique_ptr<engine::SaveStore> store = engine::SaveStore::InMemory();
    engine::NullRenderer renderer;
    std::unique_ptr<engine::Engine> engine;

    HeadlessGame() {
        engine::StaticState::ResetAll();
        engine::Logger::SetEcho(false);
        engine::SaveStore::SetCurrent(store.get());
        engine::Clock::Set(*engine::DateTime::ParseIso("2024-01-01T10:00:00"));
        engine::Resources::SetRoot(TP_ASSETS_DIR);
        if (!pet::CatalogueManager::Shared()) pet::CatalogueManager::LoadShared(TP_ASSETS_DIR);
    }
    ~HeadlessGame() {
        engine.reset();
        engine::SaveStore::SetCurrent(nullptr);
        engine::Logger::SetEcho(true);
        engine::StaticState::ResetAll();
    }
    // The engine comes after any set-up of the save the scenes read at their start.
    void StartEngine() {
        engine = std::make_unique<engine::Engine>();
        engine::InstallRuntime(*engine, &renderer);
    }

    // A scene load to the end of the first frame that shows it.
    double LoadSeconds(int index) {
        const auto start = std::chrono::steady_clock::now();
        engine->LoadScene(index);
        engine->Frame(kFrame);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double FramesSeconds(int frames) {
        const auto start = std::chrono::steady_clock::now();
        engine->RunFrames(frames, kFrame);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

}  // namespace benchsupport

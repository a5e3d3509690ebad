#pragma once

#include "ads/HouseAds.h"
#include "platform/core/Engine.h"
#include "platform/services/HouseAdService.h"
#include "platform/ui/UiSystem.h"

#include <memory>

// The game's house ads for one test: installed as the program installs them, taken away after.
// Declare it before the engine, so the engine (and any card on screen) goes first.
struct HouseAdsScope {
    static engine::HouseAdSettings Quick() {
        engine::HouseAdSettings s;
        s.latencySeconds = 0.0;
        return s;
    }

    explicit HouseAdsScope(engine::HouseAdSettings settings = Quick())
        : service(std::make_shared<engine::HouseAdService>(settings)) {
        ads::InstallHouseAds(service);
    }
    ~HouseAdsScope() { ads::InstallHouseAds(nullptr); }
    HouseAdsScope(const HouseAdsScope&) = delete;
    HouseAdsScope& operator=(const HouseAdsScope&) = delete;

    bool Showing() const { return service->Current().has_value(); }

    // Plays frames until the card's countdown has run out, as a player sitting through it.
    void WaitOutCountdown(engine::Engine& engine, double step = 0.02) const {
        for (int i = 0; i < 100000 && Showing() && service->Current()->secondsLeft > 0.0; ++i) engine.Frame(step);
    }
    // Presses the card's close control and lets the events arrive.
    void Close(engine::Engine& engine, double step = 0.02) const {
        engine::UiSystem::ClickByName(engine, "AdClose");
        engine.Frame(step);
        engine.Frame(step);
    }
    void Watch(engine::Engine& engine, double step = 0.02) const {
        WaitOutCountdown(engine, step);
        engine.Frame(step);  // the reward is handed over at the start of the next frame
        Close(engine, step);
    }

    std::shared_ptr<engine::HouseAdService> service;
};

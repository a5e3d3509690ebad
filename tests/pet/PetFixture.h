/*
 * Lets a test write a save, launch a small home scene on it and read back the pet's numbers, texts
 * and bars. The order is WriteSave, RegisterHome, StartHome, then the checks; a save written after
 * StartHome is too late for the launch to see. The current store and the clock are shared by the
 * whole process, so the fixture resets static state before and after each test.
 */
#pragma once

#include "foundation/SaveKeys.h"
#include "pet/Stats.h"
#include "pet/Timer.h"
#include "pet/UIController.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A home scene reduced to the pet's core: the launch's Timer, the scene's Stats and its display,
// over an in-memory save and a clock set to 2024-01-01 10:50:00 local time.
struct PetFixture : ::testing::Test {
    PetFixture() {
        // Comes first, so that the reset cannot undo the store and clock set on the next lines.
        engine::StaticState::ResetAll();
        engine::SaveStore::SetCurrent(store.get());
        engine::Clock::Set(Local("2024-01-01T10:50:00"));
    }
    // The body runs before the members are destroyed, so the reset happens while the engine and
    // the store still exist.
    ~PetFixture() override { engine::StaticState::ResetAll(); }

    // The text must be a valid ISO time, as the parsed result is dereferenced unchecked.
    static engine::DateTime Local(const char* iso) { return *engine::DateTime::ParseIso(iso); }

    // `statsFirst` decides which of the two starts runs first; the outcome must not depend on it.
    void RegisterHome(bool statsFirst = false) {
        engine.RegisterScene(0, "home", [statsFirst](engine::Engine& e) {
            pet::Stats* stats = nullptr;
            if (statsFirst) stats = e.CreateObject("Stats").AddComponent<pet::Stats>();
            e.CreateObject("Timer").AddComponent<pet::Timer>();
            if (!statsFirst) stats = e.CreateObject("Stats").AddComponent<pet::Stats>();
            auto* hud = e.CreateObject("UI").AddComponent<pet::UIController>();
            auto text = [&e](const char* name) { return e.CreateObject(name).AddComponent<engine::Text>(); };
            auto image = [&e](const char* name) { return e.CreateObject(name).AddComponent<engine::Image>(); };
            // The display fields are wired by hand to objects whose names are the ones TextOf and
            // FillOf take.
            stats->moneyText = text("MoneyText");
            stats->panelLvl = text("PanelLvl");
            stats->coinsForAdd = text("CoinsForAdd");
            stats->fillLvlImage = image("FillLvl");
            hud->turtleLvl = text("TurtleLvl");
            hud->bonusMoney = text("BonusMoney");
            hud->hungerImage = image("HungerBar");
            hud->healthImage = image("HealthBar");
            hud->happyImage = image("HappyBar");
            hud->energyImage = image("EnergyBar");
        });
        // A second scene with a single object, for tests that leave home.
        engine.RegisterScene(2, "minigame", [](engine::Engine& e) { e.CreateObject("ground"); });
    }
    // The loading frame takes no time, so the launch sees the clock exactly as set.
    void StartHome() {
        engine.LoadScene(0);
        engine.Frame(0.0);
    }

    // The default stamp is 50 minutes before the fixture's clock. HomeProgramTest shows that such
    // an absence costs each need ten points, so an awake pet saved at 60 comes back at about 50.
    struct Saved {
        float hunger = 60, health = 60, happy = 60, energy = 60;
        int lvl = 3;
        float experience = 0;
        float money = 500;
        int sleeping = 0;
        const char* stampLocal = "2024-01-01T10:00:00";
    };
    void WriteSave(const Saved& s) {
        namespace keys = foundation::SaveKeys;
        store->SetFloat(keys::kHunger, s.hunger);
        store->SetFloat(keys::kHealth, s.health);
        store->SetFloat(keys::kHappy, s.happy);
        store->SetFloat(keys::kEnergy, s.energy);
        store->SetInt(keys::kLvl, s.lvl);
        store->SetFloat(keys::kExperience, s.experience);
        store->SetFloat(keys::kMoney, s.money);
        store->SetInt(keys::kSleeping, s.sleeping);
        // A null stamp leaves the key unwritten, which gives a save with no last-seen time.
        if (s.stampLocal) store->SetString(keys::kSysString, keys::EncodeSysString(Local(s.stampLocal)));
    }

    // Valid only once the home scene has started, since the instance is dereferenced unchecked.
    pet::Stats& stats() { return *pet::Stats::Instance(); }
    std::string TextOf(const char* name) { return engine.Find(name)->GetComponent<engine::Text>()->text; }
    float FillOf(const char* name) { return engine.Find(name)->GetComponent<engine::Image>()->FillAmount(); }

    // Declared before the engine and therefore destroyed after it, so components going down with
    // the engine still have a store.
    std::unique_ptr<engine::SaveStore> store = engine::SaveStore::InMemory();
    engine::Engine engine;
};

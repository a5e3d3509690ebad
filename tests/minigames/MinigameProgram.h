#pragma once

#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

#include <filesystem>
#include <fstream>
#include <string>

// A minigame played through the program's command line over a save folder of the test's own,
// which a home scene has filled before the player opened the games list.
struct MinigameProgram {
    std::filesystem::path dir;

    explicit MinigameProgram(const std::string& prefix) : dir(testsupport::TestScratchDir(prefix)) { FreshSave(); }
    ~MinigameProgram() { std::filesystem::remove_all(dir); }
    MinigameProgram(const MinigameProgram&) = delete;
    MinigameProgram& operator=(const MinigameProgram&) = delete;

    // The pet as the home scene left it, and nothing else: a test that plays several runs starts
    // each one from here.
    void FreshSave() const {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "save");
        auto store = engine::SaveStore::Open(dir / "save" / "save.db");
        store->SetFloat("money", 100.0f);
        store->SetFloat("happy", 50.0f);
        store->SetFloat("energy", 80.0f);
    }

    // `input` as the input file, for `seconds`, from build index `scene`, with the save dumped;
    // `extra` are further options of the program's own.
    testsupport::ProgramRun RunGame(const std::string& program, const std::string& input, double seconds, int scene,
                                    int seed = 2, const std::string& save = "save", const std::string& extra = "") const {
        const std::filesystem::path file = dir / "input.txt";
        std::ofstream(file) << input;
        return testsupport::RunProgram(program,
                                       "--headless --save-dir '" + (dir / save).string() + "' --scene " +
                                           std::to_string(scene) + " --seed " + std::to_string(seed) + " --input '" +
                                           file.string() + "' --seconds " + std::to_string(seconds) + " --dump-save " +
                                           extra,
                                       "SDL_AUDIODRIVER=dummy");
    }
};

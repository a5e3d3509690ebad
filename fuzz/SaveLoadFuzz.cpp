// The save loader on any bytes: whatever the file holds, opening it never crashes, every value it
// keeps reads back as kept, a write lands, and a file it rescued reopens as a sound save.
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using engine::SaveStore;

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

const fs::path& Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("tp-fuzz-save-" + std::to_string(::getpid()));
        fs::create_directories(d);
        engine::Logger::SetEcho(false);
        // A few of the game's own keys, so that damaged inputs take the rescue's look-ups too.
        SaveStore::SetRescueKeys({"hunger", "lvl", "money", "ownedIDs", "fruit0", "fruit7", "room2floor", "sysString"});
        return d;
    }();
    return dir;
}

// Every kept value reads back as itself through its own type, and as a number through the others
// without tripping over it.
void ReadEverything(const SaveStore& store) {
    for (const SaveStore::Entry& e : store.All()) {
        Check(store.HasKey(e.key));
        Check(static_cast<SaveStore::Type>(e.value.index()) == e.type);
        if (const float* f = std::get_if<float>(&e.value)) {
            Check(std::isfinite(*f));
            Check(store.GetFloat(e.key) == *f);
        } else if (const int* i = std::get_if<int>(&e.value)) {
            Check(store.GetInt(e.key) == *i);
        } else {
            Check(store.GetString(e.key) == std::get<std::string>(e.value));
        }
        (void)store.GetFloat(e.key, -1.0f);
        (void)store.GetInt(e.key, -1);
        (void)store.GetString(e.key, "none");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = Folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    const fs::path file = dir / "save.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<SaveStore::Entry> kept;
    bool persistent = false;
    {
        auto store = SaveStore::Open(file);
        ReadEverything(*store);
        store->SetInt("fuzzWrite", 7);
        Check(store->GetInt("fuzzWrite") == 7);
        kept = store->All();
        persistent = store->Persistent();
    }
    if (persistent) {
        // What the first open kept, and the write after it, are on the disk as a save of ours.
        auto again = SaveStore::Open(file);
        Check(again->Persistent());
        const std::vector<SaveStore::Entry> reread = again->All();
        Check(reread.size() == kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) Check(reread[i].key == kept[i].key && reread[i].value == kept[i].value);
        ReadEverything(*again);
    }
    return 0;
}

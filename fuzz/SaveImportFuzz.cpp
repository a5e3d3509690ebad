// The import of a pet's file on any bytes: reading it never crashes, and a file it takes holds
// exactly the rows its check sum names, each of a type the save keeps, which write out again as
// a file that reads back the same.
#include "platform/core/Log.h"
#include "platform/storage/SaveArchive.h"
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

namespace fs = std::filesystem;
using engine::SaveArchive;

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

const fs::path& Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("tp-fuzz-import-" + std::to_string(::getpid()));
        fs::create_directories(d);
        engine::Logger::SetEcho(false);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = Folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    const fs::path file = dir / "pet.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const SaveArchive::Reading reading = SaveArchive::Read(file);
    Check(!SaveArchive::Explain(file, reading).empty());
    if (reading.refusal != SaveArchive::Refusal::None) return 0;
    for (const auto& [key, value] : reading.values)
        if (const float* f = std::get_if<float>(&value)) Check(std::isfinite(*f));

    // Taken into a save and written out again, the pet reads back the same.
    auto store = engine::SaveStore::InMemory();
    engine::SaveStore::Transaction all(*store);
    for (const auto& [key, value] : reading.values) {
        if (const float* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
        else if (const int* i = std::get_if<int>(&value)) store->SetInt(key, *i);
        else store->SetString(key, std::get<std::string>(value));
    }
    Check(all.Commit());
    std::string problem;
    Check(SaveArchive::Write(*store, dir / "again.db", problem));
    const SaveArchive::Reading again = SaveArchive::Read(dir / "again.db");
    Check(again.refusal == SaveArchive::Refusal::None && again.values == reading.values);
    return 0;
}

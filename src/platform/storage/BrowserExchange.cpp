#include "platform/storage/BrowserExchange.h"

#include "platform/core/MainThreadQueue.h"

#include <emscripten.h>

#include <utility>

namespace engine {
namespace {

// Outside the save folder, so that nothing of an exchange is copied into the page's storage.
constexpr const char* kExportPath = "/tmp/turtle-pet-export.db";
constexpr const char* kImportPath = "/tmp/turtle-pet-import.db";

std::function<void(std::optional<std::filesystem::path>)>& Waiting() {
    static std::function<void(std::optional<std::filesystem::path>)> waiting;
    return waiting;
}

}  // namespace
}  // namespace engine

// Called by the page once the player chose a file (1, copied to the import path) or none (0).
// The answer waits for the next frame, so that the import runs where every other game code does.
extern "C" EMSCRIPTEN_KEEPALIVE void turtle_pet_import_picked(int chosen) {
    auto picked = std::exchange(engine::Waiting(), nullptr);
    if (!picked) return;
    std::optional<std::filesystem::path> file;
    if (chosen) file = engine::kImportPath;
    engine::MainThreadQueue::Post([picked = std::move(picked), file] { picked(file); });
}

// clang-format off
EM_JS(void, turtle_pet_download, (const char* path, const char* name), {
    var bytes = FS.readFile(UTF8ToString(path));
    var url = URL.createObjectURL(new Blob([bytes], {type: 'application/vnd.sqlite3'}));
    var a = document.createElement('a');
    a.href = url;
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
});

EM_JS(void, turtle_pet_choose_file, (const char* path), {
    var target = UTF8ToString(path);
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.db,application/vnd.sqlite3,application/octet-stream';
    input.style.display = 'none';
    var answered = false;
    var answer = function (chosen) {
        if (answered) return;
        answered = true;
        input.remove();
        _turtle_pet_import_picked(chosen);
    };
    input.addEventListener('cancel', function () { answer(0); });
    input.addEventListener('change', function () {
        var file = input.files && input.files[0];
        if (!file) { answer(0); return; }
        file.arrayBuffer().then(function (buffer) {
            FS.writeFile(target, new Uint8Array(buffer));
            answer(1);
        }, function () { answer(0); });
    });
    document.body.appendChild(input);
    input.click();
});
// clang-format on

namespace engine {

std::filesystem::path BrowserExchange::ExportFile() { return kExportPath; }

std::string BrowserExchange::Deliver(const std::filesystem::path& written) {
    turtle_pet_download(written.c_str(), kFileName);
    return kFileName;
}

void BrowserExchange::PickImport(std::function<void(std::optional<std::filesystem::path>)> picked) {
    // A second press while the chooser is open replaces the first: one answer, to the newest.
    Waiting() = std::move(picked);
    turtle_pet_choose_file(kImportPath);
}

std::string BrowserExchange::ImportPlace() { return kFileName; }

}  // namespace engine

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

// Called by the page once the player chose a file (its path in the page's memory) or none (empty).
// The answer waits for the next frame, so that the import runs where every other game code does.
extern "C" EMSCRIPTEN_KEEPALIVE void turtle_pet_import_picked(const char* path) {
    auto picked = std::exchange(engine::Waiting(), nullptr);
    if (!picked) return;
    std::optional<std::filesystem::path> file;
    if (path && *path) file = std::filesystem::path(path);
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

// The chosen file keeps its own name, relative to the page's working folder (the root of its
// memory, apart from the save's storage), since the panel shows the path of a refused file: the
// player knows "backup.db", not the page's memory. A name that is not a plain one, or that
// something already holds there, goes to the fixed path, as does any file if the folder moved.
EM_JS(void, turtle_pet_choose_file, (const char* fallback), {
    var fixed = UTF8ToString(fallback);
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.db,application/vnd.sqlite3,application/octet-stream';
    input.style.display = 'none';
    var answered = false;
    var answer = function (path) {
        if (answered) return;
        answered = true;
        input.remove();
        ccall('turtle_pet_import_picked', null, ['string'], [path]);
    };
    var place = function (name) {
        var last = Module.tpImported;
        if (last) {
            try { FS.unlink(last); } catch (e) {}
            Module.tpImported = null;
        }
        var plain = new RegExp("^[A-Za-z0-9][A-Za-z0-9 ._()-]{0,99}$").test(name) && name.indexOf("..") < 0;
        if (!plain || FS.cwd() !== '/' || FS.analyzePath(name).exists) return fixed;
        Module.tpImported = name;
        return name;
    };
    input.addEventListener('cancel', function () { answer(""); });
    input.addEventListener('change', function () {
        var file = input.files && input.files[0];
        if (!file) { answer(""); return; }
        file.arrayBuffer().then(function (buffer) {
            var bytes = new Uint8Array(buffer);
            var path = place(file.name);
            try {
                FS.writeFile(path, bytes);
            } catch (e) {
                path = fixed;
                FS.writeFile(path, bytes);
            }
            answer(path);
        }).catch(function () { answer(""); });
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

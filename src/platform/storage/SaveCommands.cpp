/*
 * Turns each command into calls on the save's history or archive, and their outcome into text and
 * an exit status. Restore and Import share one path: the incoming rows are read whole into memory,
 * then SaveHistory::Replace keeps a copy of the present save and swaps the rows. The store is not
 * touched before the reading has succeeded, so the early returns leave it as it was. List and
 * Export take the store as const.
 */
#include "platform/storage/SaveCommands.h"

#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/storage/SaveArchive.h"
#include "platform/storage/SaveHistory.h"

#include <string>

namespace engine {
namespace {

// A missing key gives "-", so the line keeps its columns. Text is what remains after float and
// int; std::get would throw on a further alternative of Value.
std::string Shown(const std::map<std::string, SaveStore::Value>& values, const std::string& key) {
    auto it = values.find(key);
    if (it == values.end()) return "-";
    if (const float* f = std::get_if<float>(&it->second)) return NumberFormat::Float(*f);
    if (const int* i = std::get_if<int>(&it->second)) return std::to_string(*i);
    return std::get<std::string>(it->second);
}

SaveHistory HistoryOf(const SaveStore& store) { return SaveHistory(store.Path().parent_path()); }

}  // namespace

int SaveCommands::List(const SaveStore& store, std::ostream& out, std::ostream& err) {
    const SaveHistory history = HistoryOf(store);
    const auto snapshots = history.List();
    // An empty history is no failure: the status is 0, and the notice goes to `err` so that `out`
    // carries nothing but list lines.
    if (snapshots.empty()) {
        err << "turtle-pet: no earlier copies of the save in " << history.Folder().string() << "\n";
        return 0;
    }
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        const auto& s = snapshots[i];
        std::string problem;
        // A copy that cannot be read still gets its line, so the numbers stay the ones Restore
        // counts by.
        const auto values = SaveStore::ReadFile(s.file, problem);
        std::string time = s.time.ToIsoString();
        // Index 10 is the "T" between date and time: "2024-01-01T10:00:00" is shown as "2024-01-01
        // 10:00:00".
        time[10] = ' ';
        out << i + 1 << '\t' << time << '\t' << s.kind << '\t';
        if (values)
            out << "level " << Shown(*values, SaveHistory::LevelKey()) << "\tcoins " << Shown(*values, SaveHistory::CoinsKey());
        else
            out << "unreadable (" << problem << ")";
        out << '\n';
    }
    return 0;
}

int SaveCommands::Restore(SaveStore& store, long number, std::ostream& out, std::ostream& err) {
    const auto snapshots = HistoryOf(store).List();
    // Numbers start at 1: with three copies 1 to 3 pass, and 3 picks index 2. Zero and below are
    // turned away before the subtraction.
    if (number < 1 || static_cast<std::size_t>(number) > snapshots.size()) {
        err << "turtle-pet: there is no copy " << number << " of the save; the history holds " << snapshots.size()
            << " (see --list-saves); nothing was changed\n";
        return 1;
    }
    const auto& chosen = snapshots[static_cast<std::size_t>(number) - 1];
    std::string problem;
    // The rows must be in memory before Replace runs: it adds a copy and trims the history, which
    // may delete this very file when it is the oldest of its group.
    auto values = SaveStore::ReadFile(chosen.file, problem);
    if (!values) {
        err << "turtle-pet: the copy " << chosen.file.string() << " cannot be read (" << problem << "); nothing was changed\n";
        return 1;
    }
    if (!SaveHistory::Replace(store, std::move(*values), SaveHistory::kRestore, problem)) {
        err << "turtle-pet: cannot restore the save (" << problem << "); nothing was changed\n";
        return 1;
    }
    Log("Save history: restored " + chosen.file.string());
    out << "Restored the save of " << chosen.time.ToIsoString() << " (" << chosen.kind
        << "); the save it replaced is kept in the history\n";
    return 0;
}

int SaveCommands::Export(const SaveStore& store, const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::string problem;
    // A failed write leaves an earlier export at this path in place, since Write puts the new file
    // there last.
    if (!SaveArchive::Write(store, file, problem)) {
        err << "turtle-pet: cannot write " << file.string() << " (" << problem << ")\n";
        return 1;
    }
    Log("Exported the save to " + file.string());
    out << "Exported the save to " << file.string() << "\n";
    return 0;
}

int SaveCommands::Import(SaveStore& store, const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    SaveArchive::Reading reading = SaveArchive::Read(file);
    if (reading.refusal != SaveArchive::Refusal::None) {
        const std::string why = SaveArchive::Explain(file, reading);
        Log("Import refused: " + why);
        err << "turtle-pet: " << why << "\n";
        return 1;
    }
    std::string problem;
    // kImport names the copy of the save being replaced, not the imported rows.
    if (!SaveHistory::Replace(store, std::move(reading.values), SaveHistory::kImport, problem)) {
        err << "turtle-pet: cannot import " << file.string() << " (" << problem << "); nothing was changed\n";
        return 1;
    }
    Log("Imported the save from " + file.string());
    out << "Imported the save from " << file.string() << "; the save it replaced is kept in the history\n";
    return 0;
}

}  // namespace engine

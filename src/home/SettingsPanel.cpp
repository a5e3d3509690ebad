/*
 * Changes the player's settings, signs them out, and exports or imports the save. The toggle and
 * choice handlers pass the change on to the settings code and then call Refresh, which reads the
 * state back from its owners, so the panel keeps no copy that could drift. An export writes an
 * archive and reports where it went. An import picks a file, reads it and, if it is accepted,
 * queues the replacement before asking for the scene load that lets it run.
 */
#include "home/SettingsPanel.h"

#include "foundation/Settings.h"
#include "pet/Account.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Strings.h"
#include "platform/storage/SaveArchive.h"
#include "platform/storage/SaveExchange.h"
#include "platform/storage/SaveHistory.h"
#include "platform/storage/SaveStore.h"

namespace home {

// Derived from the audio system's paused state, so a mute made elsewhere shows here at the next
// Refresh. Paused means the sound is off, hence the "off" text comes first.
std::string SettingsPanel::SoundKey() { return engine::AudioSystem::Paused() ? "settings.sound.off" : "settings.sound.on"; }

std::string SettingsPanel::MusicKey() { return foundation::Settings::MusicOn() ? "settings.music.on" : "settings.music.off"; }

const char* SettingsPanel::MuteSprite() { return engine::AudioSystem::Paused() ? "UI/soundOff" : "UI/soundOn"; }

void SettingsPanel::Open() {
    Refresh();  // the mute button may have changed the sound since the panel was last shown
    if (engine::SceneObject* p = panel.Get()) p->SetActive(true);
}

void SettingsPanel::Close() {
    if (engine::SceneObject* p = panel.Get()) p->SetActive(false);
}

void SettingsPanel::ToggleSound() {
    // Settings is looked up on this panel's own object. Without that component a press changes
    // nothing and only redraws.
    if (auto* settings = Object().GetComponent<foundation::Settings>()) settings->ToggleMute();
    Refresh();
}

void SettingsPanel::ToggleMusic() {
    // SetMusic takes the wanted state, not a flip, so the current one is read and negated here.
    if (auto* settings = Object().GetComponent<foundation::Settings>()) settings->SetMusic(!foundation::Settings::MusicOn());
    Refresh();
}

void SettingsPanel::ChooseLanguage(const std::string& setting) {
    foundation::Settings::SetLanguage(setting);
    Refresh();
}

void SettingsPanel::ChooseTextSize(const std::string& size) {
    foundation::Settings::SetTextSize(size);
    Refresh();
}

void SettingsPanel::AskSignOut() {
    if (!pet::Account::IsSignedIn()) return;
    if (engine::SceneObject* c = signOutConfirm.Get()) c->SetActive(true);
}

void SettingsPanel::SignOut() {
    // The confirm panel goes away whatever follows. The sign-in is tested again because it may
    // have ended while the question stood open, and Current() is used only after that test.
    CancelSignOut();
    if (pet::Account::IsSignedIn()) pet::Account::Current()->SignOut();
    Refresh();
}

void SettingsPanel::CancelSignOut() {
    if (engine::SceneObject* c = signOutConfirm.Get()) c->SetActive(false);
}

void SettingsPanel::OpenSaveFile() {
    // The text is set before the panel shows, so the result of an earlier export or import is not
    // what greets the player.
    Say("settings.saveFile.about", {engine::SaveExchange::Current().ImportPlace()});
    if (engine::SceneObject* p = saveFilePanel.Get()) p->SetActive(true);
}

void SettingsPanel::CloseSaveFile() {
    if (engine::SceneObject* p = saveFilePanel.Get()) p->SetActive(false);
}

void SettingsPanel::ExportSave() {
    engine::SaveExchange& exchange = engine::SaveExchange::Current();
    const std::filesystem::path file = exchange.ExportFile();
    std::string problem;
    if (!engine::SaveArchive::Write(engine::SaveStore::Current(), file, problem)) {
        engine::LogWarning("Cannot export the save to " + file.string() + " (" + problem + ")");
        Say("settings.export.failed", {problem});
        return;
    }
    engine::Log("Exported the save to " + file.string());
    // Delivered only after the archive is written without a problem. What Deliver returns is put
    // into the message.
    Say("settings.export.done", {exchange.Deliver(file)});
}

void SettingsPanel::ImportSave() {
    // The picker may answer after this panel is gone, so the callback holds a Ref and gives up
    // when it no longer resolves.
    engine::Ref<SettingsPanel> self = this;
    engine::SaveExchange::Current().PickImport([self](std::optional<std::filesystem::path> file) {
        SettingsPanel* settings = self.Get();
        if (!settings) return;
        if (!file) {
            settings->Say("settings.import.none", {engine::SaveExchange::Current().ImportPlace()});
            return;
        }
        // The file is read and judged before the save is touched, so a refusal needs nothing
        // undone.
        engine::SaveArchive::Reading reading = engine::SaveArchive::Read(*file);
        using Refusal = engine::SaveArchive::Refusal;
        if (reading.refusal != Refusal::None) {
            engine::LogWarning("Import refused: " + engine::SaveArchive::Explain(*file, reading));
            // Newer, foreign and missing files have their own texts; whatever other refusal comes
            // falls through to "damaged".
            const char* key = reading.refusal == Refusal::Newer     ? "settings.import.newer"
                              : reading.refusal == Refusal::Foreign ? "settings.import.foreign"
                              : reading.refusal == Refusal::Missing ? "settings.import.none"
                                                                    : "settings.import.damaged";
            settings->Say(key, {file->string()});
            return;
        }
        engine::Engine& engine = settings->GetEngine();
        // The closure owns the values and the path because it runs after this callback has
        // returned. It is mutable so that the values can be moved on into Replace instead of
        // copied.
        engine.BetweenScenes([values = std::move(reading.values), from = *file]() mutable {
            std::string problem;
            if (engine::SaveHistory::Replace(engine::SaveStore::Current(), std::move(values), engine::SaveHistory::kImport, problem))
                engine::LogInfo("Imported the save from " + from.string());
            else
                engine::LogError("Cannot import " + from.string() + " (" + problem + "); the save stays as it was");
        });
        // Asked for after the replacement is queued, so the reloaded scene starts from the
        // imported values. The load happens even if Replace fails, and then shows the old save.
        engine.LoadScene(0);
    });
}

void SettingsPanel::Say(const std::string& key, std::initializer_list<std::string> args) {
    if (engine::Text* message = saveFileMessage.Get()) message->SetKey(key, args);
}

void SettingsPanel::Refresh() {
    if (engine::Text* label = soundLabel.Get()) label->SetKey(SoundKey());
    if (engine::Text* label = musicLabel.Get()) label->SetKey(MusicKey());
    if (engine::Image* icon = muteIcon.Get()) icon->sprite = engine::Resources::LoadSpriteOrPlaceholder(MuteSprite());
    // The language's name is itself a text of the language shown, so it is looked up anew.
    if (engine::Text* label = systemLabel.Get())
        label->SetKey("settings.language.system", {engine::Tr("settings.languageName." + foundation::Settings::SystemLanguage())});
    Mark(languages, foundation::Settings::Language());
    Mark(textSizes, foundation::Settings::TextSize());
    if (engine::SceneObject* b = signOutButton.Get()) b->SetActive(pet::Account::IsSignedIn());
}

// Sets a picture on both chosen and unchosen buttons, so the former choice loses its mark in the
// same pass. With "large" chosen, "normal" gets otherSprite; a value that matches no button leaves
// the row unmarked.
void SettingsPanel::Mark(const std::vector<Choice>& row, const std::string& chosen) {
    for (const Choice& c : row)
        if (engine::Image* image = c.button.Get()) image->sprite = c.value == chosen ? chosenSprite : otherSprite;
}

}  // namespace home

/*
 * Tells the player that a purchase fell short, by a fading shake of the pressed control and a note
 * that hides itself. Show starts the two as separate routines, and shaking_ holds the control so
 * that Settle can straighten it after the shake, before the next one or on disable.
 */
#include "home/MissingCoins.h"

#include "platform/core/Time.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiRect.h"

#include <cmath>
#include <string>

namespace home {

namespace {
constexpr float kShakeDegrees = 10.0f;
constexpr float kShakesPerSecond = 9.0f;
constexpr engine::Color kWarning{0.80f, 0.20f, 0.16f, 1};
}  // namespace

MissingCoins& MissingCoins::AddTo(engine::SceneObject& panel, engine::Vector2 at, float width) {
    engine::SceneObject& line = engine::ui::MakeText(panel, "MissingCoins", at, {width, 60}, "", 40, kWarning);
    line.SetActive(false);
    auto* missing = panel.AddComponent<MissingCoins>();
    missing->note = line.GetComponent<engine::Text>();
    return *missing;
}

void MissingCoins::Show(engine::SceneObject* pressed, int coins) {
    // A second refusal restarts the shake from rest, so the control never stays tilted.
    StopAllRoutines();
    Settle();
    if (engine::Text* t = note.Get()) {
        t->SetKey("home.missingcoins", {std::to_string(coins)});
        t->Object().SetActive(true);
    }
    shaking_ = pressed;
    // With no control given, just the note appears.
    if (pressed) StartRoutine(Shake(pressed));
    StartRoutine(HideNote());
}

void MissingCoins::OnDisable() {
    Settle();
    if (engine::Text* t = note.Get()) t->Object().SetActive(false);
}

void MissingCoins::Settle() {
    // At rest means a rotation of 0, whatever angle the control had before the shake.
    if (engine::SceneObject* o = shaking_.Get())
        if (auto* rect = o->GetComponent<engine::UiRect>()) rect->localRotation = 0.0f;
    shaking_ = nullptr;
}

engine::Routine MissingCoins::Shake(engine::Ref<engine::SceneObject> pressed) {
    float t = 0.0f;
    while (t < shakeSeconds) {
        engine::SceneObject* o = pressed.Get();
        if (!o || o->IsRemoved()) co_return;
        if (auto* rect = o->GetComponent<engine::UiRect>()) {
            // The swing shrinks evenly to nothing: with shakeSeconds 0.4, at t = 0.1 the fade is
            // 0.75 and the angle about -4.4 degrees.
            const float fade = 1.0f - t / shakeSeconds;
            rect->localRotation = kShakeDegrees * fade * std::sin(t * kShakesPerSecond * 6.2831853f);
        }
        co_await engine::NextFrame();
        // Unscaled time keeps the shake running while the game's time scale is 0.
        t += engine::Time::UnscaledDeltaTime();
    }
    // The last frame drawn can leave a small tilt, which this clears.
    Settle();
}

engine::Routine MissingCoins::HideNote() {
    co_await engine::Wait(noteSeconds);
    if (engine::Text* t = note.Get()) t->Object().SetActive(false);
}

}  // namespace home

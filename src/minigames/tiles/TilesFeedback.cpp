/*
 * Turns answers, new levels and the end of a run into a sound, a tint, a pop or a banner. The
 * event methods play a clip and load countdowns, and OnUpdate lowers those countdowns and works
 * out colours and scales from what is left. An event that comes again refills its countdown
 * instead of adding to it, so effects do not pile up.
 */
#include "minigames/tiles/TilesFeedback.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace Project {
namespace {

constexpr float kFlashSeconds = 0.35f;
constexpr float kPopSeconds = 0.25f;
constexpr float kWrongSeconds = 0.4f;

void SetScale(UiRect* rect, float s) {
    if (rect) rect->localScale = {s, s, 1.0f};
}

}  // namespace

void TilesFeedback::Play(const AudioClipPtr& clip) {
    AudioSource* source = audioSource.Get();
    if (!source || !clip) return;
    source->clip = clip;
    source->Play();
}

void TilesFeedback::ShowBanner(const char* key, std::vector<std::string> args, float seconds) {
    if (Text* t = bannerText.Get()) t->SetKey(key, std::move(args));
    if (SceneObject* b = banner.Get()) b->SetActive(true);
    banner_ = seconds;
}

void TilesFeedback::Answer(bool right) {
    Play(right ? rightClip : wrongClip);
    flash_ = kFlashSeconds;
    flashColor_ = right ? rightColor : wrongColor;
    if (right)
        pop_ = kPopSeconds;
    else
        wrong_ = kWrongSeconds;
}

void TilesFeedback::NewLevel(int levelIndex) {
    Play(levelClip);
    // Levels count from 0 inside and from 1 on screen.
    const std::string level = std::to_string(levelIndex + 1);
    if (Text* t = levelText.Get()) t->SetKey("minigames.tiles.level", {level});
    ShowBanner("minigames.tiles.level", {level}, 1.2f);
}

void TilesFeedback::End() {
    Play(endClip);
    flash_ = 0.0f;
    // Under the end panel the banner stays, so the board itself says why the run stopped.
    ShowBanner("minigames.tiles.timeup", {}, 1.0f);
    // OnUpdate skips the banner's countdown from here on, so it stays at 1.0 and the hiding step
    // is not reached.
    bannerStays_ = true;
}

void TilesFeedback::OnUpdate() {
    const float dt = Time::DeltaTime();
    flash_ = std::max(0.0f, flash_ - dt);
    pop_ = std::max(0.0f, pop_ - dt);
    wrong_ = std::max(0.0f, wrong_ - dt);
    if (!bannerStays_) banner_ = std::max(0.0f, banner_ - dt);

    if (Image* f = boardFlash.Get()) {
        Color c = flashColor_;
        c.a = flash_ / kFlashSeconds;
        f->color = c;
    }
    // The score and the coins jump up and settle back: a right answer is seen where it counts.
    const float s = 1.0f + 0.35f * (pop_ / kPopSeconds);
    // A fresh pop gives 1.35, half the time left 1.175, and an idle frame writes exactly 1.
    SetScale(scorePop.Get(), s);
    SetScale(coinPop.Get(), s);
    if (Image* bar = timeBar.Get()) {
        // w is 1 right after a wrong answer, which drops green and blue to 0.4; they climb back to
        // 1 as it runs out.
        const float w = wrong_ / kWrongSeconds;
        bar->color = {1.0f, 1.0f - 0.6f * w, 1.0f - 0.6f * w, 1.0f};
    }
    if (banner_ <= 0.0f)
        if (SceneObject* b = banner.Get(); b && b->ActiveSelf()) b->SetActive(false);
}

}  // namespace Project

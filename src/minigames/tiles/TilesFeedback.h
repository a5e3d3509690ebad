#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <string>
#include <vector>

namespace Project {

// What the player hears and sees for each answer, each new level and the end of the run: a
// sound, a flash of the board's frame, a pop of the score and coins, a banner. Timers run on
// game time in the per-frame update, so nothing is made or started per event.
class TilesFeedback : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipPtr rightClip;
    engine::AudioClipPtr wrongClip;
    engine::AudioClipPtr levelClip;
    engine::AudioClipPtr endClip;

    engine::Ref<engine::Image> boardFlash;  // drawn over the board's frame
    engine::Ref<engine::UiRect> scorePop;
    engine::Ref<engine::UiRect> coinPop;
    engine::Ref<engine::Image> timeBar;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::SceneObject> banner;
    engine::Ref<engine::Text> bannerText;

    engine::Color rightColor{0.45f, 0.85f, 0.35f, 1.0f};
    engine::Color wrongColor{0.95f, 0.25f, 0.2f, 1.0f};

    void Answer(bool right);
    void NewLevel(int levelIndex);
    void End();

    // Seconds left of each effect (0: not showing), for the screenshots and the tests.
    float FlashLeft() const { return flash_; }
    float PopLeft() const { return pop_; }

    void OnUpdate() override;

private:
    void Play(const engine::AudioClipPtr& clip);
    void ShowBanner(const char* key, std::vector<std::string> args, float seconds);

    float flash_ = 0.0f;
    float pop_ = 0.0f;
    float wrong_ = 0.0f;
    float banner_ = 0.0f;
    bool bannerStays_ = false;
    engine::Color flashColor_;
};

}  // namespace Project

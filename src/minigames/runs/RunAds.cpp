#include "minigames/runs/RunAds.h"

#include "foundation/AdButton.h"
#include "foundation/SceneAds.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuild.h"

#include <algorithm>

using namespace engine;

void AddRunAds(Engine& engine, MinigamesManager& manager, SceneObject& jackpotButton) {
    auto* lock = jackpotButton.AddComponent<foundation::AdButton>();
    // The ad's mark sits at the button's left end and the label keeps to the rest, so neither
    // hides the other whatever the scene made the button's width.
    const UiRect* rect = jackpotButton.GetComponent<UiRect>();
    const float width = rect ? rect->sizeDelta.x : 400.0f;
    constexpr float kIcon = 80.0f, kMargin = 16.0f;
    ui::MakeImage(jackpotButton, "AdIcon", {-width / 2 + kMargin + kIcon / 2, 0}, {kIcon, kIcon},
                  Resources::LoadSpriteOrPlaceholder("UI/adPlay"))
        .GetComponent<Image>()
        ->raycastTarget = false;
    if (Text* label = jackpotButton.GetComponentInChildren<Text>()) {
        label->SetKey("minigames.button.jackpotad");
        label->fontSize = std::min(label->fontSize, 40.0f);
        if (UiRect* labelRect = label->Object().GetComponent<UiRect>())
            labelRect->Stretch(kMargin + kIcon + 4, 4, 12, 4);
    }
    jackpotButton.GetComponent<Button>()->AddSceneListener([] {
        if (foundation::SceneAds* ads = foundation::SceneAds::Instance()) ads->ShowRewardedAdd();
    });

    foundation::SceneAds* ads = foundation::SceneAds::AddTo(engine.CreateObject("AdMobManager"));
    if (!ads) return;
    ads->minigame = true;
    Ref<MinigamesManager> m = &manager;
    Ref<foundation::AdButton> button = lock;
    // One jackpot per run: the button stays locked once a watched ad has started the wheel.
    ads->manager = [m, button] {
        if (foundation::AdButton* b = button.Get()) b->spent = true;
        if (MinigamesManager* mm = m.Get()) mm->JackPot();
    };
}

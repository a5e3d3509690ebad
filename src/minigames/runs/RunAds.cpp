#include "minigames/runs/RunAds.h"

#include "foundation/AdButton.h"
#include "foundation/SceneAds.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuild.h"

using namespace engine;

void AddRunAds(Engine& engine, MinigamesManager& manager, SceneObject& jackpotButton) {
    auto* lock = jackpotButton.AddComponent<foundation::AdButton>();
    ui::MakeImage(jackpotButton, "AdIcon", {-150, 0}, {80, 80}, Resources::LoadSpriteOrPlaceholder("UI/adPlay"))
        .GetComponent<Image>()
        ->raycastTarget = false;
    if (Text* label = jackpotButton.GetComponentInChildren<Text>()) label->text = "Jackpot x2-x9";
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

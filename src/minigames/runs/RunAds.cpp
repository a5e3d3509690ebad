/*
 * Turns a given button into the jackpot button, with an ad mark and a shifted label, and joins
 * press, watched ad and wheel through callbacks that do nothing once their Ref is empty.
 */
#include "minigames/runs/RunAds.h"

#include "foundation/SceneAds.h"
#include "minigames/runs/JackpotButton.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuild.h"

#include <algorithm>

using namespace engine;

void AddRunAds(Engine& engine, MinigamesManager& manager, SceneObject& jackpotButton) {
    Ref<MinigamesManager> run = &manager;
    AddRunAds(engine, [run] {
        if (MinigamesManager* m = run.Get()) m->JackPot();
    }, jackpotButton);
}

void AddRunAds(Engine& engine, std::function<void()> spin, SceneObject& jackpotButton) {
    auto* jackpot = jackpotButton.AddComponent<JackpotButton>();
    jackpot->spin = std::move(spin);
    // The ad's mark sits at the button's left end and the label keeps to the rest, so neither
    // hides the other whatever the scene made the button's width.
    const UiRect* rect = jackpotButton.GetComponent<UiRect>();
    const float width = rect ? rect->sizeDelta.x : 400.0f;
    constexpr float kIcon = 80.0f, kMargin = 16.0f;
    // At width 400 the mark's centre is -200 + 16 + 40 = -144, so it spans -184 to -104.
    SceneObject& mark = ui::MakeImage(jackpotButton, "AdIcon", {-width / 2 + kMargin + kIcon / 2, 0}, {kIcon, kIcon},
                                      Resources::LoadSpriteOrPlaceholder("UI/adPlay"));
    mark.GetComponent<Image>()->raycastTarget = false;
    jackpot->adMark = &mark;
    jackpot->labelInsetWithMark = kMargin + kIcon + 4;
    if (Text* label = jackpotButton.GetComponentInChildren<Text>()) {
        label->SetKey("minigames.button.jackpotad");
        // Only lowers the size: PanelButton's 50 becomes 40, while a smaller label keeps its own.
        label->fontSize = std::min(label->fontSize, 40.0f);
        jackpot->label = label;
    }
    Ref<JackpotButton> button = jackpot;
    jackpotButton.GetComponent<Button>()->AddSceneListener([button] {
        if (JackpotButton* b = button.Get()) b->Press();
    });

    foundation::SceneAds* ads = foundation::SceneAds::AddTo(engine.CreateObject("AdMobManager"));
    if (!ads) return;
    ads->minigame = true;
    // StartWheel and not Press: Press would ask for an ad again and could show another instead of
    // turning the wheel.
    ads->manager = [button] {
        if (JackpotButton* b = button.Get()) b->StartWheel();
    };
}

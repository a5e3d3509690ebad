#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <string>
#include <vector>

namespace home {

// The first visit's guide: a few short cards over the home scene, each with a hand that shows
// where to look (and, for food, the drag to the mouth). A tap anywhere goes on; Skip or the back
// key ends it. It opens by itself only for a new pet, once: ending it in any way stores
// "guideShown", and the settings can show it again.
class FirstVisitGuide : public engine::Component {
public:
    struct Step {
        std::string textKey;
        engine::Vector2 handFrom;  // canvas points; the hand glides from one to the other, again and again
        engine::Vector2 handTo;
        bool carries = false;  // the hand holds an apple
    };

    // Scene data.
    engine::Ref<engine::SceneObject> panel;  // the shade that takes every tap while the guide is up
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> counter;
    engine::Ref<engine::UiRect> hand;
    engine::Ref<engine::SceneObject> carried;  // what the hand holds, on a step that carries it
    std::vector<Step> steps;
    float handSeconds = 1.2f;  // one glide, then a short rest at its end
    // Set by the scene builder: the scene began with no saved game.
    bool newPet = false;

    void OnStart() override;
    void OnUpdate() override;

    void Begin();
    void Next();
    void Skip();
    // The card shown, from 0; -1 while the guide is away.
    int StepShown() const { return step_; }

private:
    void ShowStep(int index);
    void Finish();
    int step_ = -1;
    float clock_ = 0.0f;
};

}  // namespace home

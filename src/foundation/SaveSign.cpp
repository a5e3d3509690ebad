#include "foundation/SaveSign.h"

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/UiBuild.h"

namespace foundation {

using namespace engine;

namespace {

// Above the scenes' canvases and the ad card: a player watching an ad is still told.
constexpr int kSortOrder = 1100;
constexpr Color kPlate{0.78f, 0.16f, 0.14f, 0.92f};
// Under the needs' band of the home scene, where no scene keeps a control; in landscape (the skate
// runner) between the score and its panels' titles.
constexpr Vector2 kPortraitPlace{0, -290};
constexpr Vector2 kLandscapePlace{0, -170};

}  // namespace

void SaveSign::OnUpdate() {
    SaveStore& store = SaveStore::Current();
    store.WriteWaiting();
    SceneObject* s = sign.Get();
    if (!s) return;
    if (s->ActiveSelf() != store.Unsaved()) s->SetActive(store.Unsaved());
    if (!store.Unsaved()) return;
    // While it shows, a scene that turns the screen moves it to that orientation's place.
    if (UiRect* rect = s->GetComponent<UiRect>())
        rect->SetAnchoredPosition(Screen::Orientation() == ScreenOrientation::Landscape ? kLandscapePlace : kPortraitPlace);
}

SaveSign& SaveSign::Install(Engine& engine) {
    SceneObject& canvas = ui::MakeCanvas(engine, "SaveSign", kSortOrder);
    SceneObject& plate = ui::MakeImage(canvas, "NotSaved", kPortraitPlace, {320, 64},
                                       Resources::LoadSpriteOrPlaceholder("UI/buttonTint"), kPlate);
    ui::Anchor(plate, {0.5f, 1.0f});
    plate.GetComponent<Image>()->raycastTarget = false;
    SceneObject& text = ui::MakeText(plate, "Text", {0, 0}, {300, 56}, "", 34, Color::White());
    text.GetComponent<Text>()->raycastTarget = false;
    ui::Localize(text, "common.notsaved");
    plate.SetActive(false);
    engine.DontDestroyOnLoad(&canvas);
    auto* view = canvas.AddComponent<SaveSign>();
    view->sign = &plate;
    return *view;
}

}  // namespace foundation

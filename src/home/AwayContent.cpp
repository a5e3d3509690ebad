/*
 * Builds three pieces of interface from scene objects: the card for the player's return, the
 * forecast lines in the level panel, and the quiet hours chooser with the button that opens it.
 * Each builder adds a view component, creates the pictures and texts, and hands the view those it
 * has to change later, while titles and hints get a localisation key. The card and the chooser are
 * registered with the back key and left switched off. Their listeners reach the component through
 * a Ref that is checked at each press.
 */
#include "home/AwayContent.h"

#include "foundation/Audio.h"
#include "home/NeedForecastView.h"
#include "home/PanelBackKey.h"
#include "home/QuietHoursPanel.h"
#include "home/WelcomeBackPanel.h"
#include "pet/NeedDecay.h"
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

#include <string>

using namespace engine;

namespace home {

namespace {

constexpr Color kWhite = Color::White();
constexpr Color kInk{0.36f, 0.23f, 0.18f, 1};

SpritePtr Picture(const std::string& path) { return Resources::LoadSpriteOrPlaceholder(path); }
SpritePtr NeedIcon(pet::Need need) { return Picture(std::string("UI/Needs/") + pet::NeedName(need)); }
Text* TextIn(SceneObject& o) { return o.GetComponent<Text>(); }

void Clicked() {
    if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->clickSound);
}

}  // namespace

void BuildWelcomeBack(Engine& engine, PanelBackKey& back) {
    // Above the room and its menus, under the level panels. Placed between the left buttons and
    // the coins, over the picture and the shelf: it hides nothing the player can press, nor the turtle.
    SceneObject& canvas = ui::MakeCanvas(engine, "WelcomeCanvas", 2);
    // The component sits on the canvas, not on the card, so switching the card off leaves the
    // component's own object on.
    auto* view = canvas.AddComponent<WelcomeBackPanel>();
    SceneObject& card = ui::MakeImage(canvas, "WelcomeBack", {-75, 350}, {540, 690}, Picture("UI/dialog"));
    Ref<WelcomeBackPanel> self = view;
    auto close = [self] {
        if (WelcomeBackPanel* v = self.Get()) v->Close();
    };
    // The whole card is the button, with no separate close control; the same closure serves the
    // back key below.
    card.AddComponent<Button>()->AddSceneListener(close);
    ui::Localize(ui::MakeText(card, "WelcomeTitle", {0, 286}, {440, 64}, "", 44, kWhite), "welcome.title");
    view->away = TextIn(ui::MakeText(card, "AwayFor", {0, 185}, {480, 50}, "", 30, kInk));
    for (pet::Need need : pet::kNeeds) {
        // The need's enum value doubles as row number and array index, so the values have to start
        // at 0 and fit the view's arrays. Rows step down by 62: need 0 sits at 125, need 1 at 63,
        // need 2 at 1. With icons 56 high, 6 units stay free between rows.
        const auto i = static_cast<std::size_t>(need);
        const float y = 125 - 62 * static_cast<float>(i);
        const std::string name = pet::NeedName(need);
        view->needIcons[i] = NeedIcon(need);
        SceneObject& icon = ui::MakeImage(card, "Icon" + name, {-170, y}, {56, 56}, view->needIcons[i]);
        // The icon lies over the card's button; taking it out of raycasts lets a press on it reach
        // the card.
        icon.GetComponent<Image>()->raycastTarget = false;
        Text* change = TextIn(ui::MakeText(card, "Change" + name, {50, y}, {360, 58}, "", 36, kInk));
        change->alignment = TextAlign::Left;
        view->changes[i] = change;
    }
    SceneObject& careIcon = ui::MakeImage(card, "CareIcon", {-185, -150}, {68, 68});
    careIcon.GetComponent<Image>()->raycastTarget = false;
    view->careIcon = careIcon.GetComponent<Image>();
    Text* care = TextIn(ui::MakeText(card, "CareFirst", {45, -150}, {360, 90}, "", 32, kInk));
    care->alignment = TextAlign::Left;
    view->careText = care;
    // Picture, label and name share one parent, so switching that one object switches the whole
    // line.
    SceneObject& row = ui::MakeRect(card, "HelpsRow", {0, -238}, {480, 90});
    SceneObject& item = ui::MakeImage(row, "HelpsItem", {-185, 0}, {84, 84});
    item.GetComponent<Image>()->raycastTarget = false;
    item.GetComponent<Image>()->preserveAspect = true;
    view->itemImage = item.GetComponent<Image>();
    Text* helps = TextIn(ui::Localize(ui::MakeText(row, "HelpsLabel", {-55, 0}, {150, 60}, "", 32, kInk), "welcome.helps"));
    helps->alignment = TextAlign::Left;
    Text* itemName = TextIn(ui::MakeText(row, "HelpsName", {145, 0}, {190, 80}, "", 32, kInk));
    itemName->alignment = TextAlign::Left;
    view->itemName = itemName;
    view->itemRow = &row;
    ui::Localize(ui::MakeText(card, "WelcomeTap", {0, -298}, {460, 34}, "", 24, kInk), "welcome.tap");
    view->panel = &card;
    back.Add(card, close);
    card.SetActive(false);
}

NeedForecastView& BuildForecast(SceneObject& levelPanel, float top) {
    auto* view = levelPanel.AddComponent<NeedForecastView>();
    ui::Localize(ui::MakeText(levelPanel, "ForecastTitle", {0, top}, {740, 60}, "", 40, kInk), "forecast.title");
    for (pet::Need need : pet::kNeeds) {
        const auto i = static_cast<std::size_t>(need);
        // The first row lies 85 below the title and the others follow 80 apart: with top at 300
        // they are at 215, 135, 55 and so on.
        const float y = top - 85 - 80 * static_cast<float>(i);
        const std::string name = pet::NeedName(need);
        SceneObject& icon = ui::MakeImage(levelPanel, "ForecastIcon" + name, {-300, y}, {64, 64}, NeedIcon(need));
        icon.GetComponent<Image>()->raycastTarget = false;
        Text* line = TextIn(ui::MakeText(levelPanel, "Forecast" + name, {60, y}, {600, 64}, "", 38, kInk));
        line->alignment = TextAlign::Left;
        view->lines[i] = line;
    }
    // The 320 is the height of four rows at 80 each, and 20 more keeps a gap: with top at 300 the
    // note sits at -125. Another row step or number of needs has to change this sum as well.
    view->night = TextIn(ui::MakeText(levelPanel, "ForecastNight", {0, top - 85 - 320 - 20}, {740, 100}, "", 32, kInk));
    return *view;
}

QuietHoursPanel& BuildQuietHours(Engine& engine, SceneObject& settingsPanel, float y, PanelBackKey& back) {
    SceneObject& canvas = ui::MakeCanvas(engine, "QuietHoursCanvas", 11);
    auto* chooser = canvas.AddComponent<QuietHoursPanel>();
    Ref<QuietHoursPanel> self = chooser;

    SceneObject& open = ui::MakeButton(settingsPanel, "QuietHoursButton", {0, y}, {700, 120}, "", Picture("UI/buttonBlue"));
    Text* summary = TextIn(*open.FindChild("Text"));
    summary->color = kWhite;
    summary->fontSize = 38;
    chooser->summary = summary;
    open.GetComponent<Button>()->AddSceneListener([self] {
        Clicked();
        if (QuietHoursPanel* q = self.Get()) q->Open();
    });

    // The shade keeps presses off the settings under the chooser.
    SceneObject& shade = ui::MakeImage(canvas, "QuietHoursShade", {0, 0}, {1080, 1920}, nullptr, {0, 0, 0, 0.4f});
    // A button without a listener takes the press and does nothing, so a tap beside the dialog
    // does not close the chooser.
    shade.AddComponent<Button>();
    SceneObject& dialog = ui::MakeImage(shade, "QuietHours", {0, 0}, {860, 640}, Picture("UI/dialog"));
    ui::Localize(ui::MakeText(dialog, "QuietTitle", {0, 255}, {640, 70}, "", 48, kWhite), "quiet.title");
    // Builds one line of the chooser and returns its clock text for the chooser to keep. The move
    // argument is a pointer to the member function both step buttons call, so one lambda serves
    // the start and the end.
    auto endRow = [&](const char* name, const char* key, float rowY, void (QuietHoursPanel::*move)(int)) {
        ui::Localize(ui::MakeText(dialog, std::string(name) + "Label", {-270, rowY}, {220, 80}, "", 40, kInk), key);
        Text* clock = TextIn(ui::MakeText(dialog, std::string(name) + "Time", {-20, rowY}, {200, 90}, "", 56, kInk));
        for (int steps : {-1, 1}) {
            SceneObject& b = ui::MakeButton(dialog, std::string(name) + (steps < 0 ? "Earlier" : "Later"),
                                            {steps < 0 ? 195.0f : 330.0f, rowY}, {120, 120}, steps < 0 ? "\u2212" : "+",
                                            Picture("UI/buttonBlue"));
            Text* label = TextIn(*b.FindChild("Text"));
            label->color = kWhite;
            label->fontSize = 60;
            // These are copied in because the listener outlives the builder: a reference to the
            // loop variable or to endRow's arguments would dangle by the first press.
            b.GetComponent<Button>()->AddSceneListener([self, move, steps] {
                Clicked();
                if (QuietHoursPanel* q = self.Get()) (q->*move)(steps);
            });
        }
        return clock;
    };
    chooser->startText = endRow("QuietStart", "quiet.from", 120, &QuietHoursPanel::MoveStart);
    chooser->endText = endRow("QuietEnd", "quiet.to", -10, &QuietHoursPanel::MoveEnd);
    ui::Localize(ui::MakeText(dialog, "QuietHint", {0, -125}, {700, 90}, "", 30, kInk), "quiet.hint");
    SceneObject& ok = ui::Localize(ui::MakeButton(dialog, "QuietOk", {0, -235}, {300, 120}, "", Picture("UI/buttonGreen")),
                                   "common.ok");
    TextIn(*ok.FindChild("Text"))->color = kWhite;
    auto close = [self] {
        if (QuietHoursPanel* q = self.Get()) q->Close();
    };
    ok.GetComponent<Button>()->AddSceneListener([close] {
        Clicked();
        close();
    });
    back.Add(shade, close);
    // The shade, not the dialog, is the panel: the dialog is its child, so both go on and off
    // together.
    chooser->panel = &shade;
    shade.SetActive(false);
    return *chooser;
}

}  // namespace home

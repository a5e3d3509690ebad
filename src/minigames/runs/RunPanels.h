#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/resources/Sprite.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

class MinigamesManager;

// The label a panel button was made with.
engine::Text& LabelOf(engine::SceneObject& button);
// The plain run-panel button: white label over the given art, the label's text by key.
engine::SceneObject& PanelButton(engine::SceneObject& parent, const char* name, engine::Vector2 at, const char* labelKey,
                                 engine::SpritePtr art);
// The room a button's label keeps from either end of the button, where the buttons' art rounds
// off, and above and below its lines: large text and the longer languages grow or wrap the
// label inside what is left.
inline constexpr float kLabelEndRoom = 36.0f;
inline constexpr float kLabelRimRoom = 16.0f;
void KeepLabelOffEnds(engine::SceneObject& button);

// The jackpot's sum in one row, the same in every minigame: the coins before, the wheel's draw,
// and the result, which reads "?" until the wheel stops.
struct JackpotLine {
    engine::Text* before = nullptr;
    engine::Text* draw = nullptr;
    engine::Text* after = nullptr;

    static JackpotLine Build(engine::SceneObject& parent, engine::Vector2 at, float width, float fontSize,
                             engine::Color color);
};

// The game-over panel with its jackpot and the ranking panel, as the minigames with the plain
// panel art build them, wired to the run manager. Names, texts and places are the ones the
// end-to-end tests click and the screenshots show, so only what the scenes vary is a parameter.
struct RunPanels {
    struct Look {
        engine::SpritePtr panel;
        engine::SpritePtr button;
        engine::Color ink;
        engine::Color jackpotBack;
        // The score line's key; it reads the score 0 until the first run ends.
        const char* finalScoreKey = "minigames.gameover.score";
        float rankingLabelSize = 36;
        const char* rankingTitleKey = "";
    };
    // The scene's own parts the panels are wired with.
    struct Hud {
        engine::Text* score = nullptr;
        engine::Text* money = nullptr;
        engine::Button* startRanking = nullptr;
    };

    engine::SceneObject* gameOver = nullptr;
    engine::SceneObject* jackpot = nullptr;
    engine::SceneObject* ranking = nullptr;
    engine::Text* finalScore = nullptr;
    engine::Button* restart = nullptr;

    // Builds the panels under the canvas, fills the manager's fields and binds the buttons. A scene
    // whose own retry goes through the run manager binds Restart itself (bindRestart false). The
    // game-over panel is left shown so the scene can add to it; the scene hides it last.
    static RunPanels Build(engine::SceneObject& canvas, MinigamesManager& manager, const Look& look, const Hud& hud,
                           bool bindRestart = true);
};

#pragma once

struct SDL_Window;

namespace engine {

class Engine;
class InputSystem;

// The game in a phone's browser: the half of web/phone.js that lives in the program. The page
// hands it the first finger as the pointer, the back button, the page being hidden or shown, the
// canvas's box and what the phone's keyboard types (the tp_phone_* functions the build exports);
// the game tells the page when a scene turns the screen, a text field edits, an Escape was acted
// on and a frame was drawn. Only the web build has it.
class WebPhone {
public:
    // The run's engine, input and window, while they live; Detach() when the run ends.
    static void Attach(Engine& engine, InputSystem& input, SDL_Window* window);
    static void Detach();

    // A scene turned the screen (true: landscape): the page fits the canvas to the new shape.
    static void SetLandscape(bool landscape);
    // A text field began (true) or ended its editing: the phone's keyboard comes up or goes.
    static void ShowKeyboard(bool on);
    // An Escape was acted on; `claimed` when something went back. Unclaimed at home, the page
    // leaves the game as a back press leaves any page.
    static void BackAnswered(bool claimed);
    // After each frame: the scene shown and the frames drawn so far.
    static void FrameDone(int scene, long framesDrawn);
};

}  // namespace engine

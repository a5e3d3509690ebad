/*
 * Counts the frames that reach a CountingRenderer, to check that the render system draws a picture
 * again when it has changed and otherwise leaves it alone. The fixture turns skipping on over one
 * image and one text; the tests run frames, change something and compare the count before and
 * after. The last two send window events through a FramePacer, which holds drawing back while the
 * window is hidden and has the same picture drawn again when the window needs it.
 */
#include "UiFixture.h"

#include "platform/core/Component.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/FramePacer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/CountingRenderer.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct FrameSkipTest : UiFixture {
    testsupport::CountingRenderer renderer;
    SceneObject& picture = ui::MakeImage(canvas, "Picture", {0, 0}, {200, 200}, nullptr, {1, 0, 0, 1});
    SceneObject& label = ui::MakeText(canvas, "Label", {0, 300}, {400, 80}, "Hello", 40);

    FrameSkipTest() {
        systems.render->SetRenderer(&renderer);
        systems.render->SetSkipUnchanged(true);
    }
    // The renderer is a member here, so it is destroyed before the base fixture. Detaching it
    // first keeps the render system from holding a dangling pointer meanwhile.
    ~FrameSkipTest() override { systems.render->SetRenderer(nullptr); }
    int Drawn() const { return renderer.frames; }
};

TEST_F(FrameSkipTest, AnUnchangedPictureIsDrawnOnceAndOnlyWhenSkippingIsOn) {
    engine.RunFrames(120, 1.0 / 60);
    EXPECT_EQ(Drawn(), 1);
    EXPECT_EQ(systems.render->FramesDrawn(), 1);
    systems.render->SetSkipUnchanged(false);
    engine.RunFrames(10, 1.0 / 60);
    EXPECT_EQ(Drawn(), 11) << "without skipping every frame is drawn, as headless runs expect";
}

TEST_F(FrameSkipTest, EveryVisibleChangeIsDrawnInTheFrameItHappens) {
    // The steps build on each other and their order matters: "shown again" changes something just
    // because "hidden" came before it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved", [&] { picture.GetComponent<UiRect>()->anchoredPosition = {10, 0}; }},
        {"recoloured", [&] { picture.GetComponent<Image>()->color = {0, 1, 0, 1}; }},
        {"fill amount", [&] {
             picture.GetComponent<Image>()->type = Image::Type::Filled;
             picture.GetComponent<Image>()->SetFillAmount(0.5f);
         }},
        {"hidden", [&] { picture.SetActive(false); }},
        {"shown again", [&] { picture.SetActive(true); }},
        {"text changed", [&] { label.GetComponent<Text>()->text = "Hello!"; }},
        {"text faded", [&] { label.GetComponent<Text>()->color.a = 0.5f; }},
        {"new object", [&] { ui::MakeImage(canvas, "Late", {0, -300}, {50, 50}, nullptr, {0, 0, 1, 1}); }},
    };
    // Draws the starting picture, so that the first draw is not counted as the answer to the first
    // change.
    Frame();
    for (const auto& [what, change] : changes) {
        const int before = Drawn();
        change();
        Frame();
        EXPECT_EQ(Drawn(), before + 1) << what << " is drawn at once";
        Frame();
        EXPECT_EQ(Drawn(), before + 1) << what << ": the frame after, unchanged, is not drawn";
    }
}

// Changes its colour every fifth frame: a 12-a-second blink at 60 frames a second.
struct Blink : Cloneable<Blink> {
    // Has to be set before the fifth update, since OnUpdate uses it without a check.
    Image* image = nullptr;
    int frame = 0;
    void OnUpdate() override {
        // Counting up before the test puts the changes on updates 5, 10 and so on to 60, which
        // makes 12 in 60 frames. Green starts at 0, so the first change takes it to 1.
        if (++frame % 5 == 0) image->color.g = image->color.g > 0.5f ? 0.0f : 1.0f;
    }
};

TEST_F(FrameSkipTest, AnAnimationIsDrawnAtItsOwnRate) {
    picture.AddComponent<Blink>()->image = picture.GetComponent<Image>();
    engine.RunFrames(60, 1.0 / 60);
    EXPECT_EQ(Drawn(), 1 + 12) << "the first frame and the 12 changes of one second, not 60";
}

TEST_F(FrameSkipTest, APressIsAnsweredInTheFrameItArrives) {
    bool clicked = false;
    SceneObject& button = ui::MakeButton(canvas, "Button", {0, -500}, {300, 120}, "Go");
    button.GetComponent<Button>()->AddListener([&] { clicked = true; });
    Frame();
    const int before = Drawn();
    // No Frame() call follows, because Press and Release run a frame of their own; an extra one
    // would hide a late answer.
    Press(CentreOf(button));
    EXPECT_EQ(Drawn(), before + 1) << "the pressed look shows in the frame of the press";
    Release(CentreOf(button));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(Drawn(), before + 2);
}

TEST_F(FrameSkipTest, AScreenshotDrawsEvenAnUnchangedFrame) {
    Frame();
    // Nothing changes between the two frames, so the second draw can come from this request alone.
    systems.render->RequestScreenshot("unused.png");
    Frame();
    EXPECT_EQ(Drawn(), 2);
    EXPECT_TRUE(systems.render->ScreenshotTaken());
}

TEST_F(FrameSkipTest, AHiddenWindowDrawsNothingAndTicksSlowlyAndIsDrawnAtOnceWhenShown) {
    struct Case {
        const char* name;
        // Window events sent in order. In the last case two events hide the window and a single
        // one is enough to show it.
        std::vector<int> hide, show;
    };
    const std::vector<Case> cases = {
        {"hidden, shown", {SDL_WINDOWEVENT_HIDDEN}, {SDL_WINDOWEVENT_SHOWN}},
        {"minimised, restored", {SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT_RESTORED}},
        {"minimised, exposed", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT_EXPOSED}},
    };
    // One pacer serves all the cases, so each has to leave the window visible for the next.
    FramePacer pacer(*systems.render);
    EXPECT_DOUBLE_EQ(pacer.Interval(60), 1.0 / 60);
    Frame();
    for (const Case& c : cases) {
        const int before = Drawn();
        for (int e : c.hide) pacer.OnWindowEvent(e);
        EXPECT_FALSE(pacer.Visible()) << c.name;
        EXPECT_DOUBLE_EQ(pacer.Interval(60), FramePacer::kHiddenInterval) << c.name;
        // Red flips between 1 and 0, so every pass makes a real change that the first visible
        // frame has to show.
        picture.GetComponent<Image>()->color.r = 1.0f - picture.GetComponent<Image>()->color.r;  // a change, unseen
        engine.RunFrames(8, FramePacer::kHiddenInterval);
        EXPECT_EQ(Drawn(), before) << c.name << ": nothing is drawn while hidden";
        for (int e : c.show) pacer.OnWindowEvent(e);
        EXPECT_TRUE(pacer.Visible()) << c.name;
        Frame();
        EXPECT_EQ(Drawn(), before + 1) << c.name << ": drawn at once when shown";
    }
}

TEST_F(FrameSkipTest, UncoveredOrResizedTheSamePictureIsDrawnAgain) {
    FramePacer pacer(*systems.render);
    Frame();
    for (int e : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        const int before = Drawn();
        pacer.OnWindowEvent(e);
        Frame();
        // The second frame proves that an event asks for one redraw and not for a lasting one.
        Frame();
        EXPECT_EQ(Drawn(), before + 1) << "window event " << e;
    }
}

}  // namespace

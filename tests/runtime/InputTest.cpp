/*
 * Checks how pointer and key events reach the polled Input state and the OnPointer hooks of a
 * world object. The tests simulate touches, step frames, then compare a log of hook calls or the
 * answers of the Input queries. In the world tests a replaced picker decides by distance from the
 * origin whether a press hits the item. The one-frame tests queue straight into systems.input, to
 * control what falls into a single frame.
 */
#include "UiFixture.h"

#include "platform/input/Input.h"
#include "platform/input/PointerDispatch.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// The x position is cut to a whole number, so entries compare as exact strings.
struct HookLog : Component {
    std::vector<std::string>* log;
    explicit HookLog(std::vector<std::string>* l) : log(l) {}
    void OnPointerDown(const PointerEvent& e) override { log->push_back("down " + std::to_string(static_cast<int>(e.screenPosition.x))); }
    void OnPointerDrag(const PointerEvent& e) override { log->push_back("drag " + std::to_string(static_cast<int>(e.screenPosition.x))); }
    void OnPointerUp(const PointerEvent& e) override { log->push_back("up " + std::to_string(static_cast<int>(e.screenPosition.x))); }
};

// A world with a camera and one object the fake picker finds within a metre of the origin,
// standing in for a collider.
struct WorldPointerTest : UiFixture {
    std::vector<std::string> log;
    SceneObject& item = engine.CreateObject("Item");
    bool pickable = true;
    WorldPointerTest() {
        SceneObject& cam = engine.CreateObject("Camera");
        cam.tag = "MainCamera";
        cam.transform.SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        item.AddComponent<HookLog>(&log);
        // The lambda reads pickable at each pick, so a test can switch the item off and on after
        // setup.
        systems.pointer->SetPicker([this](Vector2 w) -> SceneObject* {
            return pickable && w.Length() < 1.0f ? &item : nullptr;
        });
    }
};

TEST_F(WorldPointerTest, DragComesEveryHeldFrameMovingOrNotAndUpComesWhereverTheReleaseIs) {
    // Screen point 540, 960 maps to within a metre of the world origin, so the picker returns the
    // item.
    Press({540, 960});
    Frame();  // held, not moving
    MoveTo({1000, 960});  // far off the object
    Frame();
    Release({1000, 960});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down 540", "drag 540", "drag 1000", "drag 1000", "up 1000"}));
}

TEST_F(WorldPointerTest, APressOffTheObjectOrOnAControlPressesNothing) {
    Tap({100, 100});
    pickable = false;
    Tap({540, 960});
    // With the item pickable again, only the button laid over it can keep the last tap away.
    pickable = true;
    ui::MakeButton(canvas, "Over", {0, 0}, {200, 200}, "");
    Tap({540, 960});
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Input::PressTakenByUi() || !Input::GetMouseButton());
}

TEST_F(WorldPointerTest, APressedObjectRemovedWhileHeldGetsNoMoreHooks) {
    Press({540, 960});
    engine.Destroy(&item);
    Frame();
    Frame();
    Release({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"down 540"}));
}

TEST_F(UiFixture, PressAndReleaseInOneFrameAreSeenInTwoFrames) {
    // Both events are queued before any frame runs, so the release has to wait for the second
    // frame; handled together, a quick tap would never read as held.
    systems.input->QueuePointerDown({10, 20});
    systems.input->QueuePointerUp({10, 20});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_FALSE(Input::GetMouseButtonUp());
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown());
    EXPECT_FALSE(Input::GetMouseButton());
    EXPECT_TRUE(Input::GetMouseButtonUp());
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp());
    EXPECT_FLOAT_EQ(Input::MousePosition().x, 10);
}

TEST_F(UiFixture, KeysAreDownForOneFrame) {
    systems.input->QueueKey(Key::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

TEST(KeyNames, ReadTheNamesInputFilesUse) {
    // Case does not matter in these names, "enter" is another name for Return, and an unknown name
    // gives None.
    EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
    EXPECT_EQ(KeyFromName("enter"), Key::Return);
    EXPECT_EQ(KeyFromName("BackSpace"), Key::Backspace);
    EXPECT_EQ(KeyFromName("F13"), Key::None);
}

}  // namespace

/*
 * Follows scripted input through its whole life: text is parsed into timed actions, InputPlayer
 * hands the due ones to the input system, and buttons, text fields and world objects react. The
 * writer tests go the other way, turning actions back into text that must parse to the same
 * actions and play back the same frames. In playback Advance comes before the frame of the same
 * time, so an action takes effect in that frame. Scripts measure y from the top of a 1920 pixel
 * screen, while the engine measures it from the bottom.
 */
#include "UiFixture.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(InputScriptParser, ReadsEveryKindOfActionInTimeOrder) {
    // The lines are out of time order on purpose of the check below, which expects the actions
    // sorted. A carriage return, leading blanks and the blank after a clicked name are dropped.
    const auto r = ParseInputScript(
        "# a comment\n"
        "at 2 drag 540 1500 540 800 0.5\n"
        "\n"
        "at 1.5 tap 540 1200\r\n"
        "  at 3 click Item (Clone) \n"
        "at 4 type  two  blanks \n"
        "at 5 key Escape\n"
        "at 6.5 up 700 1300\n"
        "at 6 down 540 1200\n"
        "at 6.25 move 600.5 1250\n");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_EQ(r.actions.size(), 8u);
    EXPECT_EQ(r.actions[0].kind, InputAction::Kind::Tap);
    // Comments and empty lines count too: the tap stands on the fourth line of the text although
    // it plays first.
    EXPECT_EQ(r.actions[0].line, 4);
    EXPECT_EQ(r.actions[0].from, (Vector2{540, 1200}));
    EXPECT_EQ(r.actions[1].kind, InputAction::Kind::Drag);
    EXPECT_EQ(r.actions[1].to, (Vector2{540, 800}));
    EXPECT_DOUBLE_EQ(r.actions[1].seconds, 0.5);
    EXPECT_EQ(r.actions[2].text, "Item (Clone)");
    // One blank separates `type` from its text. Everything after that belongs to the text,
    // including the second blank and the one at the end.
    EXPECT_EQ(r.actions[3].text, " two  blanks ");
    EXPECT_EQ(r.actions[4].key, Key::Escape);
    EXPECT_EQ(r.actions[5].kind, InputAction::Kind::Down);
    EXPECT_EQ(r.actions[5].from, (Vector2{540, 1200}));
    EXPECT_EQ(r.actions[6].kind, InputAction::Kind::Move);
    EXPECT_EQ(r.actions[6].from, (Vector2{600.5f, 1250}));
    EXPECT_EQ(r.actions[7].kind, InputAction::Kind::Up);
    EXPECT_EQ(r.actions[7].from, (Vector2{700, 1300}));
}

TEST(InputScriptParser, RefusesBadLinesNamingTheLineAndTheProblem) {
    struct Case {
        const char* line;
        // Just the start of the message, so the parser may add more detail after it.
        const char* expected;
    };
    const Case cases[] = {
        {"tap 1 2", "line 1: expected \"at SECONDS ACTION ...\""},
        {"at soon tap 1 2", "line 1: \"soon\" is not a time"},
        {"at -1 tap 1 2", "line 1: time -1 is negative"},
        {"at 1 tap 1", "line 1: tap takes 2 numbers, got 1"},
        {"at 1 tap 1 y", "line 1: \"y\" is not a number"},
        {"at 1 drag 1 2 3 4", "line 1: drag takes 5 numbers, got 4"},
        {"at 1 drag 1 2 3 4 -1", "line 1: drag seconds must not be negative"},
        {"at 1 click", "line 1: click takes an object name"},
        {"at 1 type", "line 1: type needs the text to type"},
        {"at 1 key F13", "line 1: unknown key \"F13\""},
        {"at 1 down 5", "line 1: down takes 2 numbers, got 1"},
        {"at 1 move 5 6 7", "line 1: move takes 2 numbers, got 3"},
        {"at 1 up x 6", "line 1: \"x\" is not a number"},
        {"at 1 jump", "line 1: unknown action \"jump\""},
        {"at 1", "line 1: no action after the time"},
        // Past them a run's length no longer fits its frame count, nor a point a float.
        {"at 1e18 tap 1 2", "line 1: time 1e18 is past 1000000000 seconds"},
        {"at 1 drag 1 2 3 4 1e18", "line 1: drag seconds must not pass 1000000000"},
        {"at 1 tap 1e39 2", "line 1: \"1e39\" is more than 1000000 pixels from the screen"},
        {"at 1 move 5 -2000000", "line 1: \"-2000000\" is more than 1000000 pixels from the screen"},
    };
    for (const Case& c : cases) {
        const auto r = ParseInputScript(c.line);
        // One error for a line, even where more could be said; the later lines index the list, so
        // the count is asserted first.
        ASSERT_EQ(r.errors.size(), 1u) << c.line;
        EXPECT_EQ(r.errors[0].rfind(c.expected, 0), 0u) << r.errors[0];
        EXPECT_TRUE(r.actions.empty());
    }
    const auto several = ParseInputScript("at 1 tap 1 2\nat x tap 1 2\nat 2 tap 3 4\nat 3 wave\n");
    ASSERT_EQ(several.errors.size(), 2u);
    EXPECT_EQ(several.errors[0].rfind("line 2:", 0), 0u);
    EXPECT_EQ(several.errors[1].rfind("line 4:", 0), 0u);
}

// Playback into a live engine: reference pixels from the top-left land on the same UI.
struct PlaybackTest : UiFixture {
    // A failed ASSERT leaves this helper but not the test that called it, so that test goes on
    // with nothing played.
    void Play(const std::string& script, double seconds) {
        auto parsed = ParseInputScript(script);
        ASSERT_TRUE(parsed.errors.empty());
        InputPlayer player(parsed.actions);
        // Frame n plays at n/60 s, starting with the first. Adding 1/60 again and again gathers
        // rounding error, and the small margin keeps it from costing the last frame.
        for (double t = 1.0 / 60; t <= seconds + 1e-9; t += 1.0 / 60) {
            player.Advance(t, *systems.input);
            Frame();
        }
    }
};

TEST(InputScriptParser, AFileOrALineTooLongToBeAScriptIsRefusedWithoutReadingPastTheCap) {
    struct Case {
        std::size_t bytes;
        bool whole;
    };
    // Exactly the cap is still whole and one byte more is not. In the refused cases the text holds
    // the first kMaxInputFileBytes bytes, however long the input is.
    for (const Case c : {Case{0, true}, Case{kMaxInputFileBytes, true}, Case{kMaxInputFileBytes + 1, false},
                         Case{3 * kMaxInputFileBytes, false}}) {
        std::istringstream in(std::string(c.bytes, '\n'));
        std::string text;
        EXPECT_EQ(ReadInputText(in, text), c.whole) << c.bytes;
        EXPECT_EQ(text.size(), std::min(c.bytes, kMaxInputFileBytes)) << c.bytes;
    }
    // "at 1 type " is 10 bytes long, so this line is exactly as long as a line may be.
    const std::string longest = "at 1 type " + std::string(kMaxInputLineBytes - 10, 'a');
    const auto r = ParseInputScript(longest + "\n" + longest + "a\nat 2 tap 1 2\n# " + std::string(kMaxInputLineBytes, '#'));
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0], "line 2: longer than 65536 bytes, the most an input line may hold");
    EXPECT_EQ(r.errors[1], "line 4: longer than 65536 bytes, the most an input line may hold");
    ASSERT_EQ(r.actions.size(), 2u);
    EXPECT_EQ(r.actions[0].text.size(), kMaxInputLineBytes - 10);
}

TEST_F(PlaybackTest, TapsClicksAndTypingReachTheUi) {
    SceneObject& b = ui::MakeButton(canvas, "Go", {0, 460}, {300, 120}, "Go");  // centre 540 x 500 from the top
    int clicks = 0;
    b.GetComponent<Button>()->AddSceneListener([&] { ++clicks; });
    SceneObject& f = ui::MakeTextInput(canvas, "Name", {0, -460}, {600, 100}, "");
    // The tap and the click by name each press Go, which makes two clicks. The click on Name has
    // to come before the typing, because it gives the field the focus that the text and the
    // Backspace need.
    Play("at 0.1 tap 540 500\nat 0.3 click Go\nat 0.5 click Name\nat 0.6 type Żółw Franek\nat 0.7 key Backspace\n", 1.0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(f.GetComponent<TextInput>()->text, "Żółw Frane");
}

TEST_F(PlaybackTest, ClickingANameThatIsNotThereLogsTheLine) {
    LogCapture capture;
    Play("\nat 0.1 click Nowhere\n", 0.2);
    EXPECT_EQ(capture.Texts(LogLevel::Warning), (std::vector<std::string>{"input line 2: no active UI object named \"Nowhere\" to click"}));
}

TEST_F(PlaybackTest, ADragPressesMovesEveryFrameAndReleasesAtItsEnd) {
    std::vector<float> heights;
    struct Watch : Component {
        // Points at a vector in the test body, so no frame may run after that body has ended.
        std::vector<float>* out;
        explicit Watch(std::vector<float>* o) : out(o) {}
        void OnUpdate() override {
            // Records a height just for the frames with the button held, so the first and last
            // entries are the two ends of the drag.
            if (Input::GetMouseButton()) out->push_back(Input::MousePosition().y);
        }
    };
    engine.CreateObject("w").AddComponent<Watch>(&heights);
    // 0.1 s is six frames at 60 a second, hence at least six heights below. Script y 1920 becomes
    // screen y 0, and script y 0 becomes 1920.
    Play("at 0.1 drag 100 1920 100 0 0.1\n", 0.5);
    ASSERT_GE(heights.size(), 6u);
    EXPECT_FLOAT_EQ(heights.front(), 0.0f);    // top of the screen in reference pixels is y = 0 ...
    EXPECT_FLOAT_EQ(heights.back(), 1920.0f);  // ... and screen y grows upwards
    EXPECT_FALSE(Input::GetMouseButton());
}

// What the pointer does in each frame, as a world object would see it.
struct PointerLog : Component {
    struct Seen {
        bool down, held, up;
        Vector2 at;
    };
    std::vector<Seen>* out;
    explicit PointerLog(std::vector<Seen>* o) : out(o) {}
    void OnUpdate() override {
        out->push_back({Input::GetMouseButtonDown(), Input::GetMouseButton(), Input::GetMouseButtonUp(),
                        Input::MousePosition().XY()});
    }
};

TEST_F(PlaybackTest, DownMoveAndUpPlayAGestureAsItWasMade) {
    std::vector<PointerLog::Seen> seen;
    engine.CreateObject("log").AddComponent<PointerLog>(&seen);
    // Pressed at 0.1 s, held still, moved twice, released at 0.5 s somewhere else.
    Play("at 0.1 down 100 1820\nat 0.3 move 200 1720\nat 0.4 move 300 1620\nat 0.5 up 400 1520\n", 0.6);
    // Turns a time into an index: frame n sits at n - 1. For 0.1 s that is 6 - 1 = 5, and the
    // added half rounds a product that falls just short of a whole frame.
    const auto frameAt = [](double t) { return static_cast<std::size_t>(t * 60.0 + 0.5) - 1; };
    ASSERT_GT(seen.size(), frameAt(0.6));
    EXPECT_FALSE(seen[frameAt(0.1) - 1].held);
    EXPECT_TRUE(seen[frameAt(0.1)].down);
    EXPECT_EQ(seen[frameAt(0.1)].at, (Vector2{100, 100}));  // reference y from the top, screen y from the bottom
    EXPECT_TRUE(seen[frameAt(0.25)].held) << "a press lasts until its own release, not one frame";
    EXPECT_EQ(seen[frameAt(0.25)].at, (Vector2{100, 100}));
    EXPECT_EQ(seen[frameAt(0.3)].at, (Vector2{200, 200}));
    EXPECT_EQ(seen[frameAt(0.4)].at, (Vector2{300, 300}));
    // The release brings its own position: no move leads to this point, yet the pointer is there
    // in the frame of the release.
    EXPECT_TRUE(seen[frameAt(0.5)].up);
    EXPECT_EQ(seen[frameAt(0.5)].at, (Vector2{400, 400}));
    EXPECT_FALSE(seen[frameAt(0.55)].held);
}

TEST_F(PlaybackTest, ActionsAddedWhilePlayingKeepTimeOrderAndLateOnesPlayAtOnce) {
    std::vector<PointerLog::Seen> seen;
    engine.CreateObject("log").AddComponent<PointerLog>(&seen);
    // Starts with no actions at all; everything is added while the player is in use.
    InputPlayer player({});
    const auto action = [](InputAction::Kind kind, double at, Vector2 p) {
        InputAction a;
        a.kind = kind;
        a.at = at;
        a.from = a.to = p;
        return a;
    };
    player.Add(action(InputAction::Kind::Move, 0.2, {300, 1620}));
    player.Add(action(InputAction::Kind::Down, 0.1, {100, 1820}));  // added later, plays first
    for (int frame = 1; frame <= 30; ++frame) {
        // A release decided at frame 20 for a moment already gone still happens, in the next frame.
        if (frame == 21) player.Add(action(InputAction::Kind::Up, 0.05, {500, 1420}));
        player.Advance(frame / 60.0, *systems.input);
        Frame();
    }
    ASSERT_EQ(seen.size(), 30u);
    // 0.1 s is frame 6, at index 5, and 0.2 s is frame 12, at index 11.
    EXPECT_TRUE(seen[5].down);
    EXPECT_EQ(seen[5].at, (Vector2{100, 100}));
    EXPECT_EQ(seen[11].at, (Vector2{300, 300}));
    EXPECT_TRUE(seen[19].held);
    // Added before frame 21 is advanced, the overdue release shows at index 20, while index 19
    // still has the button held.
    EXPECT_TRUE(seen[20].up);
    EXPECT_EQ(seen[20].at, (Vector2{500, 500}));
    EXPECT_TRUE(player.Done());
}

}  // namespace

namespace {

// Every kind of action in its shortest text, awkward numbers and all, reads back as written.
TEST(InputScriptWriter, WhatItWritesReadsBackAsTheSameActions) {
    // Sets both ends to the same point, as the parser is expected to do for kinds with a single
    // position; the drag below sets its own end.
    const auto make = [](InputAction::Kind kind, double at, Vector2 p, std::string text = {}, Key key = Key::None) {
        InputAction a;
        a.kind = kind;
        a.at = at;
        a.from = a.to = p;
        a.text = std::move(text);
        a.key = key;
        return a;
    };
    std::vector<InputAction> actions = {
        make(InputAction::Kind::Down, 1.0 / 60.0, {540.25f, 1452.0f}),
        make(InputAction::Kind::Move, 0.033333, {1.0f / 3.0f, 1e-7f}),
        make(InputAction::Kind::Up, 179.983333, {-12.5f, 1919.9999f}),
        make(InputAction::Kind::Tap, 180, {0, 0}),
        make(InputAction::Kind::Click, 181, {}, "Item (Clone)"),
        make(InputAction::Kind::Type, 182, {}, " Żółw  Franek"),
    };
    // All the keys share the time 190, so they match by index just if reading keeps the written
    // order of actions at equal times.
    for (Key k : {Key::Escape, Key::Backspace, Key::Delete, Key::Left, Key::Right, Key::Home, Key::End, Key::Return,
                  Key::Tab, Key::Space, Key::Up, Key::Down, Key::Paste})
        actions.push_back(make(InputAction::Kind::Key, 190, {}, {}, k));
    InputAction drag = make(InputAction::Kind::Drag, 200, {1, 2});
    drag.to = {3.5f, 4.25f};
    drag.seconds = 0.1;
    actions.push_back(drag);

    // The list is already in time order. Otherwise the parser's sorting would move actions and the
    // comparison by index would fail.
    const auto read = ParseInputScript(WriteInputScript(actions));
    ASSERT_TRUE(read.errors.empty()) << read.errors.front();
    ASSERT_EQ(read.actions.size(), actions.size()) << WriteInputScript(actions);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.actions[i].kind, actions[i].kind);
        EXPECT_EQ(read.actions[i].at, actions[i].at);
        EXPECT_EQ(read.actions[i].from, actions[i].from);
        EXPECT_EQ(read.actions[i].to, actions[i].to);
        EXPECT_EQ(read.actions[i].seconds, actions[i].seconds);
        EXPECT_EQ(read.actions[i].key, actions[i].key);
        // A key action is told by its `key`, so whatever text the parser leaves in it is not
        // compared.
        if (actions[i].kind != InputAction::Kind::Key) {
            EXPECT_EQ(read.actions[i].text, actions[i].text);
        }
    }
    // A text no line can hold is left out rather than written as two lines.
    EXPECT_EQ(WriteInputScript({make(InputAction::Kind::Type, 1, {}, "two\nlines")}), "");
}

// What the device did, watched as it takes effect, written and played back, is what the
// world saw, frame by frame: a tap inside one frame, a press that lost its release, a drag.
struct WatchedRecording : UiFixture {
    // GoogleTest leaves TestBody abstract. An empty one lets the fixture be created as a plain
    // object, so that a single test can have two engines, one after the other.
    void TestBody() override {}
};

TEST(InputScriptWriter, AWatchedGesturePlaysBackFrameForFrame) {
    std::vector<PointerLog::Seen> played, replayed;
    std::string written;
    {
        // Lives in an inner scope, so the recorded engine is gone before the replaying one is
        // made.
        WatchedRecording live;
        live.engine.CreateObject("log").AddComponent<PointerLog>(&played);
        std::vector<InputAction> recorded;
        std::int64_t frame = 0;
        // Watch is set on the class and not on one input system, and the callback refers to locals
        // of this scope, so it has to be removed before the scope ends.
        InputSystem::Watch([&](const InputAction& a) {
            InputAction timed = a;
            // `frame` goes up before the frame runs, so an action that takes effect in frame n is
            // stamped n/60, the very time the replay hands to Advance for that frame.
            timed.at = static_cast<double>(frame) / 60.0;
            recorded.push_back(timed);
        });
        InputSystem& in = *live.systems.input;
        const auto next = [&] {
            ++frame;
            live.Frame();
        };
        next();
        in.QueuePointerDown({100, 100});
        in.QueuePointerUp({100, 100});  // a tap inside one frame: its release waits a frame
        next();
        next();
        in.QueuePointerDown({200, 300});
        next();
        in.QueuePointerMove({250, 320});
        // Two moves before one frame: the log takes one sample a frame, so the replay has to end
        // that frame at the same point.
        in.QueuePointerMove({260, 330});
        next();
        in.QueuePointerDown({400, 500});  // the release was lost: the old press ends first
        next();
        next();
        in.QueueKey(Key::Space);
        in.QueuePointerUp({410, 510});
        next();
        // Idle frames give releases that were held back time to take effect and be recorded before
        // the watch ends.
        for (int i = 0; i < 3; ++i) next();
        InputSystem::Watch(nullptr);
        written = WriteInputScript(recorded);
    }
    WatchedRecording replay;
    replay.engine.CreateObject("log").AddComponent<PointerLog>(&replayed);
    const auto parsed = ParseInputScript(written);
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    InputPlayer player(parsed.actions);
    // Runs exactly as many frames as were recorded, counting from 1 to match the recorded stamps.
    for (std::size_t f = 1; f <= played.size(); ++f) {
        player.Advance(static_cast<double>(f) / 60.0, *replay.systems.input);
        replay.Frame();
    }
    ASSERT_EQ(replayed.size(), played.size());
    for (std::size_t f = 0; f < played.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1) + "\n" + written);
        EXPECT_EQ(replayed[f].down, played[f].down);
        EXPECT_EQ(replayed[f].held, played[f].held);
        EXPECT_EQ(replayed[f].up, played[f].up);
        EXPECT_EQ(replayed[f].at, played[f].at);
    }
}

}  // namespace

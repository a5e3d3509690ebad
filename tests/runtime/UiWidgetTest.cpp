/*
 * Drives buttons, image fills and text fields through simulated input and direct calls, then reads
 * back their state. Both fixtures put one control on the canvas that UiFixture supplies and add a
 * way to observe or feed it: a log of listener calls, or helpers that queue input and run a frame.
 * Tap, Type and Key send input through the frame's own handling, while Click and Focus go straight
 * to the control. The selection and the clipboard hook belong to UiSystem, not to a control.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The base class provides the canvas before these members are made, and buttonObject must stay
// above button, which is looked up on it. Listeners capture calls by reference, so it records
// their order across clicks.
struct ButtonTest : UiFixture {
    SceneObject& buttonObject = ui::MakeButton(canvas, "Buy", {0, 0}, {300, 120}, "Buy");
    Button& button = *buttonObject.GetComponent<Button>();
    std::vector<std::string> calls;
};

TEST_F(ButtonTest, SceneListenersRunFirstThenCodeListenersInTheOrderAdded) {
    button.AddListener([&] { calls.push_back("code 1"); });
    button.AddSceneListener([&] { calls.push_back("scene"); });
    button.AddListener([&] { calls.push_back("code 2"); });
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "code 1", "code 2"}));
}

TEST_F(ButtonTest, RemovingAllListenersKeepsTheScenesOnes) {
    button.AddSceneListener([&] { calls.push_back("scene"); });
    button.AddListener([&] { calls.push_back("code"); });
    button.AddListener([&] { calls.push_back("code again"); });
    button.RemoveAllListeners();
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));
    EXPECT_EQ(button.SceneListenerCount(), 1);
    EXPECT_EQ(button.ListenerCount(), 0);
}

TEST_F(ButtonTest, OneCodeListenerCanBeRemovedAlone) {
    const auto first = button.AddListener([&] { calls.push_back("first"); });
    button.AddListener([&] { calls.push_back("second"); });
    button.RemoveListener(first);
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

// The running listener clears the list it was called from and then adds to it. The new entry has
// to wait for the second click; if it also ran in the first, calls would be old, new, new.
TEST_F(ButtonTest, AListenerThatReplacesTheListenersDoesNotRunTheNewOnesInTheSameClick) {
    button.AddListener([&] {
        calls.push_back("old");
        button.RemoveAllListeners();
        button.AddListener([&] { calls.push_back("new"); });
    });
    button.Click();
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"old", "new"}));
}

TEST_F(ButtonTest, AClickSelectsTheButtonBeforeItsListenersRun) {
    SceneObject& other = ui::MakeButton(canvas, "Other", {0, 400}, {300, 120}, "Other");
    // With the other button selected first, the name Buy can only come from this tap moving the
    // selection before the listener reads it.
    other.GetComponent<Button>()->Click();
    std::string selectedDuringClick;
    button.AddSceneListener([&] { selectedDuringClick = UiSystem::SelectedObject() ? UiSystem::SelectedObject()->name : ""; });
    Tap(CentreOf(buttonObject));
    EXPECT_EQ(selectedDuringClick, "Buy");
}

TEST_F(ButtonTest, ANonInteractableButtonIgnoresClicks) {
    button.AddSceneListener([&] { calls.push_back("scene"); });
    button.interactable = false;
    // Both routes are tried, the pointer and the direct call, as each must respect interactable.
    Tap(CentreOf(buttonObject));
    button.Click();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, PressAndReleaseOnTheButtonClicksButReleaseElsewhereDoesNot) {
    button.AddSceneListener([&] { calls.push_back("click"); });
    const Vector2 c = CentreOf(buttonObject);
    Press(c);
    Release({c.x + 500, c.y + 500});
    EXPECT_TRUE(calls.empty());
    // A full tap afterwards gives exactly one call, so the abandoned press left nothing behind to
    // be counted later.
    Tap(c);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ButtonTest, ACopyKeepsTheScenesListenersButNotThoseAddedByCode) {
    button.AddSceneListener([&] { calls.push_back("scene"); });
    button.AddListener([&] { calls.push_back("code"); });
    // The copied listener still refers to this test's calls, so a click on the copy is logged here
    // as well.
    SceneObject& copy = engine.Instantiate(buttonObject, {&canvas});
    copy.GetComponent<Button>()->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));
}

TEST_F(ButtonTest, TheSelectedControlReadsAsNoneOnceRemoved) {
    button.Click();
    ASSERT_EQ(UiSystem::SelectedObject(), &buttonObject);
    engine.Destroy(UiSystem::SelectedObject());
    // The selection reads as null straight after Destroy, before a frame has run, and stays null
    // once one has.
    EXPECT_EQ(UiSystem::SelectedObject(), nullptr);
    Frame();
    EXPECT_EQ(UiSystem::SelectedObject(), nullptr);
}

TEST(ImageFill, FillAmountIsKeptWithinZeroAndOne) {
    struct Case {
        float set, expected;
    };
    // Values beyond the range stop at its nearer end. NaN needs its own handling, since
    // comparisons with it are false and a plain clamp would let it through; it has to become 0.
    const Case cases[] = {{0.25f, 0.25f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {-0.3f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        Image image;
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.FillAmount(), c.expected) << "set " << c.set;
    }
}

struct TextInputTest : UiFixture {
    SceneObject& field = ui::MakeTextInput(canvas, "Email", {0, 0}, {800, 100}, "e-mail");
    TextInput& input = *field.GetComponent<TextInput>();
    // Queued text reaches a field during the next frame, so the helper runs one and the result can
    // be checked at once.
    void Type(const std::string& s) {
        systems.input->QueueText(s);
        Frame();
    }
    // Inside this struct the plain name Key means the method, so the parameter's type is written
    // with its namespace.
    void Key(engine::Key k) {
        systems.input->QueueKey(k);
        Frame();
    }
};

TEST_F(TextInputTest, TypingGoesOnlyIntoAFocusedFieldExactlyAsTyped) {
    Type("ignored");
    EXPECT_EQ(input.text, "");
    Tap(CentreOf(field));
    ASSERT_TRUE(input.Focused());
    Type(" ala ");
    Type("ma kota ");
    EXPECT_EQ(input.text, " ala ma kota ");
}

TEST_F(TextInputTest, EditingAtTheCaretHandlesMultiByteLetters) {
    // In UTF-8 four of these six letters take two bytes, and each key must move over or remove a
    // whole letter. Two steps left from the end of zażół put the caret between ż and ó, X goes in
    // there, and Delete then takes the ó after it. Home with Delete removes the z.
    input.Focus();
    Type("zażółć");
    Key(Key::Backspace);
    EXPECT_EQ(input.text, "zażół");
    Key(Key::Left);
    Key(Key::Left);
    Type("X");
    EXPECT_EQ(input.text, "zażXół");
    Key(Key::Delete);
    EXPECT_EQ(input.text, "zażXł");
    Key(Key::Home);
    Key(Key::Delete);
    Key(Key::End);
    Type("!");
    EXPECT_EQ(input.text, "ażXł!");
}

TEST_F(TextInputTest, APastePutsTheClipboardsTextInAtTheCaretOnOneLine) {
    Tap(CentreOf(field));
    Type("ab");
    Key(engine::Key::Left);
    Key(engine::Key::Paste);
    EXPECT_EQ(input.text, "ab") << "no clipboard, nothing pasted";
    // The caret stands between a and b. The carriage return and line feed are dropped from the
    // pasted text, so x@yz goes in there and gives ax@yzb.
    engine::UiSystem::SetClipboardHook([] { return std::string("x@y\r\nz"); });
    Key(engine::Key::Paste);
    // The hook is shared by the whole process, so it is cleared before the checks and later tests
    // start without one.
    engine::UiSystem::SetClipboardHook(nullptr);
    EXPECT_EQ(input.text, "ax@yzb");
    EXPECT_EQ(engine::KeyFromName("Paste"), engine::Key::Paste);
}

TEST_F(TextInputTest, APasswordShowsOneBulletPerCharacterAndKeepsTheText) {
    input.password = true;
    input.Focus();
    Type("hasło 1");
    EXPECT_EQ(input.text, "hasło 1");
    // Seven characters give seven bullets, the space included, although ł makes the text eight
    // bytes long.
    EXPECT_EQ(input.DisplayText(), "•••••••");
}

TEST_F(TextInputTest, PressingElsewhereEndsEditingAndReportsTheText) {
    std::vector<std::string> ended;
    input.onEndEdit.push_back([&](const std::string& t) { ended.push_back(t); });
    Tap(CentreOf(field));
    Type("nick");
    Tap({100, 1800});
    EXPECT_FALSE(input.Focused());
    EXPECT_EQ(ended, (std::vector<std::string>{"nick"}));
    // Text typed after the field lost focus must not reach it, so nick stays as it was reported.
    Type("more");
    EXPECT_EQ(input.text, "nick");
}

TEST_F(TextInputTest, TheCharacterLimitCountsLettersNotBytes) {
    input.characterLimit = 3;
    input.Focus();
    // The first three letters take six bytes. A limit counted in bytes would stop after one and a
    // half letters.
    Type("łóżko");
    EXPECT_EQ(input.text, "łóż");
}

TEST_F(TextInputTest, TheShownTextFollowsTheFieldAndThePlaceholderHidesWhenThereIsText) {
    input.password = true;
    input.Focus();
    Type("ab");
    input.Blur();
    // The child components are read after a further frame, so they are checked as the unfocused
    // field leaves them.
    Frame();
    EXPECT_EQ(input.textComponent->text, "••");
    EXPECT_FALSE(input.placeholder->Enabled());
}

TEST_F(TextInputTest, ACopiedFieldShowsItsTextThroughItsOwnChildren) {
    // The copy's references must lead to its own children. If they still led to the first field's,
    // kopia would appear there and the copy's label would stay empty.
    SceneObject& copy = engine.Instantiate(field, {&canvas});
    TextInput& c = *copy.GetComponent<TextInput>();
    c.Focus();
    Type("kopia");
    c.Blur();
    Frame();
    EXPECT_EQ(copy.FindChild("Text")->GetComponent<Text>()->text, "kopia");
    EXPECT_EQ(field.FindChild("Text")->GetComponent<Text>()->text, "");
}

}  // namespace

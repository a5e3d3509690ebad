// The account forms as the home scene builds them: each form's fields, buttons and messages lie
// under its dialog's title band, where the band's art would hide or cut them.
#include "OnlineFixture.h"

#include <functional>

namespace {

using engine::SceneObject;

struct FormsLayoutTest : OnlineFixture {
    engine::RectF RectOf(const SceneObject& o) const { return o.GetComponent<engine::UiRect>()->CanvasRect(); }
};

TEST_F(FormsLayoutTest, NoFieldButtonOrMessageOfAFormMeetsItsTitleBand) {
    Save();
    Start();
    auto* forms = engine.FindObjectOfType<online::AccountForms>();
    ASSERT_NE(forms, nullptr);
    struct Form {
        const char* section;
        std::function<void()> show;
    };
    const Form cases[] = {
        {"LoginSection", [forms] { forms->Open(); }},
        {"RegisterSection", [forms] { forms->ShowRegister(); }},
        {"NicknameSection", [forms] { forms->ShowNickname(); }},
    };
    for (const Form& c : cases) {
        SCOPED_TRACE(c.section);
        c.show();
        Step();
        SceneObject* section = engine.Find(c.section);
        ASSERT_NE(section, nullptr);
        SceneObject* band = section->FindChild("TitleBand");
        ASSERT_NE(band, nullptr);
        const engine::RectF bandRect = RectOf(*band);
        EXPECT_GT(bandRect.h, 100.0f);
        for (const SceneObject* child : section->Children()) {
            // The title reads on the band, and the close button sits on its corner, by design.
            if (child == band || child->name == "Title" || child->name == "CloseForm") continue;
            const engine::RectF meet = RectOf(*child).Intersect(bandRect);
            EXPECT_TRUE(meet.w == 0.0f || meet.h == 0.0f)
                << child->name << " reaches " << meet.h << " units into the title band";
        }
    }
}

// A field keeps its label in sight while it has focus and text: the hint moves into the field's
// top, smaller, clear of the typed text, and goes back once the field is empty and left.
TEST_F(FormsLayoutTest, AFocusedOrFilledFieldKeepsItsLabelAboveItsText) {
    Save();
    Start();
    auto* forms = engine.FindObjectOfType<online::AccountForms>();
    ASSERT_NE(forms, nullptr);
    struct Field {
        const char* name;
        std::function<void()> show;
    };
    const Field cases[] = {
        {"EmailLogin", [forms] { forms->Open(); }},
        {"PasswordLogin", [forms] { forms->Open(); }},
        {"UsernameRegister", [forms] { forms->ShowRegister(); }},
        {"PasswordRegisterVerify", [forms] { forms->ShowRegister(); }},
        {"NicknameField", [forms] { forms->ShowNickname(); }},
    };
    for (const Field& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        Step();
        auto* input = Get<engine::TextInput>(c.name);
        ASSERT_NE(input, nullptr);
        engine::Text* label = input->placeholder.Get();
        engine::Text* typed = input->textComponent.Get();
        ASSERT_TRUE(label && typed);
        // A form opens with its first field focused: the field at rest is an empty one left.
        input->text.clear();
        input->Blur();
        Step();
        const std::string hint = label->text;
        const engine::RectF field = RectOf(input->Object());
        const engine::RectF rest = RectOf(label->Object());
        const float restSize = label->fontSize;
        EXPECT_FALSE(hint.empty());
        EXPECT_TRUE(label->Enabled());

        auto expectRaised = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_TRUE(label->Enabled());
            EXPECT_EQ(label->text, hint);
            EXPECT_LT(label->fontSize, restSize);
            const engine::RectF above = RectOf(label->Object());
            const engine::RectF under = RectOf(typed->Object());
            EXPECT_GE(above.y, under.YMax() - 0.5f) << "the label meets the text";
            EXPECT_GE(under.y, field.y - 0.5f);
            EXPECT_LE(above.YMax(), field.YMax() + 0.5f);
            // Both still fit what they show, at the size the player reads.
            EXPECT_GE(above.h, label->fontSize * engine::Text::kLargeScale);
            EXPECT_GE(under.h, typed->fontSize * engine::Text::kLargeScale);
        };
        Click(c.name);
        Step();
        ASSERT_TRUE(input->Focused());
        expectRaised("focused and empty");
        input->Insert("ab");
        Step();
        expectRaised("focused with text");
        input->Blur();
        Step();
        expectRaised("left with text");

        Click(c.name);
        input->text.clear();
        input->Blur();
        Step();
        EXPECT_TRUE(label->Enabled());
        EXPECT_EQ(label->fontSize, restSize);
        const engine::RectF back = RectOf(label->Object());
        EXPECT_EQ(back.y, rest.y);
        EXPECT_EQ(back.h, rest.h);
    }
}

}  // namespace

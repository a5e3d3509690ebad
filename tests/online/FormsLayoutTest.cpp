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

}  // namespace

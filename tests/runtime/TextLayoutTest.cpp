// How texts are set: the measure's line breaks, the global text scale that grows each text only
// as far as its own rectangle has room, and the drawn pixels staying inside the measured box.
#include "UiFixture.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/TextMeasure.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The slack is allowed on each of the four sides, so rounding of up to half a unit does not count
// as leaving the rectangle.
bool Inside(const RectF& inner, const RectF& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.XMax() <= outer.XMax() + slack &&
           inner.YMax() <= outer.YMax() + slack;
}

// A wrap width of 0 means no wrapping, so this is the full width of the text's longest line.
float WidthOf(const std::string& text, int px = 40) { return TextMeasure::Lay(text, px, 0).width; }

// Sets the built assets as root and clears the measure on the way in and out, so nothing measured
// for one test is carried into the next.
struct TextLayoutTest : UiFixture {
    std::filesystem::path previous = Resources::Root();
    TextLayoutTest() {
        Resources::SetRoot(TP_BUILD_ASSETS);
        TextMeasure::Clear();
    }
    ~TextLayoutTest() override {
        // The scale applies to all texts, so leaving it large would change the sizes that later
        // tests measure.
        Text::SetScale(1.0f);
        TextMeasure::Clear();
        Resources::SetRoot(previous);
    }
    // The default size matches the one WidthOf() measures at, so widths from there can be used for
    // rectangles here.
    Text& MakeText(Vector2 size, const std::string& text, float fontSize = 40) {
        return *ui::MakeText(canvas, "Text", {0, 0}, size, text, fontSize).GetComponent<Text>();
    }
};

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndAtTheLastSpaceThatFits) {
    ASSERT_TRUE(TextMeasure::Available());
    // One unit more than this is room for two words but not for the third. The same width shows
    // that a run of spaces shrinks to one, since the three spaces would otherwise not fit.
    const float twoWords = WidthOf("one two");
    struct Case {
        const char* text;
        float wrap;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", twoWords + 1, {"one two", "three"}},
        {"one two three", 10000, {"one two three"}},
        {"one\ntwo three", 10000, {"one", "two three"}},
        {"one\n\ntwo", 0, {"one", "", "two"}},
        {"one   two", twoWords + 1, {"one two"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextMeasure::Lay(c.text, 40, c.wrap).lines, c.lines) << c.text << " / " << c.wrap;

    const TextLines three = TextMeasure::Lay("one two three", 40, twoWords + 1);
    const TextLines one = TextMeasure::Lay("one", 40, 0);
    // Two lines need not be exactly twice as high as one, so the check asks only for clearly more
    // than one line.
    EXPECT_GT(three.height, one.height * 1.8f);
    EXPECT_LE(three.width, twoWords + 1);
}

TEST_F(TextLayoutTest, AWordLongerThanALineIsCutIntoPiecesThatFit) {
    const std::string word = "Zażółćgęśląjaźń";  // every cut must fall between whole characters
    // A third of the width forces at least three pieces, and with the "a" in front that makes four
    // lines or more.
    const float wrap = WidthOf(word) / 3;
    const TextLines l = TextMeasure::Lay("a " + word, 40, wrap);
    ASSERT_GE(l.lines.size(), 4u);
    std::string joined;
    // Starts at 1 because the long word begins on a line of its own and leaves the "a" alone on
    // the first. Joining the pieces shows that no byte was lost or doubled by the cuts.
    for (std::size_t i = 1; i < l.lines.size(); ++i) {
        EXPECT_LE(WidthOf(l.lines[i]), wrap) << l.lines[i];
        joined += l.lines[i];
    }
    EXPECT_EQ(l.lines.front(), "a");
    EXPECT_EQ(joined, word);
}

// Large text: as large as wanted where there is room, as large as fits where there is some, the
// text's own size where there is none; never outside the rectangle it fitted at its own size.
TEST_F(TextLayoutTest, TheScaleGrowsATextOnlyAsFarAsItsRectangleHasRoom) {
    // The height halfway between these two lines leaves room to grow past 40 but not to the full
    // 40 * 1.25 = 50.
    const float lineAt40 = TextMeasure::Lay("Hello", 40, 0).height;
    const float lineAt50 = TextMeasure::Lay("Hello", 50, 0).height;
    const float sentence = WidthOf("A longer sentence that wraps");
    struct Case {
        const char* what;
        Vector2 size;
        const char* text;
        float least, most;  // the size drawn at 1.25
        bool fits;          // inside its rectangle
    } cases[] = {
        {"room to spare", {800, 200}, "Hello", 50, 50, true},
        {"room for part of the growth", {800, (lineAt40 + lineAt50) / 2}, "Hello", 41, 49, true},
        {"wrapping into more lines", {sentence * 0.7f, lineAt40 * 2 + 4}, "A longer sentence that wraps", 40, 49, true},
        {"no room even at its own size", {800, lineAt40 / 2}, "Hello", 40, 40, false},
    };
    for (const Case& c : cases) {
        Text& t = MakeText(c.size, c.text);
        const RectF rect = t.Rect()->CanvasRect();
        // The previous round left the large scale on, so it has to go back before the text's own
        // size is checked.
        Text::SetScale(1.0f);
        EXPECT_EQ(t.LaidOut().fontSize, 40) << c.what;
        EXPECT_EQ(Inside(t.LaidOutBox(), rect), c.fits) << c.what;
        Text::SetScale(Text::kLargeScale);
        EXPECT_GE(t.LaidOut().fontSize, c.least) << c.what;
        EXPECT_LE(t.LaidOut().fontSize, c.most) << c.what;
        // Expects the same answer as at the text's own size: growing must not push a text out, and
        // one that already stuck out still does.
        EXPECT_EQ(Inside(t.LaidOutBox(), rect), c.fits) << c.what;
    }
}

TEST_F(TextLayoutTest, AGrowingTextKeepsItsWordsWhole) {
    // The first word has 6 units to spare at size 40. At 50 it would be a quarter wider and would
    // have to be cut, so growth stops earlier although there is plenty of height.
    Text& t = MakeText({WidthOf("Systemowy") + 6, 400}, "Systemowy (polski)");
    Text::SetScale(Text::kLargeScale);
    EXPECT_EQ(t.LaidOut().lines, (std::vector<std::string>{"Systemowy", "(polski)"}));
    EXPECT_LT(t.LaidOut().fontSize, 50);
    // Cut at its own size already, it may grow on cut.
    Text& narrow = MakeText({WidthOf("Sys"), 1000}, "Systemowy");
    // The word is already cut at size 40 here, so keeping it whole no longer holds back the
    // growth, and the height of 1000 allows the full 50.
    EXPECT_EQ(narrow.LaidOut().fontSize, 50);
}

TEST_F(TextLayoutTest, TheLayoutFollowsTheTextItsSizeAndItsRectangle) {
    Text& t = MakeText({900, 300}, "Hi");
    const float hi = t.LaidOutBox().w;
    // The fields are written directly, with no call to announce it, so each reading of the layout
    // has to notice by itself that something changed.
    t.text = "Hello there";
    EXPECT_GT(t.LaidOutBox().w, hi);
    t.fontSize = 60;
    EXPECT_EQ(t.LaidOut().fontSize, 60);
    t.Rect()->sizeDelta = {200, 300};
    EXPECT_GT(t.LaidOut().lines.size(), 1u) << "a narrower rectangle wraps it";
    t.wrap = false;
    // Without wrapping the text stays on one line even though it is wider than the rectangle.
    EXPECT_EQ(t.LaidOut().lines.size(), 1u);
}

TEST_F(TextLayoutTest, TheBoxFollowsTheAlignment) {
    Text& t = MakeText({800, 200}, "Hi");
    const RectF rect = t.Rect()->CanvasRect();
    // Read once, because alignment moves the box but does not change its size.
    const float w = t.LaidOutBox().w, h = t.LaidOutBox().h;
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        // With y upwards a box is placed by its bottom edge, so text at the top starts at the
        // rectangle's top less the box height.
        float x, y;
    } cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, rect.x, rect.YMax() - h},
        {TextAlign::Center, TextVerticalAlign::Middle, rect.Center().x - w / 2, rect.Center().y - h / 2},
        {TextAlign::Right, TextVerticalAlign::Bottom, rect.XMax() - w, rect.y},
    };
    for (const Case& c : cases) {
        t.alignment = c.align;
        t.verticalAlignment = c.vertical;
        EXPECT_NEAR(t.LaidOutBox().x, c.x, 0.01f);
        EXPECT_NEAR(t.LaidOutBox().y, c.y, 0.01f);
    }
}

// The renderer draws the measured lines: every lit pixel lies in the measured box, and the
// lines fill it, at the text's own size and at large size.
struct DrawnTextTest : TextLayoutTest {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlRenderer> renderer = std::make_unique<SdlRenderer>(sdl);
    DrawnTextTest() {
        SceneObject& eye = engine.CreateObject("Main Camera");
        eye.tag = "MainCamera";
        eye.transform.SetPosition({0, 0, -10});
        // The black background is what lets Ink() take each pixel that is not black as part of the
        // text.
        eye.AddComponent<Camera>()->backgroundColor = Color::Black();
        systems.render->SetRenderer(renderer.get());
    }
    ~DrawnTextTest() override {
        // The render system must let go of the renderer before it is destroyed, and the surface
        // goes last because the SDL renderer draws into it.
        systems.render->SetRenderer(nullptr);
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // The lit pixels' bounding box, on the canvas (y upwards).
    RectF Ink() {
        // Starts as an inside-out box that the first lit pixel turns into a real one. If none is
        // lit, x1 stays at -1 and an empty rectangle is returned.
        int x0 = 1080, x1 = -1, y0 = 1920, y1 = -1;
        for (int y = 0; y < 1920; ++y)
            for (int x = 0; x < 1080; ++x)
                if (static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        if (x1 < 0) return {};
        // Surface rows count downwards, so the lowest lit row gives the bottom edge. Rows 100 to
        // 149 become y = 1920 - 1 - 149 = 1770 with a height of 50, since both end rows count.
        return {static_cast<float>(x0), static_cast<float>(1920 - 1 - y1), static_cast<float>(x1 - x0 + 1),
                static_cast<float>(y1 - y0 + 1)};
    }
};

TEST_F(DrawnTextTest, WhatIsDrawnLiesInTheMeasuredBox) {
    Text& t = MakeText({500, 400}, "Large text for players who need it", 44);
    t.color = Color::White();
    for (float scale : {1.0f, Text::kLargeScale}) {
        Text::SetScale(scale);
        // The scale is set before the frame, so the pixels and the box compared below belong to
        // the same layout.
        Frame();
        const RectF box = t.LaidOutBox();
        const RectF ink = Ink();
        ASSERT_GT(t.LaidOut().lines.size(), 1u);
        // Allows 2 units instead of the usual half, as drawn glyph edges need not stop exactly at
        // the measured ones.
        EXPECT_TRUE(Inside(ink, box, 2.0f)) << scale << ": ink " << ink.x << "," << ink.y << " " << ink.w << "x" << ink.h
                                            << " box " << box.x << "," << box.y << " " << box.w << "x" << box.h;
        EXPECT_GT(ink.w, box.w * 0.9f) << scale;
        // Less is asked of the height than of the width, because line height includes space above
        // and below the letters that holds no ink.
        EXPECT_GT(ink.h, box.h * 0.7f) << scale;
    }
}

}  // namespace

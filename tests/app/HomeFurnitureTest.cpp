// The home scene's controls beside the room's furniture: in each of the five rooms, no button and no
// text of the scene as the program builds it lies over a piece of furniture. The furniture is read
// from its own art, drawn as the game draws it, so a piece moved in the art is judged where it is.
#include "ProgramScenes.h"

#include "platform/ui/Button.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace engine;
using namespace programscenes;

namespace {

// The art's own pixels, one byte of alpha each, at the canvas's 1080 x 1920.
struct Coverage {
    int w = 0, h = 0;
    std::vector<unsigned char> alpha;

    explicit Coverage(const std::filesystem::path& svg) {
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(svg.string().c_str()), SDL_FreeSurface);
        if (!loaded) return;
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
            SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        if (!rgba) return;
        w = rgba->w;
        h = rgba->h;
        alpha.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                alpha[static_cast<std::size_t>(y * w + x)] =
                    static_cast<const unsigned char*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    }

    // Pixels of a canvas rectangle (origin at the bottom left, y up) where the art is more than faint.
    int Covered(const RectF& r) const {
        const int x0 = std::max(0, static_cast<int>(r.x));
        const int x1 = std::min(w, static_cast<int>(r.XMax()));
        const int y0 = std::max(0, static_cast<int>(static_cast<float>(h) - r.YMax()));
        const int y1 = std::min(h, static_cast<int>(static_cast<float>(h) - r.y));
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (alpha[static_cast<std::size_t>(y * w + x)] > 24) ++n;
        return n;
    }
};

bool OnTheRoom(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (p->name == "RoomCanvas") return true;
    return false;
}

TEST(HomeFurnitureTest, NoControlOrTextLiesOverTheFurnitureOfAnyRoom) {
    for (int room = 0; room < 5; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        Program program;
        program.store->SetInt("RoomID", room);
        program.Load(0);
        const Coverage art(std::filesystem::path(TP_ASSETS_DIR) / "Furnitures" / std::to_string(room) / "0.svg");
        ASSERT_EQ(art.w, 1080);
        ASSERT_EQ(art.h, 1920);
        // The room's own layers are the furniture's background; the picture on the wall is a control.
        int judged = 0;
        std::ostringstream over;
        auto judge = [&](const SceneObject& o, const RectF& r) {
            ++judged;
            if (const int n = art.Covered(r); n > 0) over << "\n  " << PathOf(o) << ": " << n << " px";
        };
        for (const auto& o : program.engine.Objects()) {
            if (o->IsRemoved() || !o->ActiveInHierarchy()) continue;
            const Button* b = o->GetComponent<Button>();
            const Image* i = o->GetComponent<Image>();
            const UiRect* r = o->GetComponent<UiRect>();
            const bool drawn = i && i->Enabled() && i->sprite && i->DrawColor().a > 0.01f;
            if (r && (OnTheRoom(*o) ? o->name == "PictureFrame" : (b && b->Enabled()) || drawn)) judge(*o, r->CanvasRect());
        }
        for (const Text* t : VisibleTexts(program.engine))
            if (!OnTheRoom(t->Object())) judge(t->Object(), t->Rect()->CanvasRect());
        // Signed out the nickname shows nothing; signed in it fills its own place under the button.
        const SceneObject* nickname = program.engine.Find("Nickname");
        ASSERT_NE(nickname, nullptr);
        judge(*nickname, nickname->GetComponent<UiRect>()->CanvasRect());
        EXPECT_GT(judged, 10);
        EXPECT_TRUE(over.str().empty()) << "over the furniture:" << over.str();
    }
}

}  // namespace

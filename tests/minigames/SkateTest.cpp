/*
 * Steps the skate runner's scene frame by frame and checks its rules: when the world moves, how
 * the turtle jumps, drops and dies, and how tiles and coins come in, score and are used again.
 * Many tests ride until the turtle lands, move the tiles away, then put a tile, a coin or the
 * turtle itself where the case needs it and run a few frames. Calls made straight on the turtle
 * show their effect at once, while queued keys wait for the next frame. The state lives in the
 * loaded scene, so each test loads one before it touches anything.
 */
#include "SkateScene.h"

#include "minigames/skate/Coin.h"
#include "minigames/skate/CoinsSpawn.h"
#include "minigames/skate/SkateTileSpawn.h"
#include "platform/physics/Body.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

using namespace engine;
using Skate::SkateTile;

namespace {

struct SkateFixture : ::testing::Test, SkateScene {
    Body& TurtleBody() { return *TurtleObject()->GetComponent<Body>(); }
    BoxCollider& TurtleBox() { return *TurtleObject()->GetComponent<BoxCollider>(); }
    // Started, and ridden until the board touches the road.
    void StartAndLand() {
        Load();
        Manager().StartGame();
        // The turtle starts in the air. The limit of 60 frames turns a landing that never comes
        // into a failed assertion instead of an endless loop.
        for (int i = 0; i < 60 && !Turtle().Grounded(); ++i) Frame();
        ASSERT_TRUE(Turtle().Grounded());
    }
    // The tiles out of the turtle's way, so a test can take its time.
    void ClearTheRoad() {
        // Moves only the tiles there are at the call, to a height above the three rows they come
        // in on. One that comes in later keeps its own row and can still hit the turtle.
        for (SkateTile* t : Tiles()) t->GetTransform().SetPosition({8.0f, 4.5f, 0.0f});
    }
    // The first tile at that height.
    SkateTile* TileAt(float y) {
        // An exact comparison works because scrolling changes only x: a tile keeps the very height
        // it was placed at. Gives null when no tile is in that row.
        for (SkateTile* t : Tiles())
            if (t->GetTransform().Position().y == y) return t;
        return nullptr;
    }
};

TEST_F(SkateFixture, TheRunBeginsWithThreeTilesAndTheWorldHeldStillUntilStart) {
    Load();
    auto positions = [&] {
        std::vector<std::pair<float, float>> at;
        for (SkateTile* t : Tiles()) at.push_back({t->GetTransform().Position().x, t->GetTransform().Position().y});
        // Sorted by x, so the comparisons do not depend on the order in which the engine finds the
        // tiles.
        std::sort(at.begin(), at.end());
        return at;
    };
    const auto first = positions();
    // Placed at 10, 18 and 26; the scene's own first frame still ran at the time scale before it.
    const std::vector<std::pair<float, float>> placed{{10.0f, -3.44f}, {18.0f, -0.9f}, {26.0f, -3.44f}};
    ASSERT_EQ(first.size(), placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // One frame at 3 units a second is 0.05, the most a tile may have moved by now.
        EXPECT_NEAR(first[i].first, placed[i].first, 3.0f / 60.0f + 1e-4f);
        EXPECT_EQ(first[i].second, placed[i].second);
    }
    for (SkateTile* t : Tiles()) EXPECT_EQ(t->Object().name, "Block(Clone)");
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Landscape);
    const Vector3 turtleAt = TurtleObject()->transform.Position();
    Seconds(10.0);
    EXPECT_EQ(positions(), first) << "nothing scrolled before Start";
    EXPECT_EQ(TurtleObject()->transform.Position().y, turtleAt.y);
    EXPECT_TRUE(Coins().empty()) << "no wave before Start";
    Manager().StartGame();
    Seconds(1.0);
    // The front tile goes from about 10 to about 7; the 0.06 leaves room for that one early frame
    // of 0.05.
    EXPECT_NEAR(positions().front().first, 10.0f - 3.0f, 0.06f) << "and at 3 units a second once it has";
    // Without this the low front tile could reach the turtle and end the run before the wave is
    // due.
    ClearTheRoad();
    // With the second already ridden this makes 5.1 s, just past the first wave.
    Seconds(4.1);
    EXPECT_FALSE(Coins().empty()) << "the first wave, 5 s into the run";
}

TEST_F(SkateFixture, TwoJumpsBeforeEachLandingAndTheThirdDoesNothing) {
    StartAndLand();
    ClearTheRoad();
    Turtle().Jump();
    // A jump sets the upward speed and does not add to it, so the second one, made in mid-air,
    // gives exactly 15 again.
    EXPECT_FLOAT_EQ(TurtleBody().Velocity().y, 15.0f);
    Frames(10);
    Turtle().Jump();
    EXPECT_FLOAT_EQ(TurtleBody().Velocity().y, 15.0f);
    EXPECT_EQ(Turtle().JumpsLeft(), 0);
    Frames(10);
    const float falling = TurtleBody().Velocity().y;
    ASSERT_LT(falling, 15.0f);
    // No frame runs between reading the speed and this call, so any difference would come from the
    // jump itself.
    Turtle().Jump();
    EXPECT_EQ(TurtleBody().Velocity().y, falling) << "a third jump before landing";
    // Waits for the speed to be exactly zero, which resting on the road gives; the cap is 4 s.
    for (int i = 0; i < 240 && TurtleBody().Velocity().y != 0.0f; ++i) Frame();
    EXPECT_EQ(Turtle().JumpsLeft(), 2) << "landing on the road gives both back";
    EXPECT_TRUE(Turtle().Grounded());
}

TEST_F(SkateFixture, DownBeforeTheFirstLandingIsIgnoredAndAfterItWorksEvenInTheAir) {
    Load();
    Manager().StartGame();
    ASSERT_FALSE(Turtle().Grounded());
    Turtle().Down();
    EXPECT_FALSE(TurtleBox().IsTrigger()) << "not yet landed";
    for (int i = 0; i < 60 && !Turtle().Grounded(); ++i) Frame();
    ClearTheRoad();
    Turtle().Jump();
    Frames(12);
    ASSERT_GT(TurtleObject()->transform.Position().y, Skate::Tuning::kGroundTop + 1.0f) << "in the air";
    // The drop's force over one physics step, on top of gravity.
    const float before = TurtleBody().Velocity().y;
    Turtle().Down();
    // The box turns into a trigger within the call itself, before any physics runs.
    EXPECT_TRUE(TurtleBox().IsTrigger());
    Frame();
    const float g = 9.81f * Skate::Tuning::kGravityScale;
    const float dropped = before - TurtleBody().Velocity().y;
    // Speed lost is force over mass times the 0.02 s step, plus what gravity takes in the same
    // step.
    EXPECT_NEAR(dropped, 400.0f / Skate::Tuning::kTurtleMass * 0.02f + g * 0.02f, 0.6f);
    // With the frame above this is 16 frames, about 0.27 s, so the 0.2 s window has closed.
    Seconds(0.25);
    EXPECT_FALSE(TurtleBox().IsTrigger()) << "solid again after 0.2 s";
}

// A desktop player: Space or Return starts the run, Space or Up jumps, Down drops.
TEST_F(SkateFixture, TheKeysStartJumpAndDrop) {
    Load();
    systems.input->QueueKey(Key::Space);
    Frame();
    ASSERT_TRUE(Manager().gameStarted);
    for (int i = 0; i < 60 && !Turtle().Grounded(); ++i) Frame();
    ClearTheRoad();
    // Space started the run above; now that the run is on, the same key has to jump.
    for (Key k : {Key::Space, Key::Up}) {
        SCOPED_TRACE(static_cast<int>(k));
        while (!Turtle().Grounded() || TurtleBody().Velocity().y != 0.0f) Frame();
        const int before = Turtle().JumpsLeft();
        systems.input->QueueKey(k);
        Frame();
        // Compared with the count read just before the key, so the check holds for whichever key
        // comes first.
        EXPECT_EQ(Turtle().JumpsLeft(), before - 1);
        Seconds(1.5);
    }
    Turtle().Jump();
    Frames(10);
    systems.input->QueueKey(Key::Down);
    Frame();
    EXPECT_TRUE(TurtleBox().IsTrigger());
}

// A drop on the road sinks the turtle into it for a moment; solid again, it comes back up on
// top, riding on, and never out through the road's underside.
TEST_F(SkateFixture, ADropOnTheRoadComesBackUpOnTop) {
    StartAndLand();
    ClearTheRoad();
    const float riding = TurtleObject()->transform.Position().y;
    Turtle().Down();
    Seconds(0.2);
    // Measured as the window ends, while the turtle is still down in the road; a second later it
    // must ride at its old height.
    EXPECT_LT(TurtleObject()->transform.Position().y, riding - 1.0f) << "sunk in";
    Seconds(1.0);
    ASSERT_TRUE(TurtleObject());
    EXPECT_TRUE(Manager().gameStarted);
    EXPECT_NEAR(TurtleObject()->transform.Position().y, riding, 0.05f);
    EXPECT_EQ(Turtle().JumpsLeft(), 2);
}

// For the 0.2 s of a drop the turtle passes through what would end the run, and still collects.
TEST_F(SkateFixture, ThroughADropTheTurtleSurvivesTilesAndStillCollectsCoins) {
    StartAndLand();
    ClearTheRoad();
    Turtle().Jump();
    Frames(15);
    Turtle().Down();
    Frame();
    const Vector3 at = TurtleObject()->transform.Position();
    SkateTile* tile = Tiles().front();
    tile->GetTransform().SetPosition(at);
    tile->SetEnabled(false);  // held where the turtle is
    SceneObject& coin = engine.Spawn(Skate::CoinsSpawn::Instance->coin, {.position = at});
    coin.name = "Coin";
    // Switched off like the tile, so that it stays on the turtle and the pickup does not depend on
    // scrolling.
    coin.GetComponent<Skate::Coin>()->SetEnabled(false);
    // Four frames since the drop, about 0.07 s, well inside the 0.2 s.
    Frames(3);
    EXPECT_TRUE(Manager().gameStarted) << "no death inside the window";
    EXPECT_EQ(Manager().Coins, 1);
    EXPECT_TRUE(coin.IsRemoved() || !coin.ActiveInHierarchy());
}

TEST_F(SkateFixture, TouchingATileOrTheDeadZoneEndsTheRunAndRemovesTheTurtle) {
    for (const char* what : {"tile", "DeadZone"}) {
        SCOPED_TRACE(what);
        // Loads afresh for each case, since the first one leaves no turtle and a time scale of
        // zero.
        StartAndLand();
        if (std::string(what) == "tile") {
            SkateTile* tile = Tiles().front();
            // Close enough to overlap from the start: in two frames a tile at 3 units a second
            // moves only 0.1.
            tile->GetTransform().SetPosition(TurtleObject()->transform.Position() + Vector3{0.6f, 0.0f, 0.0f});
        } else {
            TurtleObject()->transform.SetPosition({Skate::Tuning::kTurtleX, Skate::Tuning::kDeadZoneTop - 0.5f, 0.0f});
        }
        Frames(2);
        EXPECT_EQ(TurtleObject(), nullptr);
        EXPECT_FALSE(Manager().gameStarted);
        EXPECT_TRUE(Manager().Over());
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        EXPECT_TRUE(Skate::SkateTileSpawn::Instance->gameOver);
        EXPECT_TRUE(Skate::CoinsSpawn::Instance->gameOver);
    }
}

TEST_F(SkateFixture, ATileReachingTheBlockScoresOnceAndBringsExactlyOneTileIn) {
    StartAndLand();
    SkateTile* tile = TileAt(-0.9f);
    ASSERT_TRUE(tile);
    // Three frames move a tile just 0.15 units, so it has to be put almost at the block to touch
    // it in time.
    tile->GetTransform().SetPosition({Skate::Tuning::kDeleteX + 0.4f, -0.9f, 0.0f});
    Frames(3);
    EXPECT_EQ(Manager().score, 1.0f);
    EXPECT_EQ(Tiles().size(), 3u);
    std::set<float> heights = {-0.9f, -3.44f, 1.82f};
    int atSpawn = 0;
    for (SkateTile* t : Tiles())
        if (t->GetTransform().Position().x > 11.0f && t->GetTransform().Position().x <= 12.0f) {
            ++atSpawn;
            EXPECT_TRUE(heights.count(t->GetTransform().Position().y));
        }
    EXPECT_EQ(atSpawn, 1);
    EXPECT_EQ(Manager().Score[0]->text, "1");
    // Three tiles from the start and at most one more.
    EXPECT_LE(Skate::SkateTileSpawn::Instance->TilesMade(), 4u) << "the recycled tile is reused";
}

TEST_F(SkateFixture, ATileRecycledAfterGameOverStillScoresButBringsNoSuccessor) {
    StartAndLand();
    // Only the tile spawner is told that the game is over. The manager still runs and time still
    // flows, so the tile can reach the block and score.
    Skate::SkateTileSpawn::Instance->gameOver = true;
    TileAt(-0.9f)->GetTransform().SetPosition({Skate::Tuning::kDeleteX + 0.4f, -0.9f, 0.0f});
    Frames(3);
    EXPECT_EQ(Manager().score, 1.0f);
    EXPECT_EQ(Tiles().size(), 2u);
}

TEST_F(SkateFixture, OtherBodiesDoNotRecycleATile) {
    StartAndLand();
    SkateTile* tile = TileAt(-0.9f);
    // Three units ahead of the turtle, so the tile touches the road but cannot end the run.
    tile->GetTransform().SetPosition({Skate::Tuning::kTurtleX + 3.0f, Skate::Tuning::kGroundTop - 0.2f, 0.0f});  // in the road
    Frames(3);
    EXPECT_EQ(Manager().score, 0.0f);
    EXPECT_EQ(Tiles().size(), 3u);
}

TEST_F(SkateFixture, ATileMadeAtScore50MovesAt5ForItsWholeLife) {
    StartAndLand();
    ClearTheRoad();
    Manager().score = 50.0f;
    Tiles().front()->GetTransform().SetPosition({Skate::Tuning::kDeleteX + 0.4f, 1.82f, 0.0f});
    Frames(2);
    ASSERT_EQ(Manager().score, 51.0f);
    SkateTile* fresh = nullptr;
    for (SkateTile* t : Tiles())
        if (t->GetTransform().Position().x > 11.0f) fresh = t;
    ASSERT_TRUE(fresh);
    // Its successor came in before the point was added: made at 50.
    EXPECT_FLOAT_EQ(fresh->Speed(), 5.0f);
    // A score far above 50 would show in the next second's travel if the speed were worked out
    // again each frame; the tile must still cover 5 units.
    Manager().score = 200.0f;
    const float x0 = fresh->GetTransform().Position().x;
    Seconds(1.0);
    EXPECT_NEAR(x0 - fresh->GetTransform().Position().x, 5.0f, 0.01f);
}

// Waves keep coming every 5 seconds, each a full square one unit apart from the spawn point.
TEST_F(SkateFixture, EveryWaveIsAFullSquareOfCoinsAtTheSpawnPoint) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Load(seed);
        Manager().StartGame();
        engine.Destroy(TurtleObject());  // nobody collects: every coin of a wave stays in sight
        std::set<int> sides;
        for (int wave = 1; wave <= 8; ++wave) {
            while (Skate::CoinsSpawn::Instance->Waves() < wave) Frame();
            const int n = Skate::CoinsSpawn::Instance->GridSize();
            sides.insert(n);
            std::vector<std::pair<int, int>> cells;
            for (SceneObject* c : Coins()) {
                const Vector3 p = c->transform.Position();
                // The wave before is 15 units on by now: what is by the spawn point is this wave.
                if (p.x < Skate::Tuning::kCoinSpawnX - 1.0f) continue;
                // Adds back the one frame the coins have already scrolled, so that the first
                // column rounds to 0.
                const float dx = p.x - Skate::Tuning::kCoinSpawnX + c->GetComponent<Skate::Coin>()->Speed() / 60.0f;
                cells.push_back({static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(p.y - Skate::Tuning::kCoinSpawnY))});
            }
            std::sort(cells.begin(), cells.end());
            // Built in the order the sort gives, by column and then row, so the lists can be
            // compared whole: a side of 2 gives (0,0), (0,1), (1,0), (1,1). A missing, doubled or
            // stray coin fails.
            std::vector<std::pair<int, int>> square;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) square.push_back({i, j});
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 9);
            EXPECT_EQ(cells, square) << "wave " << wave;
        }
        EXPECT_GT(sides.size(), 2u) << "the side is drawn anew each wave";
    }
}

TEST_F(SkateFixture, CoinsTheTurtleMissesLeaveAtTheBlockAndReturnToThePool) {
    Load();
    Manager().StartGame();
    engine.Destroy(TurtleObject());
    std::size_t peak = 0;
    // 3600 frames are 60 s, room for about twelve waves at one every 5 s; asking for 11 below
    // leaves one to spare.
    for (int i = 0; i < 60 * 60; ++i) {
        Frame();
        const std::vector<SceneObject*> alive = Coins();
        peak = std::max(peak, alive.size());
        for (SceneObject* c : alive) ASSERT_GT(c->transform.Position().x, Skate::Tuning::kDeleteX - 0.5f);
    }
    ASSERT_GE(Skate::CoinsSpawn::Instance->Waves(), 11);
    // If coins that left were not used again, the number made would grow with every wave and pass
    // the peak.
    EXPECT_LE(Skate::CoinsSpawn::Instance->CoinsMade(), peak) << "no more coins made than were ever in play at once";
}

TEST_F(SkateFixture, ACoinTouchedAddsOneAndShowsIt) {
    StartAndLand();
    ClearTheRoad();
    // Put one unit ahead and left switched on, so the coin scrolls into the turtle by itself.
    SceneObject& coin = engine.Spawn(Skate::CoinsSpawn::Instance->coin, {.position = TurtleObject()->transform.Position() + Vector3{1.0f, 0.0f, 0.0f}});
    coin.name = "Coin";
    Seconds(1.0);
    EXPECT_EQ(Manager().Coins, 1);
    EXPECT_EQ(Manager().ClaimedCoins[0]->text, "1");
}

// A tile is seen first where it comes in at the right edge; a pad's mark drawn there hides what
// the player must jump or duck. On a 16:9 and a 20:9 phone, each mark lies on screen and clear of
// the last four units of every row the tiles come in on.
TEST_F(SkateFixture, ThePadsMarksLeaveWhereTilesComeInInSight) {
    for (const int longSide : {1920, 2400}) {
        SCOPED_TRACE(longSide);
        // Given as a portrait screen; Frame turns it once the scene asks for landscape, so the
        // long side becomes the width.
        Screen::SetSize(1080, longSide);
        Load();
        Manager().StartGame();
        Frames(3);
        const Camera& cam = *Camera::Main();
        const float right = cam.ViewportToWorldPoint({1.0f, 0.0f, cam.nearClipPlane}).x;
        const float size = Skate::Tuning::kTileSize;
        for (const char* name : {"JumpButtonMark", "DownButtonMark"}) {
            SCOPED_TRACE(name);
            SceneObject* mark = engine.Find(name);
            ASSERT_TRUE(mark && mark->ActiveInHierarchy());
            const Canvas* canvas = nullptr;
            // Climbs from the mark through its parents to the nearest canvas, which is needed to
            // turn canvas units into screen pixels.
            for (const SceneObject* p = mark; p && !canvas; p = p->Parent()) canvas = p->GetComponent<Canvas>();
            ASSERT_TRUE(canvas);
            const RectF r = mark->GetComponent<UiRect>()->CanvasRect();
            const Vector2 lo = canvas->CanvasToScreen({r.x, r.y}), hi = canvas->CanvasToScreen({r.XMax(), r.YMax()});
            const RectF onScreen{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            EXPECT_GE(onScreen.x, 0.0f);
            EXPECT_GE(onScreen.y, 0.0f);
            EXPECT_LE(onScreen.XMax(), static_cast<float>(Screen::Width()));
            EXPECT_LE(onScreen.YMax(), static_cast<float>(Screen::Height()));
            for (const float y : Skate::SkateTileSpawn::kHeights) {
                // The row's last four units as a screen rectangle, one tile high and centred on
                // the row, from its lower left corner to its upper right.
                const Vector3 a = cam.WorldToScreenPoint({right - 4.0f, y - size / 2.0f, 0.0f});
                const Vector3 b = cam.WorldToScreenPoint({right, y + size / 2.0f, 0.0f});
                const RectF lane{a.x, a.y, b.x - a.x, b.y - a.y};
                const RectF overlap = lane.Intersect(onScreen);
                // Counts as covered only when the overlap is over half a pixel both ways, so edges
                // that merely touch, or rounding, do not fail.
                EXPECT_FALSE(overlap.w > 0.5f && overlap.h > 0.5f) << "covers the row at " << y;
            }
        }
    }
}

}  // namespace

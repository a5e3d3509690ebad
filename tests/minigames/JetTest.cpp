#include "JetFixture.h"
#include "pet/OutfitPalette.h"

#include "foundation/SaveKeys.h"
#include "home/HomeContent.h"
#include "minigames/jet/AddScore.h"
#include "minigames/jet/Fly.h"
#include "minigames/jet/Move.h"
#include "minigames/jet/RunStarter.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "support/RecordingAccount.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using TurtleJet::Tuning;

namespace {

// Holds as the y of the view's top as long as the camera is centred on y = 0 and its size is half
// the view's height.
float TopEdge() { return Tuning::kCameraSize; }

// Starts the run as the start control would, without waiting for a clear way.
void StartNow(JetFixture& f) {
    // Going straight to the manager passes RunStarter by, so the caller has to see to it that no
    // wall stands on the turtle.
    f.Manager().StartGame();
    f.Frame();
}

// The first wall to come, stopped where the turtle flies, its gap level with the spawner.
SceneObject& WallAtTheTurtle(JetFixture& f) {
    while (f.Spawner().Live().empty()) f.Frame();
    // The oldest live wall comes first in the list. It still retires 15 seconds after it came, so
    // the reference is meant for short checks.
    SceneObject* wall = f.Spawner().Live().front();
    // The speed goes to zero before the wall is placed, or Move would carry it away from the
    // turtle in the frames that follow.
    wall->GetComponent<TurtleJet::Move>()->speed = 0.0f;
    // Walls come up to kHeight above or below kSpawnerY. Fixing y here lets the callers work out
    // the gap's edges from kSpawnerY alone.
    wall->transform.SetPosition({Tuning::kTurtleX, Tuning::kSpawnerY, 0});
    return *wall;
}

TEST_F(JetFixture, TheTurtleHangsStillUntilTheRunStartsThenFalls) {
    Load();
    EXPECT_FALSE(TurtleBody().Simulated());
    // Ten seconds of walls flying past a turtle that touches nothing.
    Frames(600);
    EXPECT_FALSE(Spawner().Live().empty());
    // Exact equality is right here: a body that is not simulated is not moved by gravity, so even
    // a tiny drift is an error.
    EXPECT_EQ(Turtle().transform.Position(), (Vector3{Tuning::kTurtleX, Tuning::kTurtleY, 0}));
    EXPECT_FALSE(Over());
    EXPECT_EQ(Manager().score, 0.0f);

    // The walls are moved out of the way, so the fall itself is all there is to see.
    for (SceneObject* o : Spawner().Live()) o->transform.SetPosition({30, 0, 0});
    StartNow(*this);
    EXPECT_TRUE(TurtleBody().Simulated());
    // Half a second. A steady fall covers about g/8 in that time, so the 0.5 unit below asks for a
    // gravity of roughly 4 or more.
    Frames(30);
    EXPECT_LT(Turtle().transform.Position().y, Tuning::kTurtleY - 0.5f);
    EXPECT_LT(TurtleBody().Velocity().y, 0.0f);
}

TEST_F(JetFixture, ThePilotWearsThePlayersColours) {
    // The colours are saved before Load, since nothing later in this test would make the figure
    // read them again. Two different indices reveal parts that were swapped or given one shared
    // colour.
    store->SetInt(foundation::SaveKeys::PartColor("shell"), 3);
    store->SetInt(foundation::SaveKeys::PartColor("head"), 5);
    Load();
    const auto palette = pet::OutfitPalette::Colors();
    SceneObject* figure = Turtle().FindChild("Figure");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->FindChild("shell")->GetComponent<SpriteRenderer>()->color, palette[3]);
    EXPECT_EQ(figure->FindChild("head")->GetComponent<SpriteRenderer>()->color, palette[5]);
}

TEST_F(JetFixture, EveryPressGivesTheSameUpwardSpeedUnlessCloseUnderTheTop) {
    // `lifts` picks the expectation: true means the velocity becomes exactly (0, kVelocity) and
    // onFlap fires once a press; false means the velocity stays as `moving` and onFlap stays
    // silent.
    struct Case {
        const char* what;
        bool space;
        int presses;      // in successive frames
        float y;          // where the turtle is when pressed
        Vector2 moving;   // what it was doing
        bool lifts;
    };
    // The line where presses stop working is two units below the top and belongs to the blocked
    // side: top - 2.05 still lifts, top - 2.0 does not.
    const float top = TopEdge();
    // Gravity off, so the body keeps exactly what it was given until a press changes it.
    const Case cases[] = {
        {"a tap while falling", false, 1, 0.0f, {0.0f, -6.0f}, true},
        {"Space while falling", true, 1, 0.0f, {0.0f, -6.0f}, true},
        {"a tap replaces a sideways drift too", false, 1, 0.0f, {1.5f, 2.0f}, true},
        {"two quick taps do not add up", false, 2, 0.0f, {0.0f, -6.0f}, true},
        {"three quick Spaces do not add up", true, 3, 0.0f, {0.0f, -1.0f}, true},
        {"just under the two-unit line", false, 1, top - 2.05f, {0.0f, 0.0f}, true},
        {"on the two-unit line", false, 1, top - 2.0f, {0.0f, 0.0f}, false},
        {"above the line", true, 1, top - 1.5f, {0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        for (SceneObject* o : Spawner().Live()) o->transform.SetPosition({30, 0, 0});
        StartNow(*this);
        auto* fly = Turtle().GetComponent<TurtleJet::Fly>();
        int flaps = 0;
        // Flaps are counted apart from the velocity, so a blocked press that still announced a
        // flap would be caught.
        fly->onFlap = [&flaps] { ++flaps; };
        TurtleBody().SetGravityScale(0.0f);
        TurtleBody().SetPosition({Tuning::kTurtleX, c.y});
        TurtleBody().SetVelocity(c.moving);
        for (int i = 0; i < c.presses; ++i) {
            // A press replaces the velocity instead of adding to it: from -6 the turtle goes to
            // kVelocity, not kVelocity - 6, and a second press leaves it at kVelocity.
            c.space ? Space() : Tap();
            Frame();  // the press
            if (c.lifts) {
                EXPECT_FLOAT_EQ(TurtleBody().Velocity().x, 0.0f);
                EXPECT_FLOAT_EQ(TurtleBody().Velocity().y, Tuning::kVelocity);
            } else {
                EXPECT_EQ(TurtleBody().Velocity(), c.moving);
            }
            Frame();  // the release
        }
        EXPECT_EQ(flaps, c.lifts ? c.presses : 0);
    }
}

TEST_F(JetFixture, AFlightNeverLeavesTheTopOfTheView) {
    Load();
    for (SceneObject* o : Spawner().Live()) o->transform.SetPosition({30, 0, 0});
    // Ten seconds is long enough for new walls to come, and hitting one would end the run and take
    // the turtle away.
    Spawner().SetEnabled(false);
    StartNow(*this);
    float highest = -1e9f;
    // Tapping as fast as a finger can, for ten seconds.
    for (int i = 0; i < 600; ++i) {
        // One tap every 8 frames is 7.5 a second, 75 in the whole loop.
        if (i % 8 == 0) Tap();
        Frame();
        highest = std::max(highest, Turtle().transform.Position().y);
    }
    // The turtle must have risen past the line where presses stop working; otherwise the upper
    // limit below would pass without being put to the test.
    EXPECT_GT(highest, TopEdge() - 2.0f);
    EXPECT_LT(highest + Tuning::kTurtleRadius, TopEdge());
}

TEST_F(JetFixture, WallsComeAtRegularIntervalsAtRandomHeightsAndMoveLeft) {
    Load(3);
    std::vector<double> comes;
    std::vector<float> heights;
    std::size_t seen = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        Frame();
        const auto live = Spawner().Live();
        // A new wall is noticed by the list growing. That works because the loop lasts 12 seconds
        // and a wall lives 15, so none leaves in a frame where another comes and hides it.
        if (live.size() > seen) {
            comes.push_back(Now());
            heights.push_back(live.back()->transform.Position().y);
            // The wall may already have moved for one frame when it is first seen, hence the
            // tolerance of kSpeed / 60.
            EXPECT_NEAR(live.back()->transform.Position().x, Tuning::kSpawnerX, Tuning::kSpeed / 60.0f + 1e-4f);
        }
        seen = live.size();
    }
    ASSERT_GE(comes.size(), 4u);
    // The first once more than the interval has passed; then one each interval, to a frame.
    EXPECT_GT(comes[0], Tuning::kMaxTime);
    EXPECT_LT(comes[0], Tuning::kMaxTime + 2.5 / 60.0);
    for (std::size_t i = 1; i < comes.size(); ++i) EXPECT_NEAR(comes[i] - comes[i - 1], Tuning::kMaxTime, 1.5 / 60.0);
    for (float y : heights) {
        EXPECT_GE(y, Tuning::kSpawnerY - Tuning::kHeight);
        EXPECT_LE(y, Tuning::kSpawnerY + Tuning::kHeight);
    }
    EXPECT_GT(*std::max_element(heights.begin(), heights.end()) - *std::min_element(heights.begin(), heights.end()), 0.5f);

    SceneObject* first = Spawner().Live().front();
    const float x0 = first->transform.Position().x;
    // One frame three times as long as usual. The wall must cover kSpeed * 0.05, which shows that
    // it moves by elapsed time and not by a fixed step per frame.
    engine.Frame(0.05);
    EXPECT_NEAR(first->transform.Position().x, x0 - Tuning::kSpeed * 0.05f, 1e-4f);
}

TEST_F(JetFixture, EveryWallGoesFifteenSecondsAfterItCameOnScreenOrNot) {
    Load();
    while (Spawner().Live().empty()) Frame();
    const double came = Now();
    Ref<SceneObject> wall(Spawner().Live().front());
    // Held in the middle of the view for its whole life.
    wall->GetComponent<TurtleJet::Move>()->speed = 0.0f;
    wall->transform.SetPosition({0, 0, 0});
    // The loop stops two frames short of 15 seconds so that rounding cannot fail it. The three
    // frames after it carry the clock past the limit.
    while (Now() < came + 15.0 - 2.0 / 60.0) {
        Frame();
        ASSERT_TRUE(wall->ActiveInHierarchy()) << "gone early, at " << Now() - came;
    }
    Frames(3);
    // A retired wall is switched off and kept for reuse, not destroyed, so it can still be read
    // here.
    EXPECT_FALSE(wall->ActiveInHierarchy());
    const auto live = Spawner().Live();
    EXPECT_EQ(std::count(live.begin(), live.end(), wall.Get()), 0);
    // A wall that has crossed the view is long past its left edge by then.
    EXPECT_LT(Tuning::kSpawnerX - Tuning::kSpeed * 15.0f + Tuning::kPillarWidth / 2.0f, -4.5f);
}

TEST_F(JetFixture, WallsAreReusedSoALongFlightMakesNoMore) {
    Load();
    // Twenty seconds outlast the first walls' 15-second life, so reuse has begun and the count
    // should have settled before it is noted.
    Frames(60 * 20);
    const std::size_t made = Spawner().ObjectsMade();
    const std::size_t objects = engine.Objects().size();
    Frames(60 * 60);
    EXPECT_EQ(Spawner().ObjectsMade(), made);
    EXPECT_EQ(engine.Objects().size(), objects);
    // The number of walls that can be alive together, plus one. An interval of 2 seconds, for
    // example, would allow 8 + 1 = 9.
    EXPECT_LE(made, static_cast<std::size_t>(std::ceil(15.0f / Tuning::kMaxTime)) + 1);
}

// The turtle held at the spawner's height with gravity off, and every gap there too: it flies
// through each wall's gap in turn.
TEST_F(JetFixture, EachWallPassedPaysOnePointAndThreeCoinsOnce) {
    Load();
    Spawner().height = 0.0f;
    for (SceneObject* o : Spawner().Live()) o->transform.SetPosition({30, 0, 0});
    StartNow(*this);
    TurtleBody().SetGravityScale(0.0f);
    TurtleBody().SetPosition({Tuning::kTurtleX, Tuning::kSpawnerY});
    TurtleBody().SetVelocity({0, 0});
    std::vector<float> scores;
    int passed = 0;
    while (passed < 4) {
        Frame();
        // Counted afresh each frame from the live walls, so no wall counts twice. One has been
        // passed when its right edge is left of the turtle's left edge.
        passed = 0;
        for (SceneObject* o : Spawner().Live())
            if (o->transform.Position().x + Tuning::kPillarWidth / 2.0f < Tuning::kTurtleX - Tuning::kTurtleRadius) ++passed;
        ASSERT_FALSE(Over());
        // Ends the loop if walls stop coming; without it the test would hang.
        ASSERT_LT(Now(), 60.0);
    }
    // Half a second more gives a wall that pays twice the time to show it. Four walls must still
    // give 4 points and 4 * 3 = 12 coins.
    Frames(30);
    EXPECT_EQ(Manager().score, 4.0f);
    EXPECT_EQ(Manager().money, 12);
    EXPECT_EQ(Manager().scoreText[0]->text, "4");
    EXPECT_EQ(Manager().moneyText[0]->text, "12");
}

TEST_F(JetFixture, TouchingAnySolidPartEndsTheRun) {
    struct Case {
        const char* what;
        const char* part;  // a child of the wall, or the ground
    };
    const Case cases[] = {{"the top pillar", "Top"}, {"the bottom pillar", "Bottom"}, {"the ground", "Ground"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        SceneObject* wall = &WallAtTheTurtle(*this);
        StartNow(*this);
        // The run's end removes the turtle. A Ref turns false then, where a plain pointer would
        // dangle.
        Ref<SceneObject> turtle(&Turtle());
        // The saved best starts at zero so that the 2 points set below are a new record, which the
        // end of the run has to store.
        store->SetFloat("TurtleJet", 0.0f);
        Manager().score = 2.0f;
        const SceneObject* part = std::string(c.part) == "Ground" ? engine.Find("Ground") : wall->FindChild(c.part);
        ASSERT_NE(part, nullptr);
        // Just inside the part's edge that faces the open sky.
        const float half = part->GetComponent<BoxCollider>()->Size().y / 2.0f;
        const float edge = std::string(c.part) == "Top" ? part->transform.Position().y - half : part->transform.Position().y + half;
        // The centre goes past the edge into the part by the radius less 0.1, so just 0.1 of the
        // turtle still shows in the open sky.
        const float y = std::string(c.part) == "Top" ? edge + Tuning::kTurtleRadius - 0.1f : edge - Tuning::kTurtleRadius + 0.1f;
        turtle->GetComponent<Body>()->SetPosition({Tuning::kTurtleX, y});
        turtle->GetComponent<Body>()->SetVelocity({0, 0});
        Frames(2);
        EXPECT_TRUE(Over());
        EXPECT_FALSE(Manager().gameStarted);
        EXPECT_FALSE(turtle) << "the run manager takes the turtle away";
        EXPECT_EQ(Manager().scoreText[1]->text, "Score: 2");
        EXPECT_FLOAT_EQ(store->GetFloat("TurtleJet"), 2.0f);
    }
}

TEST_F(JetFixture, TheGapItselfIsSafe) {
    Load();
    WallAtTheTurtle(*this);
    StartNow(*this);
    TurtleBody().SetGravityScale(0.0f);
    // Highest, middle and lowest place in the gap. The outer two leave 0.05 between the turtle's
    // edge and the pillar.
    for (float dy : {Tuning::kGap / 2.0f - Tuning::kTurtleRadius - 0.05f, 0.0f, -(Tuning::kGap / 2.0f - Tuning::kTurtleRadius - 0.05f)}) {
        TurtleBody().SetPosition({Tuning::kTurtleX, Tuning::kSpawnerY + dy});
        TurtleBody().SetVelocity({0, 0});
        Frames(3);
        EXPECT_FALSE(Over()) << dy;
    }
}

// Whenever the player first presses, early, late, or just as a wall is about to reach the
// turtle, the run starts with the nearest wall ahead at least the start's clearance away.
TEST_F(JetFixture, AFirstPressEarlyOrLateGetsTheSameFairStart) {
    struct Case {
        const char* what;
        double pressAt;      // seconds after the scene opened; 0: when a wall is close ahead
    };
    const Case cases[] = {{"at 0.5 s", 0.5}, {"at 3 s", 3.0}, {"at 10 s", 10.0}, {"with a wall an arm's length ahead", 0.0}};
    const float front = Tuning::kTurtleX + Tuning::kTurtleRadius;
    auto nearestAhead = [&](JetFixture& f) {
        // With no wall ahead the result stays 1e9, which counts as ample clearance. A wall still
        // overlapping the turtle is not skipped and gives a negative distance.
        float nearest = 1e9f;
        for (SceneObject* o : f.Spawner().Live()) {
            if (o->transform.Position().x + Tuning::kPillarWidth / 2.0f < Tuning::kTurtleX - Tuning::kTurtleRadius) continue;
            nearest = std::min(nearest, o->transform.Position().x - Tuning::kPillarWidth / 2.0f - front);
        }
        return nearest;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(7);
        auto* starter = engine.FindObjectOfType<TurtleJet::RunStarter>();
        if (c.pressAt > 0.0) {
            while (Now() < c.pressAt) Frame();
        } else {
            while (nearestAhead(*this) > 1.0f) Frame();
        }
        const double pressed = Now();
        Tap();
        while (!Manager().gameStarted) {
            Frame();
            // A wall passes the turtle once in each interval, so a clear moment has to turn up
            // before a whole interval is over.
            ASSERT_LT(Now(), pressed + Tuning::kMaxTime) << "the start waited too long";
        }
        EXPECT_TRUE(starter->Requested());
        // The distance is measured after the frame that started the run, in which the walls may
        // have moved one more step.
        EXPECT_GE(nearestAhead(*this), Tuning::kStartClearance - Tuning::kSpeed / 60.0f);
        // With a wall at most one unit ahead, starting at once would take about a frame, 0.017 s;
        // more than 0.2 s shows that the press was held back.
        if (c.pressAt == 0.0) {
            EXPECT_GT(Now() - pressed, 0.2) << "it waited for the wall to pass";
        }
        EXPECT_FALSE(Over());
    }
}

// A signed-in player, so the rankings button under the hint answers.
TEST_F(JetFixture, APressOnTheRankingsButtonDoesNotStartTheRun) {
    RecordingAccount cloud;
    cloud.board = {{"Ala", 12.0}};
    pet::Account::Install(&cloud);
    Load();
    SceneObject* button = engine.Find("StartRankingButton");
    ASSERT_NE(button, nullptr);
    auto* rect = button->GetComponent<UiRect>();
    const Vector3 pivot = rect->Position();
    const Vector2 at = rect->GetCanvas()->CanvasToScreen({pivot.x, pivot.y});
    systems.input->QueuePointerDown(at);
    systems.input->QueuePointerUp(at);
    Frames(200);
    EXPECT_TRUE(engine.Find("RankingPanel")) << "the press went to the button";
    EXPECT_FALSE(engine.FindObjectOfType<TurtleJet::RunStarter>()->Requested());
    EXPECT_FALSE(Manager().gameStarted);
    Space();
    Frames(120);
    EXPECT_TRUE(Manager().gameStarted || Over()) << "Space starts it";
}

}  // namespace

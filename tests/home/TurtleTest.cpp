// The turtle's face follows its needs and its activities; its look follows the wardrobe and
// its stains follow meals and scrubbing.
#include "HomeFixture.h"
#include "pet/OutfitPalette.h"

#include <map>
#include <utility>

using namespace engine;
using pet::Turtle;
using Stage = pet::Turtle::Stage;
namespace keys = foundation::SaveKeys;

namespace {

// Checks that the turtle's face, worn parts and stains match the save at the start and then follow
// the calls made during play. Tests that need saved values write them before Start, because the
// starting look is taken from them. A new face takes two steps: the test sets face->stage, then
// ChangeStage swaps the sprites, and RunSeconds lets the delayed check after a meal come due. Dirt
// is the alpha of the stains, and OnEat and OnCleaning keep the save's single stains value in step
// with it.
struct TurtleFaceTest : HomeFixture {};

struct StartCase {
    const char* what;
    int sleeping;
    float energy;
    float health;
    Stage expected;
};

struct TurtleStartTest : HomeFixture, ::testing::WithParamInterface<StartCase> {};

TEST_P(TurtleStartTest, TheStartingFaceComesFromSleepThenEnergyThenHealth) {
    const StartCase& c = GetParam();
    Save(c.energy, c.health);
    // The flag has to be in the save before Start, which picks the starting face from it.
    store->SetInt(keys::kSleeping, c.sleeping);
    Start();
    EXPECT_EQ(face->stage, c.expected);
    const bool asleep = c.expected == Stage::Sleeping;
    EXPECT_EQ(face->sleepingMask->ActiveSelf(), asleep);
    const std::pair<SpritePtr, SpritePtr> shown = {Mouth(), Eyes()};
    // One row per stage a start can end in. A new case that expects another stage needs a row here
    // too, or at() throws.
    const std::map<Stage, std::pair<SpritePtr, SpritePtr>> expected = {
        {Stage::Sleeping, {face->openedMouthSprite, face->sleepingEyes}},
        {Stage::Tired, {face->tiredMouth, face->tiredEyes}},
        {Stage::Ill, {face->illMouth, face->illEyes}},
        {Stage::Normal, {face->normalMouth, face->normalEyes}},
    };
    EXPECT_EQ(shown, expected.at(c.expected));
}

// The energy limit is strict: 29.9 is tired, 30 is not. The rows with two causes at once fix the
// order: energy 10 with the sleep flag set still sleeps, and energy 20 with health 20 is tired,
// not ill.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurtleStartTest,
    ::testing::Values(StartCase{"asleep and exhausted: still asleep", 1, 10, 60, Stage::Sleeping},
                      StartCase{"energy just below 30: tired", 0, 29.9f, 60, Stage::Tired},
                      StartCase{"energy 30 is not tired; health 20 is ill", 0, 30, 20, Stage::Ill},
                      StartCase{"energy 30 and health 30: the scene's own face", 0, 30, 30, Stage::Normal},
                      StartCase{"tired wins over ill", 0, 20, 20, Stage::Tired}));

TEST_F(TurtleFaceTest, EatingShowsTheMunchingMouthForTwoSecondsThenTheNeedsFace) {
    Save(50, 50);
    Start();
    face->stage = Stage::Eating;
    face->ChangeStage();
    EXPECT_EQ(Mouth(), face->eatingSprite);
    // 1.9 s and then 2.1 s in total fall on either side of the two-second mark.
    RunSeconds(1.9);
    EXPECT_EQ(face->stage, Stage::Eating);
    RunSeconds(0.2);
    EXPECT_EQ(face->stage, Stage::Normal);
    EXPECT_EQ(Mouth(), face->normalMouth);
    EXPECT_EQ(Eyes(), face->normalEyes);
}

TEST_F(TurtleFaceTest, TwoMealsWithinTwoSecondsRunTwoChecks) {
    Save(50, 50);
    Start();
    face->stage = Stage::Eating;
    face->ChangeStage();
    RunSeconds(1.0);
    face->stage = Stage::Eating;
    face->ChangeStage();
    // Now 2.1 s after the first meal but only 1.1 s after the second: the second meal does not put
    // off the first one's check.
    RunSeconds(1.1);
    EXPECT_EQ(face->stage, Stage::Normal);  // the first meal's check
    // A marker set by hand. Without it the stage would already be Normal, and the last expectation
    // would hold even if no second check ran.
    face->stage = Stage::OpenedMouth;
    RunSeconds(1.0);
    EXPECT_EQ(face->stage, Stage::Normal);  // and the second's, a second later
}

TEST_F(TurtleFaceTest, SleepAndWakeUpAreSavedAndMoveTheMask) {
    Save(50, 50);
    Start();
    face->stage = Stage::Sleeping;
    face->ChangeStage();
    EXPECT_EQ(Count(keys::kSleeping), 1);
    EXPECT_TRUE(face->sleepingMask->ActiveSelf());
    // A check after a meal leaves the turtle asleep: awake eyes, but mask and save stay.
    face->StateCheck();
    EXPECT_EQ(Eyes(), face->normalEyes);
    EXPECT_TRUE(face->sleepingMask->ActiveSelf());
    EXPECT_EQ(Count(keys::kSleeping), 1);
    // Only here do the mask and the saved flag go back; the eyes become openEyes, not the
    // normalEyes that the check gave.
    face->WakeUp();
    EXPECT_EQ(Mouth(), face->closedMouthSprite);
    EXPECT_EQ(Eyes(), face->openEyes);
    EXPECT_FALSE(face->sleepingMask->ActiveSelf());
    EXPECT_EQ(Count(keys::kSleeping), 0);
}

TEST_F(TurtleFaceTest, MouthOnlyStagesKeepTheEyes) {
    Save(50, 50);
    Start();
    // Tired eyes differ from the normal ones, so a stage that wrongly reset the eyes would show.
    face->stage = Stage::Tired;
    face->ChangeStage();
    for (Stage s : {Stage::ClosedMouth, Stage::OpenedMouth, Stage::Washing, Stage::WashingTeeths}) {
        face->stage = s;
        face->ChangeStage();
        EXPECT_EQ(Eyes(), face->tiredEyes);
    }
    EXPECT_EQ(Mouth(), face->washingTeethsSprite);
}

struct TurtleLookTest : HomeFixture {
    // Finds a part by its object's name. The tests use the result unchecked, so the name must be
    // one of look->parts.
    SpriteRenderer* PartRenderer(const char* name) {
        for (auto& p : look->parts)
            if (p->name == name) return p->GetComponent<SpriteRenderer>();
        return nullptr;
    }
};

TEST_F(TurtleLookTest, TheWardrobesChoicesDressTheTurtleAndMissingOnesKeepTheScene) {
    Save();
    store->SetInt("hat", 3);
    store->SetInt("scarf", -1);
    store->SetInt("glasses", 99);  // no such wearable
    store->SetInt(keys::PartColor("head"), 2);
    store->SetInt(keys::PartColor("tail"), 40);  // no such colour
    Start();
    EXPECT_EQ(PartRenderer("hat")->sprite->ResourcePath(), "Wears/teddy/3");
    EXPECT_EQ(PartRenderer("scarf")->sprite, nullptr);
    EXPECT_EQ(PartRenderer("glasses")->sprite, nullptr);
    EXPECT_EQ(PartRenderer("head")->color, pet::OutfitPalette::Colors()[2]);
    EXPECT_EQ(PartRenderer("shell")->color, pet::OutfitPalette::Colors()[1]);  // no key: the scene's own
    // Index 40 is outside the palette, and the tail shows entry 0.
    EXPECT_EQ(PartRenderer("tail")->color, pet::OutfitPalette::Colors()[0]);
}

TEST_F(TurtleLookTest, SavedDirtLoadsOntoEveryStain) {
    store->SetFloat(keys::kStains, 0.4f);
    Start();
    for (auto& s : look->stains) EXPECT_FLOAT_EQ(s->color.a, 0.4f);
}

TEST_F(TurtleLookTest, SavedDirtAboveOneLoadsAsOne) {
    store->SetFloat(keys::kStains, 1.3f);
    Start();
    for (auto& s : look->stains) EXPECT_FLOAT_EQ(s->color.a, 1.0f);
}

TEST_F(TurtleLookTest, ANeverFedTurtleIsCleanAndHasNoStainsKey) {
    Start();
    for (auto& s : look->stains) EXPECT_EQ(s->color.a, 0.0f);
    EXPECT_FALSE(store->HasKey(keys::kStains));
}

// A meal adds 0.1 while the alpha is below 1, and a scrub takes 0.005 while it is above 0. The
// limit is tested before the step and the result is not clamped, so each end can be overshot by
// one step.
TEST_F(TurtleLookTest, MealsStopAddingPastOneAndScrubsStopTakingPastZero) {
    Start();
    int meals = 0;
    while (look->stains[0]->color.a < 1.0f) {
        look->OnEat();
        ++meals;
    }
    EXPECT_EQ(meals, 10);
    // Ten float additions of 0.1 land just above 1, so an eleventh meal adds nothing.
    EXPECT_FLOAT_EQ(look->stains[0]->color.a, 1.0000001f);
    look->OnEat();
    EXPECT_FLOAT_EQ(store->GetFloat(keys::kStains), 1.0000001f);
    int scrubs = 0;
    while (look->stains[0]->color.a > 0.0f) {
        look->OnCleaning();
        ++scrubs;
    }
    // 200 scrubs take 1.0 and leave about 0.0000009, still above zero, so one more runs and ends
    // at -0.0049991.
    EXPECT_EQ(scrubs, 201);
    EXPECT_NEAR(store->GetFloat(keys::kStains), -0.0049991f, 1e-7);
    look->OnCleaning();
    EXPECT_NEAR(look->stains[2]->color.a, -0.0049991f, 1e-7);

    // From 0.95 a meal is still allowed and gives 1.05; the next finds the alpha past 1 and leaves
    // it.
    look->stains[0]->color.a = 0.95f;
    look->OnEat();
    EXPECT_FLOAT_EQ(look->stains[0]->color.a, 1.05f);
    look->OnEat();
    EXPECT_FLOAT_EQ(look->stains[0]->color.a, 1.05f);
}

}  // namespace

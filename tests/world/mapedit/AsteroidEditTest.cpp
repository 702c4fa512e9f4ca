/*
 * Exercises the editor's changes to asteroids: turning, inserting, copying and deleting them, and
 * changing the list of models they draw from. The selection edits act on the selected marks in the
 * map, so a test sets those before the call. An asteroid of level 0 and its collision copy in
 * fixedAsteroids name each other by index through fixedIndex. Edits that add, move or remove
 * entries must therefore keep both lists and the grid chains matching.
 */
#include "EditFixture.h"

#include "world/mapedit/AsteroidEdit.h"

#include <gtest/gtest.h>

TEST(AsteroidEdit, AnglesComeBackIntoRangeOnce)
{
    struct Case {
        float angle, turn, expected;
    };
    // One full turn is added or taken off at most: 355 + 10 = 365 gives 5 and 3 − 10 = −7 gives
    // 353. Exactly 360 is still in range and stays.
    for (const Case &c : {Case{355, 10, 5}, Case{3, -10, 353}, Case{350, 10, 360}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(wrapEditorAngle(c.angle + c.turn), c.expected);
    }
}

TEST(AsteroidEdit, TheZSliderTurnsTheSelectionAboutItsMeanByTheDifference)
{
    EditFixture f({rockAt(100, 100, 0), rockAt(200, 100, 0), rockAt(900, 900, 0)});
    f.map.asteroids[0].selected = f.map.asteroids[1].selected = true;
    // The slider goes 0 → 10 → 5: turns of +10 and then −5 degrees.
    rotateSelection(f.map, 10.0f, 0.0f, 0.0f);
    // Turning does not move the mean, so the two calls add up to a single turn of 5 degrees about
    // (150, 100).
    rotateSelection(f.map, -5.0f, 0.0f, 0.0f);
    const double t = 5.0 * 3.1416 / 180.0;
    // The first rock starts 50 left of the mean; turned by 5 degrees it lands near (100.19,
    // 95.64).
    EXPECT_NEAR(f.map.asteroids[0].x, 150.0 - 50.0 * std::cos(t), 1e-3);
    EXPECT_NEAR(f.map.asteroids[0].y, 100.0 - 50.0 * std::sin(t), 1e-3);
    EXPECT_NEAR(f.map.asteroids[1].x, 150.0 + 50.0 * std::cos(t), 1e-3);
    EXPECT_NEAR(f.map.asteroids[1].y, 100.0 + 50.0 * std::sin(t), 1e-3);
    EXPECT_FLOAT_EQ(f.map.asteroids[0].a, 5.0f);
    EXPECT_FLOAT_EQ(f.map.asteroids[2].x, 900.0f);
    EXPECT_FLOAT_EQ(f.map.asteroids[2].a, 0.0f);
    // The collision copy stands where the asteroid now is.
    const Asteroid &fixed = f.map.fixedAsteroids[size_t(f.map.asteroids[1].fixedIndex)];
    EXPECT_FLOAT_EQ(fixed.x, f.map.asteroids[1].x);
}

TEST(AsteroidEdit, ASingleSelectedAsteroidOnlyTurnsItsAngles)
{
    EditFixture f({rockAt(100, 100, 0)});
    f.map.asteroids[0].selected = true;
    rotateSelection(f.map, 30.0f, 20.0f, 10.0f);
    // The mean of one asteroid is its own position, so there is no offset to turn.
    EXPECT_FLOAT_EQ(f.map.asteroids[0].x, 100.0f);
    EXPECT_FLOAT_EQ(f.map.asteroids[0].y, 100.0f);
    EXPECT_FLOAT_EQ(f.map.asteroids[0].a, 30.0f);
    EXPECT_FLOAT_EQ(f.map.asteroids[0].b, 20.0f);
    EXPECT_FLOAT_EQ(f.map.asteroids[0].c, 10.0f);
}

TEST(AsteroidEdit, InsertCopyAndDeleteKeepBothListsAndTheGridsInStep)
{
    EditFixture f({rockAt(100, 100, 0), rockAt(600, 600, 3.5f)});
    // Durability is looked up by model, so model 4 gets 100 × 4 = 400.
    f.map.hooks.modelDurability = [](int slot) { return 100.0f * float(slot); };
    const int inserted = insertAsteroid(f.map, 4, 700, 700, 5, 10, 20, 30);
    ASSERT_EQ(inserted, 2);
    const Asteroid &s = f.map.asteroids[2];
    EXPECT_EQ(s.model, 4);
    EXPECT_FLOAT_EQ(s.durability, 400.0f);
    EXPECT_FLOAT_EQ(s.density, 0.0f);
    EXPECT_EQ(f.map.fixedAsteroids[size_t(s.fixedIndex)].fixedIndex, 2);
    // A negative model is refused with −1 and adds nothing; the count of 5 below relies on that.
    EXPECT_EQ(insertAsteroid(f.map, -1, 0, 0, 0, 0, 0, 0), -1);

    f.map.asteroids[0].selected = f.map.asteroids[2].selected = true;
    copySelection(f.map);
    ASSERT_EQ(f.map.asteroids.size(), 5u);
    // Copies go to the end in the order of their originals and take over the selection, so the
    // delete that follows removes the copies and not the originals.
    EXPECT_EQ(marks(f.map), (std::vector<bool>{false, false, false, true, true}));
    EXPECT_FLOAT_EQ(f.map.asteroids[4].x, 700.0f);
    EXPECT_FLOAT_EQ(f.map.asteroids[4].durability, 400.0f);

    f.map.currentAsteroid = 4;
    deleteSelection(f.map);
    ASSERT_EQ(f.map.asteroids.size(), 3u);
    // Index 4 would point past the three asteroids that remain, so the current one is reset.
    EXPECT_EQ(f.map.currentAsteroid, -1);
    // One entry for the first rock, one for the inserted and two for the copies make 4; the rock
    // of density 3.5 has none.
    EXPECT_EQ(f.map.fixedAsteroids.size(), 4u); // the copies' collision entries stay, unnamed
    // Each remaining asteroid of level 0 still names its own copy, which names it back.
    for (int i : {0, 2})
        EXPECT_EQ(f.map.fixedAsteroids[size_t(f.map.asteroids[size_t(i)].fixedIndex)].fixedIndex, i);
    // Every asteroid is chained in the coarse grid once.
    int chained = 0;
    // Each head starts a chain of asteroid indices linked through next, and a negative index ends
    // it. A stale link after the delete would change the count.
    for (int head : f.map.coarseGrid.head)
        for (int i = head; i >= 0; i = f.map.asteroids[size_t(i)].next)
            ++chained;
    EXPECT_EQ(chained, 3);
}

TEST(AsteroidEdit, AsteroidTypesDrawNewModelsForModelZeroAndListedTypes)
{
    EditFixture f({rockAt(1, 1, 0, 0), rockAt(2, 2, 0, 7), rockAt(3, 3, 0, 9)});
    addAsteroidType(f.map, 5);
    EXPECT_EQ(f.map.asteroidModels, std::vector<int>{5});
    // With a single type listed, the draw can only give 5.
    EXPECT_EQ(f.map.asteroids[0].model, 5);
    EXPECT_EQ(f.map.asteroids[1].model, 7); // not a type: kept
    addAsteroidType(f.map, 7);
    // Model 7 is now a listed type, so the second rock is redrawn as well and either type is right
    // for both.
    for (int i : {0, 1})
        EXPECT_TRUE(f.map.asteroids[size_t(i)].model == 5 || f.map.asteroids[size_t(i)].model == 7);
    EXPECT_EQ(f.map.asteroids[2].model, 9);
    deleteAsteroidType(f.map, 5);
    EXPECT_EQ(f.map.asteroidModels, std::vector<int>{7});
    EXPECT_EQ(f.map.asteroids[0].model, 7);
    EXPECT_EQ(f.map.asteroids[1].model, 7);
    deleteAsteroidType(f.map, 7);
    // With no types left to draw from, a rock of the deleted type falls back to model 0, while the
    // unlisted 9 is kept.
    EXPECT_EQ(f.map.asteroids[0].model, 0);
    EXPECT_EQ(f.map.asteroids[2].model, 9);
}

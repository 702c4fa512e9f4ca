#pragma once

#include "math/Random.h"
#include "world/GameWindow.h"

// The game window of a battle that nobody watches (`ovtool battle`): it draws nothing and
// keeps the world on the game's own code path, so a headless battle is the game's battle.
class HeadlessWindow : public GameWindow {
public:
    void setEffectLevel(int) override {}
    void setAsteroidDensity(float) override {}
    void leaveFullScreen() override {}
    void setMultisampling(bool) override {}
    void resetFrameClock() override {}
    Random &presentationRandom() override { return random; }

private:
    // What would only be shown draws from here, never from the battle's generator.
    Random random;
};

#pragma once

#include <functional>

struct Asteroid;

// What unit motion and contact need from the models, which live with the game window. Every
// hook may stay empty (the headless runner, tests); the comment says what stands in then.
struct MotionHooks {
    // The number of frames of a motion of a model; 1 when unset.
    std::function<int(int model, int motion)> frameCount;
    // The collision radius of an asteroid of a model (its size hint); kDefaultAsteroidRadius
    // when unset, the size hint of the substitute model.
    std::function<float(int model)> asteroidRadius;
    // A unit broke an asteroid: spawn its model's explosion effect at it. Nothing when unset.
    std::function<void(const Asteroid &asteroid)> asteroidDestroyed;

    static constexpr float kDefaultAsteroidRadius = 10.0f;

    int frames(int model, int motion) const { return frameCount ? frameCount(model, motion) : 1; }
    float radiusOf(int model) const { return asteroidRadius ? asteroidRadius(model) : kDefaultAsteroidRadius; }
};

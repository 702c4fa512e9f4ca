#pragma once

class Random;

// What the headless parts of the game (world, configuration) may ask of the game window.
// The OpenGL window implements it; tests implement it with plain fields.
class GameWindow {
public:
    virtual ~GameWindow() = default;

    virtual void setEffectLevel(int level) = 0;
    virtual void setAsteroidDensity(float factor) = 0;
    // The configuration turned full screen off: show the window as a normal window.
    virtual void leaveFullScreen() = 0;
    virtual void setMultisampling(bool enabled) = 0;
    virtual void resetFrameClock() = 0;
    // Whether the renderer can run shader programs (known after the OpenGL set-up).
    virtual bool shaderSupport() const { return true; }
    // The generator of what is only shown, never simulated (the menu background): drawing
    // from it leaves a battle's sequence as its seed made it.
    virtual Random &presentationRandom() = 0;
};

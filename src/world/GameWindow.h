#pragma once

#include <QString>

#include <array>
#include <vector>

class EffectTable;
class GameMap;
class Random;
struct CameraMatrices;
struct ModelMarkerPoint;

// What the headless parts of the game (world, configuration, battle) may ask of the game
// window. The OpenGL window implements it; tests implement it with plain fields. The calls
// with a body do nothing without a window (the headless battle runner draws nothing).
class GameWindow {
public:
    virtual ~GameWindow() = default;

    virtual void setEffectLevel(int level) = 0;
    virtual void setAsteroidDensity(float factor) = 0;
    // The configuration turned full screen off: show the window as a normal window.
    virtual void leaveFullScreen() = 0;
    // The configuration menu turned full screen on.
    virtual void enterFullScreen() {}
    virtual void setMultisampling(bool enabled) = 0;
    virtual void resetFrameClock() = 0;
    // Whether the renderer can run shader programs (known after the OpenGL set-up).
    virtual bool shaderSupport() const { return true; }
    // The generator of what is only shown, never simulated (the menu background): drawing
    // from it leaves a battle's sequence as its seed made it.
    virtual Random &presentationRandom() = 0;

    // The first new game of a run: the effect textures and every listed model (false when
    // the model list could not be read).
    virtual void loadEffectTextures() {}
    virtual bool loadModels() { return false; }
    // A map was loaded: its sky, halo and mist pictures become textures.
    virtual void loadMapPictures(GameMap &) {}
    // A texture made from a map picture is no longer used (the map editor removed its halo or
    // mist type).
    virtual void releaseTexture(unsigned texture) { (void)texture; }
    // The name of the model in a slot; empty for an empty slot or without a window.
    virtual QString modelName(int slot) const
    {
        (void)slot;
        return QString();
    }
    virtual void setSceneLoaded(bool) {}
    virtual void placeCamera(float centerX, float centerY, float centerZ, float yaw, float pitch, float distance)
    {
        (void)centerX, (void)centerY, (void)centerZ, (void)yaw, (void)pitch, (void)distance;
    }
    // Draws a frame now, inside the current call (the loading panel moves only this way).
    virtual void redrawNow() {}
    // The model's number of frames in a motion; 1 when unknown.
    virtual int modelFrameCount(int model, int motion) const
    {
        (void)model, (void)motion;
        return 1;
    }
    // The render queue of the next frame: a model at a place, turned about z, x and y
    // (degrees) and scaled; a mounted one with the twelve parameters of a mounted draw.
    virtual bool queueModel(int model, int motion, int frame, float x, float y, float z, float rotZ, float rotX,
                            float rotY, float scale)
    {
        (void)model, (void)motion, (void)frame, (void)x, (void)y, (void)z, (void)rotZ, (void)rotX, (void)rotY,
            (void)scale;
        return false;
    }
    // A marker of the next frame (rings, arrows, previews): its kind and colour code, and the
    // unit it stands for (−1 for none).
    virtual bool queueMarker(float x, float y, float z, float size, int relation, int kind, bool flag, int unit)
    {
        (void)x, (void)y, (void)z, (void)size, (void)relation, (void)kind, (void)flag, (void)unit;
        return false;
    }
    // The camera the frame is drawn from: an orbit of `distance` around the centre (radians).
    // The mouse's drag and wheel since the last call, taken by the battle's camera.
    virtual void takeCameraInput(float *zoom, float *yaw, float *pitch) { *zoom = *yaw = *pitch = 0.0f; }
    // The window's size in the mouse's pixels; 0 x 0 without a window.
    virtual void windowSize(int *width, int *height) const { *width = *height = 0; }
    // Puts the cursor at a point of the window (the simple scheme pulls it back to the centre).
    virtual void moveCursor(int x, int y) { (void)x, (void)y; }
    // The matrices the last frame's scene was drawn with, the viewport being the window in
    // the mouse's pixels (y upwards); false without a window or before the first frame.
    virtual bool sceneMatrices(CameraMatrices &out) const
    {
        (void)out;
        return false;
    }
    // The bounding radius of a model (its size hint); 0 when unknown.
    virtual float modelRadius(int model) const
    {
        (void)model;
        return 0.0f;
    }
    virtual bool queueMountedModel(int model, int motion, int frame, float x, float y, float z,
                                   const std::array<float, 12> &parameters)
    {
        (void)model, (void)motion, (void)frame, (void)x, (void)y, (void)z, (void)parameters;
        return false;
    }
    // The graphic effects (world/EffectWiring.cpp): the window's effect table (none without
    // a window: nothing is shown), the marker points of a model's frame (none when unknown)
    // and the effect a model shows when it breaks (−1 none).
    virtual EffectTable *effectTable() { return nullptr; }
    virtual const std::vector<ModelMarkerPoint> *markerPoints(int model, int motion, int frame) const
    {
        (void)model, (void)motion, (void)frame;
        return nullptr;
    }
    virtual int modelExplosionEffect(int model) const
    {
        (void)model;
        return -1;
    }
};

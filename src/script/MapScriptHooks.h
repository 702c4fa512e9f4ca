#pragma once

#include <QString>

#include <functional>

// The battle's camera as the map script sees it and sets it: mode 0 free, 1 orbit around the
// player's unit, 2 behind it, 3 the player and its target; the point it looks at, yaw and
// pitch in radians and the distance.
struct ScriptCamera {
    int mode = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float yaw = 0.0f, pitch = 0.0f, distance = 0.0f;
};

// What the map script's commands reach in the game beyond the battle, the map and the
// interface: the window's size, the camera, the game's state (operation 14), the player's unit
// and the music. Each may stay empty; the export then gives zeros and the command does nothing.
struct MapScriptHooks {
    // The window's size in pixels (the global `interface`).
    std::function<void(int *width, int *height)> windowSize;
    std::function<ScriptCamera()> camera;
    std::function<void(const ScriptCamera &)> setCamera;
    // Operation 14: 0 lock and pause, 1 unlock and resume, 2 player control off, 3 on, 4 won,
    // 5 lost, 6 reveal every unit, 7 stop revealing.
    std::function<void(int control)> control;
    // A unit made or updated with `player` set becomes the one the human flies.
    std::function<void(int unit)> makePlayer;
    // Operation 17.
    std::function<void(const QString &file, bool loop)> playMusic;
};

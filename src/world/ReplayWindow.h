#pragma once

#include "world/HeadlessWindow.h"
#include "world/ReplayFile.h"

#include <map>
#include <utility>

// The window of a replayed battle: it draws nothing and answers what the game's window
// answered when the battle was recorded, tick by tick.
class ReplayWindow : public HeadlessWindow {
public:
    explicit ReplayWindow(const Replay &replay);

    // The answers that changed in this tick hold from now on.
    void enterTick(const ReplayTick &tick);
    // The interface's measure of this tick, when it changed (the caller puts it into the interface).
    const ReplayMeasure *measureChange() const { return m_measure; }
    bool consoleVisible() const { return m_console; }

    int modelFrameCount(int model, int motion) const override;
    float modelRadius(int model) const override;
    void takeCameraInput(float *zoom, float *yaw, float *pitch) override;
    void windowSize(int *width, int *height) const override;
    bool sceneMatrices(CameraMatrices &out) const override;

private:
    std::map<int, float> m_radii;
    std::map<std::pair<int, int>, int> m_frames;
    std::array<int, 2> m_size{};
    std::array<float, 3> m_camera{};
    ReplayMatrices m_matrices;
    bool m_console = false;
    const ReplayMeasure *m_measure = nullptr;
};

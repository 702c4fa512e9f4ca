/*
 * Answers a replayed battle's queries from recorded data. The constructor indexes the recorded
 * radii and frame counts once. Each enterTick then lays that tick's changed answers over the
 * members the getters read, so it has to run before the tick's queries.
 */
#include "world/ReplayWindow.h"

#include "math/ScreenRay.h"
#include "world/ReplaySnapshot.h"

ReplayWindow::ReplayWindow(const Replay &replay)
{
    for (const auto &[model, radius] : replay.radii)
        m_radii.emplace(model, radius);
    for (const auto &f : replay.frameCounts)
        m_frames.emplace(std::pair{f[0], f[1]}, f[2]);
}

void ReplayWindow::enterTick(const ReplayTick &tick)
{
    // The measure lasts one tick, while the other answers keep their last value. The pointer
    // refers into the tick itself, so the tick must outlive its use.
    m_measure = nullptr;
    for (const ReplayAnswer &a : tick.answers) {
        switch (a.channel) {
        case ReplayAnswer::WindowSize: m_size = a.size; break;
        case ReplayAnswer::SceneMatrices: m_matrices = a.measure.matrices; break;
        case ReplayAnswer::CameraInput: m_camera = a.camera; break;
        case ReplayAnswer::Measure: m_measure = &a.measure; break;
        case ReplayAnswer::ConsoleVisible: m_console = a.flag; break;
        default: break;
        }
    }
}

int ReplayWindow::modelFrameCount(int model, int motion) const
{
    const auto it = m_frames.find({model, motion});
    return it == m_frames.end() ? HeadlessWindow::modelFrameCount(model, motion) : it->second;
}

float ReplayWindow::modelRadius(int model) const
{
    const auto it = m_radii.find(model);
    return it == m_radii.end() ? 0.0f : it->second;
}

void ReplayWindow::takeCameraInput(float *zoom, float *yaw, float *pitch)
{
    *zoom = m_camera[0];
    *yaw = m_camera[1];
    *pitch = m_camera[2];
}

void ReplayWindow::windowSize(int *width, int *height) const
{
    *width = m_size[0];
    *height = m_size[1];
}

bool ReplayWindow::sceneMatrices(CameraMatrices &out) const
{
    // Until matrices marked known have arrived, the caller's output stays untouched.
    if (!m_matrices.known)
        return false;
    out = fromReplay(m_matrices);
    return true;
}

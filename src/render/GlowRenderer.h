#pragma once

#include <array>
#include <memory>

class QOpenGLFramebufferObject;
class RenderHost;

// The full-screen glow: the scene is drawn into the 1024 buffer, reduced step by step to 64
// pixels, and the five pictures are added onto the window with their tints. Owns its
// off-screen buffers; they are released with it while the context is current.
class GlowRenderer {
public:
    static constexpr int kGlowBuffers = 5;
    static constexpr int kGlowSizes[kGlowBuffers] = {1024, 512, 256, 128, 64};

    explicit GlowRenderer(RenderHost &host);
    ~GlowRenderer();
    GlowRenderer(const GlowRenderer &) = delete;
    GlowRenderer &operator=(const GlowRenderer &) = delete;

    // Creates the five buffers (the scene's multisampled where the driver can resolve it).
    void create();
    bool created() const { return buffers[0] != nullptr; }
    // Directs drawing into the 1024 buffer.
    void bindScene();
    // Reduces the scene and adds it onto the window. `gap` > 0 runs the gap program on the
    // first two steps; `farPlane` is the scene's.
    void compose(float gap, unsigned gapProgram, float farPlane);

    std::array<std::unique_ptr<QOpenGLFramebufferObject>, kGlowBuffers> buffers;
    std::array<unsigned, kGlowBuffers> textures{};
    // When the scene buffer is multisampled it is resolved into its texture after drawing.
    std::unique_ptr<QOpenGLFramebufferObject> sceneTarget;
    bool dynamicTextureBound = false;

private:
    RenderHost &host;
};

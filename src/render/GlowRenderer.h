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

    // How the five levels reach the window: one draw that samples and adds them all, or one
    // blended quad per level (the reference the single pass is checked against).
    enum class Composition {
        OnePass,
        Layered
    };

    // Creates the five buffers (the scene's multisampled when `multisample` is set and the
    // driver can resolve it) and the composing program. They cost memory and start-up time,
    // so the scene asks for them at its first frame with the glow.
    void create();
    void ensureCreated()
    {
        if (!created())
            create();
    }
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
    // The window was made with antialiasing: the scene buffer is multisampled too.
    bool multisample = false;
    Composition composition = Composition::OnePass;
    unsigned composeProgram = 0;
    // Where the composing program takes each level's tint, found once when it is built.
    std::array<int, kGlowBuffers> tintLocations{};

private:
    void buildComposer();
    void composeLayers(int first, int width, int height);
    RenderHost &host;
};

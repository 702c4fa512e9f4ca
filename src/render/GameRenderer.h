#pragma once

#include "math/Random.h"
#include "render/GlowRenderer.h"
#include "render/ModelTable.h"
#include "render/ShaderLibrary.h"

#include <QString>

#include <array>
#include <cstdint>

class RenderHost;

// The OpenGL base of the game's window: the fixed state, the shader programs, the glow
// buffers, the model table and the effect textures, set up once the context exists.
class GameRenderer {
public:
    static constexpr int kEffectTextures = 256;

    // `seed` starts the generator of rendering-only randomness (stars, effects), which
    // never touches the battle's.
    GameRenderer(RenderHost &host, std::uint32_t seed);
    ~GameRenderer();
    GameRenderer(const GameRenderer &) = delete;
    GameRenderer &operator=(const GameRenderer &) = delete;

    // The state every frame starts from: smooth shading, depth test, textures, back faces as
    // lines and light 0.
    void setBaseState();
    // Extension checks, GLEW, the renderer list and the glow's gap program.
    bool setupOpenGL();
    // "geffect/%d.png" for every effect texture slot.
    void loadEffectTextures();
    // The glow is drawn when bloom is on, the map editor is off and both shaders and
    // off-screen buffers exist.
    bool glowAvailable() const { return shaders.shadersSupported && pixelBuffersSupported; }

    RenderHost &host;
    Random random;
    ShaderLibrary shaders;
    GlowRenderer glow;
    ModelTable modelTable;
    bool pixelBuffersSupported = false;
    std::array<unsigned, kEffectTextures> effectTextures{};
};

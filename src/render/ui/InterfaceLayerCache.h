#pragma once

#include <cstdint>

// The picture of an interface layer that covers the whole window (a menu over its opaque
// background), kept from the frame that drew it. While the layer's signature stays the same the
// next frames copy the picture instead of drawing the panels again: on a software rasteriser a
// menu costs several full-window textured fills, the copy one.
//
// The picture is taken from the window's framebuffer after the layer was drawn there, resolving
// multisampling, so it is exactly what the frame showed. All calls need the window's context.
class InterfaceLayerCache {
public:
    InterfaceLayerCache() = default;
    ~InterfaceLayerCache();
    InterfaceLayerCache(const InterfaceLayerCache &) = delete;
    InterfaceLayerCache &operator=(const InterfaceLayerCache &) = delete;

    // Copies the kept picture into the framebuffer bound for drawing when it was taken with this
    // signature at this size; false (and nothing drawn) otherwise.
    bool restore(std::uint64_t signature, int width, int height);
    // Keeps the framebuffer bound for drawing, `width` x `height` from its corner, under `signature`.
    void store(std::uint64_t signature, int width, int height);
    // Forgets the picture (the layer no longer covers the window); keeps the buffers.
    void forget() { valid = false; }
    // Frees the buffers; the context must be current.
    void release();

private:
    bool ensureBuffers(int width, int height);
    void drawTexture(int width, int height);

    unsigned framebuffer = 0;
    unsigned texture = 0;
    int bufferWidth = 0, bufferHeight = 0;
    std::uint64_t storedSignature = 0;
    bool valid = false;
    // Set when the driver refused the copy: the layer is then always drawn.
    bool broken = false;
};

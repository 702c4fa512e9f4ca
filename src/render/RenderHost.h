#pragma once

#include "common/LogSink.h"

#include <QString>

// What the renderers need of the window that owns the OpenGL context: the log, the mod's
// files, making the context current outside a paint, and the window's own framebuffer and
// size (the widget draws through a framebuffer of its own, not through 0).
class RenderHost : public LogSink {
public:
    virtual QString modPath(const QString &relative) const = 0;
    virtual QString modDirectoryName() const = 0;
    virtual void makeContextCurrent() = 0;
    virtual unsigned windowFramebuffer() const = 0;
    // The window's size in device-independent pixels and in framebuffer pixels.
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    virtual int framebufferWidth() const = 0;
    virtual int framebufferHeight() const = 0;
};

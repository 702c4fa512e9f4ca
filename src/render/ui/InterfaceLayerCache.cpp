/*
 * Copies a drawn full-window layer into a texture and puts it back on later frames. store fills
 * the texture through a framebuffer that ensureBuffers makes or resizes; restore accepts only the
 * signature and size of the last successful store. A failed setup or copy sets broken, which
 * nothing here clears, so both calls then decline and the caller keeps drawing the layer.
 */
#include "render/ui/InterfaceLayerCache.h"

#include <GL/glew.h>

namespace {

// Remembers both framebuffer bindings and puts them back at the end of the scope, on early returns
// too.
struct Bindings {
    GLint draw = 0, read = 0;
    Bindings()
    {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    }
    ~Bindings()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    }
};

// Leaves the framebuffer bound for reading; the caller's Bindings undoes that.
bool multisampled(GLint framebuffer)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(framebuffer));
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    return sampleBuffers > 0;
}

} // namespace

InterfaceLayerCache::~InterfaceLayerCache()
{
    // The owner releases with its context current; nothing is left to a context that is gone.
}

void InterfaceLayerCache::release()
{
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    if (texture)
        glDeleteTextures(1, &texture);
    framebuffer = texture = 0;
    bufferWidth = bufferHeight = 0;
    valid = false;
}

bool InterfaceLayerCache::ensureBuffers(int width, int height)
{
    if (broken || !GLEW_VERSION_3_0)
        return false;
    if (framebuffer && bufferWidth == width && bufferHeight == height)
        return true;
    // A new size starts from nothing. release also zeroes the stored size, which is set again only
    // once the framebuffer is complete.
    release();
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter needs mipmaps, which this texture lacks; without this line
    // drawTexture would sample an incomplete texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, GLuint(boundTexture));
    {
        Bindings keep;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            broken = true;
    }
    if (broken) {
        release();
        return false;
    }
    bufferWidth = width;
    bufferHeight = height;
    return true;
}

void InterfaceLayerCache::store(std::uint64_t signature, int width, int height)
{
    // Cleared first, so that a store that fails leaves no older picture for restore to show.
    valid = false;
    if (!ensureBuffers(width, height))
        return;
    // Errors left by earlier drawing are drained, or the check after the copy would blame the copy
    // for them.
    while (glGetError() != GL_NO_ERROR) {
    }
    {
        Bindings keep;
        // The window's framebuffer, bound for drawing, becomes the source here. Both rectangles
        // have the same size because a multisampled source cannot be scaled while it is resolved.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(keep.draw));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (glGetError() != GL_NO_ERROR) {
        broken = true;
        release();
        return;
    }
    storedSignature = signature;
    valid = true;
}

bool InterfaceLayerCache::restore(std::uint64_t signature, int width, int height)
{
    if (!valid || broken || signature != storedSignature || width != bufferWidth || height != bufferHeight)
        return false;
    Bindings keep;
    if (multisampled(keep.draw)) {
        // A copy into a multisampled buffer is not allowed everywhere: the picture is drawn.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(keep.read));
        drawTexture(width, height);
        return true;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return true;
}

void InterfaceLayerCache::drawTexture(int width, int height)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The texture replaces the current colour, so whatever glColor was last set cannot tint the
    // picture.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The attribute stack saves the matrix mode but not the matrices, so these are pushed and
    // popped by hand.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    // With identity matrices, -1 to 1 spans the viewport. Texture row 0 is the bottom row, as the
    // copy stored it, so nothing is flipped.
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

class RenderHost;

// The mod's shader programs: the renderer list "shader.xml" fills the 64 program slots, in
// the list's order; the glow's gap program is loaded apart. Programs live as long as the
// context.
class ShaderLibrary {
public:
    static constexpr int kShaderSlots = 64;

    explicit ShaderLibrary(RenderHost &host) : host(host) {}
    ShaderLibrary(const ShaderLibrary &) = delete;
    ShaderLibrary &operator=(const ShaderLibrary &) = delete;

    // Checks the extensions and initialises GLEW; false, with the red line, without shader
    // support (GLEW's entry points are still initialised for the rest of the renderer).
    bool initialise();
    // Loads every program of the renderer list; false when the list cannot be read.
    bool loadList();
    // Builds "shader/<name>.vert" and ".frag" into one program; compile and link errors
    // are logged red. 0 without shader support.
    unsigned loadShaderProgram(const QString &name);
    // Builds a program from its two sources; compile and link errors go to `errors` (each
    // with the stage's suffix). The program is returned even when it failed to link.
    static unsigned buildProgram(const QByteArray &vertexSource, const QByteArray &fragmentSource, QStringList *errors);
    // The program of a slot, 0 for none or out of range.
    unsigned program(unsigned slot) const { return slot < unsigned(kShaderSlots) ? programs[slot] : 0; }

    bool shadersSupported = false;
    std::array<unsigned, kShaderSlots> programs{};
    unsigned gapProgram = 0;

private:
    RenderHost &host;
};

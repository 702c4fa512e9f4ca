#pragma once

#include "common/LogSink.h"

#include <QString>

class GameWorld;
class SoundEngine;

// What the game window needs of the engine that owns it: the log, the frame dispatcher
// and the components it finishes setting up in its first OpenGL initialisation.
class EngineLink : public LogSink {
public:
    virtual void advance(int elapsed) = 0;
    virtual QString modDirectoryName() const = 0;
    virtual GameWorld *world() = 0;
    virtual SoundEngine *sound() = 0;
};

#pragma once

#include <QString>

// Reads a WAV file into a new OpenAL buffer. Returns the buffer name, or 0 when the file is
// not a WAV file OpenAL can take (nothing is left allocated then). Needs a current context.
unsigned loadWaveBuffer(const QString &path);

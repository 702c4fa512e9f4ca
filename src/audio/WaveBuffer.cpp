/*
 * Loads a WAV file with ALUT and copies its samples into a new OpenAL buffer, whose name the
 * caller then owns.
 */
#include "audio/WaveBuffer.h"

#include <AL/alut.h>

#include <QFile>

#include <cstdlib>

unsigned loadWaveBuffer(const QString &path)
{
    ALenum format = 0;
    ALsizei size = 0;
    ALfloat frequency = 0.0f;
    void *data = alutLoadMemoryFromFile(QFile::encodeName(path).constData(), &format, &size, &frequency);
    if (!data)
        return 0;
    // Clears any earlier error, so that the check below speaks only for alGenBuffers.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() == AL_NO_ERROR) {
        alBufferData(buffer, format, data, size, ALsizei(frequency));
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    } else {
        buffer = 0;
    }
    std::free(data);
    return buffer;
}

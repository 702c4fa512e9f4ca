#pragma once

#include <QString>

class LogSink;

// Sound effects and music. (Silent placeholder until the OpenAL engine lands.)
class SoundEngine {
public:
    SoundEngine(LogSink &log, const QString &modDirectory);
    ~SoundEngine();

    bool loadEffects();
    int playEffect(int effect, bool loop, float x, float y, float z, float vx, float vy, float vz, float distance);
    bool moveEffect(int source, float x, float y, float z, float vx, float vy, float vz);
    void stopEffect(int source);
    void setListener(float dx, float dy, float dz);
    void playMusic(const QString &name, bool loop);
    void maintain();

private:
    LogSink &log;
    QString modDirectory;
};

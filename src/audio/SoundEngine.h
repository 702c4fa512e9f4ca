#pragma once

#include <QString>

#include <array>

class LogSink;

// Positional sound effects and one music channel on OpenAL. Source 0 plays the music, the
// others play effects. Without an audio device the engine holds no sources and every call
// does nothing, so the game runs on silent.
class SoundEngine {
public:
    static constexpr int EffectCount = 256;
    static constexpr int SourceRequests = 31;
    static constexpr int MusicSource = 0;

    struct SourceRecord {
        unsigned source = 0; // OpenAL source name, 0 when it was never created
        bool busy = false;
        // Stopped by the last maintenance: a caller may still hold the index, so it is not
        // handed out again before the next maintenance tells that caller it is gone.
        bool released = false;
        float distance = 0.0f; // as given when the sound started; the farthest is dropped first
    };

    SoundEngine(LogSink &log, const QString &modDirectory);
    ~SoundEngine();
    SoundEngine(const SoundEngine &) = delete;
    SoundEngine &operator=(const SoundEngine &) = delete;

    bool loadEffects();
    int playEffect(int effect, bool loop, float x, float y, float z, float vx, float vy, float vz, float distance);
    bool moveEffect(int source, float x, float y, float z, float vx, float vy, float vz);
    void stopEffect(int source);
    void setListener(float dx, float dy, float dz);
    void playMusic(const QString &name, bool loop);
    void maintain();

    std::array<unsigned, EffectCount> effectBuffers{}; // 0 where no file was found
    unsigned musicBuffer = 0;
    // The music last started, empty when it was stopped.
    QString musicName;
    std::array<SourceRecord, SourceRequests> sources{};
    int count = 0; // records 1 … count − 1 play effects
    float scale = 0.2f;
    QString modDirectory;

private:
    void logMessage(const QString &text);
    void createSources();
    bool holdsSound(int source) const;
    void placeSource(unsigned source, float x, float y, float z, float vx, float vy, float vz) const;
    void release(SourceRecord &record);

    LogSink &log;
    bool deviceOpen = false;
    int created = 0; // records that own an OpenAL source, for the clean-up
};

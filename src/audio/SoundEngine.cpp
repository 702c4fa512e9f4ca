/*
 * Plays effects from a fixed pool of OpenAL sources and music on a source of its own. The
 * constructor opens the device and creates the sources, loadEffects() fills the buffers, and
 * playEffect() hands out a record index that moveEffect() and stopEffect() take. maintain() has to
 * run regularly, as it alone gives finished records back, and a record becomes usable again only
 * at the call after its release. When the device did not open, `count` stays 0, and the checks on
 * it and on `deviceOpen` turn calls into no-ops.
 */
#include "audio/SoundEngine.h"

#include "audio/WaveBuffer.h"
#include "common/LogSink.h"
#include "common/ModPaths.h"
#include "common/SafePath.h"

#include <AL/alut.h>

#include <QFileInfo>

SoundEngine::SoundEngine(LogSink &log_, const QString &mod) : modDirectory(mod), log(log_)
{
    logMessage(QStringLiteral("<font color=lime>初始化音效引擎</font>"));
    if (alutInit(nullptr, nullptr)) {
        deviceOpen = true;
        // Clears any error left from start-up, since createSources() would read a pending one as
        // its own failure.
        alGetError();
        createSources();
    } else {
        const ALenum error = alutGetError();
        logMessage(QStringLiteral("<font color=red>无法打开音频设备:") + QString::fromUtf8(alutGetErrorString(error))
                   + QStringLiteral("</font>"));
    }
    logMessage(QStringLiteral("申请到") + QString::number(count) + QStringLiteral("个音源,0号音源作为BGM通道"));
}

SoundEngine::~SoundEngine()
{
    if (!deviceOpen)
        return;
    // Sources first: a buffer still attached to a source cannot be deleted.
    for (int i = 0; i < created; ++i) {
        alSourceStop(sources[i].source);
        alDeleteSources(1, &sources[i].source);
    }
    for (unsigned &buffer : effectBuffers) {
        if (buffer)
            alDeleteBuffers(1, &buffer);
    }
    if (musicBuffer)
        alDeleteBuffers(1, &musicBuffer);
    alutExit();
}

void SoundEngine::logMessage(const QString &text)
{
    log.logMessage(text);
}

void SoundEngine::createSources()
{
    // The count recorded is the index of the last request; a failure stops the pool at the
    // records made so far (none when the very first request fails).
    for (int i = 0; i < SourceRequests; ++i) {
        ALuint name = 0;
        alGenSources(1, &name);
        // Set before the check, so a failure at index 5 leaves 5, with records 0 to 4 usable. When
        // all 31 requests succeed it ends at 30 while `created` is 31, which is why the destructor
        // goes by `created`.
        count = i;
        if (alGetError() != AL_NO_ERROR)
            return;
        sources[i].source = name;
        alSourcef(name, AL_PITCH, 1.0f);
        alSourcef(name, AL_GAIN, 1.0f);
        created = i + 1;
    }
}

bool SoundEngine::loadEffects()
{
    logMessage(QStringLiteral("<font color=white>装载声音效果文件</font>"));
    if (!deviceOpen)
        return true;
    for (int i = 0; i < EffectCount; ++i) {
        const QString path = modFilePath(modDirectory, QStringLiteral("aeffect/%1.wav").arg(i));
        // A buffer already loaded is kept, so a repeated call only tries the effects still at 0.
        if (effectBuffers[i] == 0 && QFileInfo(path).isFile())
            effectBuffers[i] = loadWaveBuffer(path);
    }
    return true;
}

bool SoundEngine::holdsSound(int source) const
{
    // Turns away the -1 of a failed playEffect(), the music source 0 and records already released,
    // so callers may pass on an index without checking it first.
    return source >= 1 && source < count && sources[source].busy && !sources[source].released;
}

void SoundEngine::placeSource(unsigned source, float x, float y, float z, float vx, float vy, float vz) const
{
    alSource3f(source, AL_POSITION, x * scale, y * scale, z * scale);
    alSource3f(source, AL_VELOCITY, vx * scale, vy * scale, vz * scale);
}

int SoundEngine::playEffect(int effect, bool loop, float x, float y, float z, float vx, float vy, float vz,
                            float distance)
{
    if (effect < 0 || effect >= EffectCount)
        return -1;
    for (int i = 1; i < count; ++i) {
        SourceRecord &record = sources[i];
        // A record released by the last maintain() is passed over as well; the first one with both
        // flags clear is taken.
        if (record.busy || record.released)
            continue;
        alSourcei(record.source, AL_BUFFER, ALint(effectBuffers[effect]));
        placeSource(record.source, x, y, z, vx, vy, vz);
        alSourcei(record.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(record.source);
        record.busy = true;
        record.distance = distance;
        return i;
    }
    return -1;
}

bool SoundEngine::moveEffect(int source, float x, float y, float z, float vx, float vy, float vz)
{
    if (!holdsSound(source))
        return false;
    const ALuint name = sources[source].source;
    alSourcef(name, AL_PITCH, 1.0f);
    alSourcef(name, AL_GAIN, 1.0f);
    placeSource(name, x, y, z, vx, vy, vz);
    return true;
}

void SoundEngine::stopEffect(int source)
{
    // Only the sound ends here; the record stays busy until maintain() finds the source stopped
    // and releases it.
    if (holdsSound(source))
        alSourceStop(sources[source].source);
}

void SoundEngine::setListener(float dx, float dy, float dz)
{
    if (!deviceOpen)
        return;
    // OpenAL takes the facing direction and then the up vector in one array; up is fixed to the z
    // axis.
    const ALfloat orientation[6] = {dx, dy, dz, 0.0f, 0.0f, 1.0f};
    alListenerfv(AL_ORIENTATION, orientation);
}

void SoundEngine::playMusic(const QString &name, bool loop)
{
    if (count < 1)
        return;
    const ALuint music = sources[MusicSource].source;
    // The old piece stops before the name is checked, so an empty, refused or missing name leaves
    // silence and an empty `musicName`.
    alSourceStop(music);
    musicName.clear();
    // Music names come from scripts and data: they never leave "bgm/".
    if (name.isEmpty() || !isSafeRelativeName(name))
        return;
    const QString path = modFilePath(modDirectory, QStringLiteral("bgm/") + name);
    if (!QFileInfo(path).isFile())
        return;
    // The source has to let go of the old buffer before the delete, or OpenAL would refuse it.
    alSourcei(music, AL_BUFFER, 0);
    if (musicBuffer) {
        alDeleteBuffers(1, &musicBuffer);
        musicBuffer = 0;
    }
    musicBuffer = loadWaveBuffer(path);
    if (!musicBuffer)
        return;
    alSourcei(music, AL_BUFFER, ALint(musicBuffer));
    alSourcef(music, AL_PITCH, 1.0f);
    alSourcef(music, AL_GAIN, 1.0f);
    alSource3f(music, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(music, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSourcei(music, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(music);
    musicName = name;
}

void SoundEngine::release(SourceRecord &record)
{
    alSourceStop(record.source);
    record.busy = false;
    record.released = true;
}

// Records released last time become free first, then those whose source no longer plays are
// released. With `count` at 30 there are 29 effect records; if all 29 still play, the one started
// with the greatest `distance` is stopped too, the first found on a tie.
void SoundEngine::maintain()
{
    int playing = 0;
    SourceRecord *farthest = nullptr;
    for (int i = 1; i < count; ++i) {
        SourceRecord &record = sources[i];
        record.released = false;
        if (!record.busy)
            continue;
        // If the query fails, this value stands and the record is released rather than kept busy
        // for ever.
        ALint state = AL_STOPPED;
        alGetSourcei(record.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            ++playing;
            if (!farthest || record.distance > farthest->distance)
                farthest = &record;
        } else {
            release(record);
        }
    }
    // A full pool drops its farthest sound so that a nearer one can start next frame.
    if (farthest && playing == count - 1)
        release(*farthest);
}

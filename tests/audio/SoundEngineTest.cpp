/*
 * Drives SoundEngine against real OpenAL and checks it in two ways: by asking OpenAL and the
 * engine's records for their state, and by analysing the recorded mix. The suite builds one mod
 * with tones of known frequencies, and each test opens its own engine in that mod's parent folder.
 * Tests that listen must destroy the engine before they read the recording. The sleeps are the
 * time scale of the recording, so the sample windows in the checks depend on them.
 */
#include "WaveFiles.h"

#include "audio/SoundEngine.h"
#include "common/LogSink.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

// Keeps the messages in order and with their markup, so tests can compare the exact lines.
struct RecordingLog : LogSink {
    QStringList lines;
    void logMessage(const QString &text) override { lines << text; }
};

// One mod and one WAV writer per test process. OpenAL Soft reads its configuration once
// per process, so the writer's file name is fixed; every device opened rewrites it.
class SoundEngineTest : public ::testing::Test {
protected:
    // Null until the suite is first set up; the path helpers below dereference it, so they are
    // usable just after that.
    static inline QTemporaryDir *root = nullptr;

    static QString outputDir() { return root->filePath(QStringLiteral("out")); }
    static QString heardPath() { return outputDir() + QStringLiteral("/heard.wav"); }
    static QString modPath(const QString &relative) { return root->filePath(QStringLiteral("game/ov/") + relative); }

    static void SetUpTestSuite()
    {
        // Kept for the whole process, because the configuration that names it is.
        static QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The suite can be set up again in the same process, for example with gtest's repeat
        // option. The files and the configuration are then still in place.
        if (root)
            return;
        root = &dir;
        QDir(root->path()).mkpath(QStringLiteral("out"));
        // mkpath makes `7.wav` a folder, so the bank holds an effect name that cannot be read as a
        // file. The same calls create the `aeffect` and `bgm` folders for the tones.
        for (const char *folder : {"game/ov/aeffect/7.wav", "game/ov/bgm/sub"})
            QDir(root->path()).mkpath(QString::fromLatin1(folder));
        qputenv("ALSOFT_CONF", writeWaveWriterConfig(root->path(), heardPath()).toLocal8Bit());
        // Different frequencies let a recording tell which file was played. Effect 4 lasts 60 ms
        // so that a test can wait for its end, and `secret.wav` lies outside `bgm` as the target
        // of names that try to leave it.
        const struct {
            const char *name;
            double frequency;
            int milliseconds;
        } tones[] = {{"aeffect/0.wav", 440, 300},   {"aeffect/3.wav", 660, 300}, {"aeffect/4.wav", 1000, 60},
                     {"aeffect/255.wav", 550, 300}, {"bgm/a.wav", 440, 1000},    {"bgm/b.wav", 880, 1000},
                     {"bgm/sub/c.wav", 330, 1000},  {"secret.wav", 440, 1000}};
        for (const auto &tone : tones)
            ASSERT_TRUE(writeToneWav(modPath(QString::fromLatin1(tone.name)), tone.frequency, tone.milliseconds));
        // Files named like effects that are not WAV data, or lie about their length.
        QFile garbage(modPath(QStringLiteral("aeffect/5.wav")));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("this is not a wave file at all");
        garbage.close();
        QFile whole(modPath(QStringLiteral("aeffect/0.wav")));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile truncated(modPath(QStringLiteral("aeffect/6.wav")));
        ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
        // The 44-byte header is followed by 16 bytes, or 8 samples, while it announces 300 ms:
        // 6615 samples, or 13230 bytes.
        truncated.write(whole.read(60));
        truncated.close();
    }

    void SetUp() override
    {
        // The engine is given the relative mod name `ov`, so it finds its files just while `game`
        // is the current directory.
        previousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(root->filePath(QStringLiteral("game"))));
    }
    void TearDown() override
    {
        // Closes the device before the next test opens one, since they all write the same
        // recording.
        engine.reset();
        QDir::setCurrent(previousDir);
    }

    void open()
    {
        engine = std::make_unique<SoundEngine>(log, QStringLiteral("ov"));
        ASSERT_EQ(engine->count, 30) << log.lines.join(u'\n').toStdString();
        engine->loadEffects();
    }

    // Closing the device finishes the file; what it holds is what a player would have heard.
    HeardOutput closeAndListen()
    {
        engine.reset();
        return readHeardOutput(heardPath());
    }

    ALint state(int index) const
    {
        ALint value = 0;
        alGetSourcei(engine->sources[index].source, AL_SOURCE_STATE, &value);
        return value;
    }

    // Declared before `engine`, which is built with this log, so the log is destroyed after it.
    RecordingLog log;
    std::unique_ptr<SoundEngine> engine;
    QString previousDir;
};

TEST_F(SoundEngineTest, StartsWithThePoolAndLoadsTheEffectBank)
{
    open();
    EXPECT_EQ(log.lines, QStringList({QStringLiteral("<font color=lime>初始化音效引擎</font>"),
                                      QStringLiteral("申请到30个音源,0号音源作为BGM通道"),
                                      QStringLiteral("<font color=white>装载声音效果文件</font>")}));
    for (int i = 0; i < SoundEngine::EffectCount; ++i) {
        // Effects 5 (no WAV data), 6 (cut short) and 7 (a folder) must end up without a buffer,
        // just like numbers that have no file.
        const bool present = i == 0 || i == 3 || i == 4 || i == 255;
        EXPECT_EQ(engine->effectBuffers[i] != 0, present) << "effect " << i;
    }
    // Every record up to the last request owns a distinct source, ready at pitch 1 and gain 1.
    for (int i = 0; i <= engine->count; ++i) {
        ASSERT_TRUE(alIsSource(engine->sources[i].source)) << i;
        ALfloat pitch = 0, gain = 0;
        alGetSourcef(engine->sources[i].source, AL_PITCH, &pitch);
        alGetSourcef(engine->sources[i].source, AL_GAIN, &gain);
        EXPECT_EQ(pitch, 1.0f);
        EXPECT_EQ(gain, 1.0f);
    }
}

TEST_F(SoundEngineTest, WithoutAnAudioDeviceEveryCallIsHarmless)
{
    // The writer cannot create its file, so no device opens.
    ASSERT_TRUE(QDir(outputDir()).removeRecursively());
    engine = std::make_unique<SoundEngine>(log, QStringLiteral("ov"));
    // Put back after the constructor has failed to open the device, so later tests can record
    // again.
    QDir(root->path()).mkpath(QStringLiteral("out"));
    EXPECT_EQ(engine->count, 0);
    EXPECT_TRUE(engine->loadEffects());
    // The four lines are the start message, the red error, the count of 0 sources and the effect
    // loading message.
    ASSERT_EQ(log.lines.size(), 4);
    EXPECT_TRUE(log.lines[1].startsWith(QStringLiteral("<font color=red>")));
    EXPECT_EQ(log.lines[2], QStringLiteral("申请到0个音源,0号音源作为BGM通道"));
    EXPECT_EQ(engine->effectBuffers[0], 0u);
    EXPECT_EQ(engine->playEffect(0, true, 1, 2, 3, 0, 0, 0, 10), -1);
    EXPECT_FALSE(engine->moveEffect(1, 1, 2, 3, 0, 0, 0));
    engine->stopEffect(1);
    engine->setListener(0, 1, 0);
    engine->playMusic(QStringLiteral("a.wav"), true);
    engine->maintain();
    EXPECT_EQ(engine->musicBuffer, 0u);
}

TEST_F(SoundEngineTest, PlayedEffectIsHeard)
{
    open();
    // Source 0 belongs to the music, so the first effect gets handle 1.
    const int source = engine->playEffect(3, false, 0, 10, 0, 0, 0, 0, 10);
    EXPECT_EQ(source, 1);
    QThread::msleep(500);
    const HeardOutput heard = closeAndListen();
    ASSERT_TRUE(heard.valid());
    EXPECT_GT(peakLevel(heard.left, 0, heard.left.size()), 0.05);
    EXPECT_GT(toneLevel(heard.left, 0, heard.left.size(), 660, heard.rate),
              5 * toneLevel(heard.left, 0, heard.left.size(), 440, heard.rate));
}

TEST_F(SoundEngineTest, PositionsAndVelocitiesReachOpenAlScaled)
{
    open();
    // Valid effect numbers run from 0 to EffectCount - 1; these two calls try the values just
    // outside.
    EXPECT_EQ(engine->playEffect(-1, true, 0, 0, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(engine->playEffect(SoundEngine::EffectCount, true, 0, 0, 0, 0, 0, 0, 0), -1);
    const int source = engine->playEffect(0, true, 10, -20, 30, 5, 0, -15, 40);
    ASSERT_EQ(source, 1);
    const ALuint name = engine->sources[source].source;
    auto expectVector = [&](ALenum what, float x, float y, float z) {
        ALfloat v[3] = {};
        alGetSource3f(name, what, &v[0], &v[1], &v[2]);
        EXPECT_FLOAT_EQ(v[0], x);
        EXPECT_FLOAT_EQ(v[1], y);
        EXPECT_FLOAT_EQ(v[2], z);
    };
    // Positions and velocities are divided by 5: (10, -20, 30) becomes (2, -4, 6), and (5, 0, -15)
    // becomes (1, 0, -3).
    expectVector(AL_POSITION, 2, -4, 6);
    expectVector(AL_VELOCITY, 1, 0, -3);
    // Changed behind the engine's back, to show that moveEffect sets the gain to 1 again.
    alSourcef(name, AL_GAIN, 0.5f);
    EXPECT_TRUE(engine->moveEffect(source, -50, 5, 0, 0, 25, 10));
    expectVector(AL_POSITION, -10, 1, 0);
    expectVector(AL_VELOCITY, 0, 5, 2);
    ALfloat gain = 0;
    alGetSourcef(name, AL_GAIN, &gain);
    EXPECT_EQ(gain, 1.0f);
    // Only a handle of a sound that plays can be moved or stopped; the music is no handle.
    for (int other : {-1, 0, 2, engine->count, SoundEngine::SourceRequests, 1000}) {
        EXPECT_FALSE(engine->moveEffect(other, 0, 0, 0, 0, 0, 0)) << other;
        engine->stopEffect(other);
    }
    EXPECT_EQ(state(source), AL_PLAYING);
    engine->stopEffect(source);
    EXPECT_EQ(state(source), AL_STOPPED);
}

TEST_F(SoundEngineTest, ListenerDirectionDecidesTheEarThatHears)
{
    open();
    engine->setListener(0, 1, 0);
    // Looking along +y with z up, +x is to the right.
    ASSERT_EQ(engine->playEffect(0, true, 5, 0, 0, 0, 0, 0, 5), 1);
    QThread::msleep(400);
    engine->setListener(0, -1, 0);
    QThread::msleep(400);
    const HeardOutput heard = closeAndListen();
    ASSERT_TRUE(heard.valid());
    auto level = [&](const std::vector<float> &ear, int from) {
        return toneLevel(ear, heard.at(from), heard.at(from + 200), 440, heard.rate);
    };
    // The windows are 100 to 300 ms, before the turn, and 500 to 700 ms, after it. The gap around
    // 400 ms absorbs inexact sleeps and buffering.
    EXPECT_GT(level(heard.right, 100), 2 * level(heard.left, 100));
    EXPECT_GT(level(heard.left, 500), 2 * level(heard.right, 500));
}

TEST_F(SoundEngineTest, SecondMusicReplacesTheFirstAndAnEmptyNameStopsIt)
{
    open();
    engine->playMusic(QStringLiteral("a.wav"), true);
    QThread::msleep(400);
    const unsigned first = engine->musicBuffer;
    engine->playMusic(QStringLiteral("b.wav"), true);
    EXPECT_NE(engine->musicBuffer, 0u);
    // The first music's buffer is gone (OpenAL may hand out its name again).
    EXPECT_FALSE(alIsBuffer(first) && first != engine->musicBuffer);
    QThread::msleep(400);
    engine->playMusic(QString(), true);
    EXPECT_EQ(state(SoundEngine::MusicSource), AL_STOPPED);
    QThread::msleep(400);
    const HeardOutput heard = closeAndListen();
    ASSERT_TRUE(heard.valid());
    auto level = [&](int from, double frequency) {
        return toneLevel(heard.left, heard.at(from), heard.at(from + 200), frequency, heard.rate);
    };
    // The recording has three parts of about 400 ms: 440 Hz, then 880 Hz, then silence from about
    // 800 ms. Each window starts at least 100 ms after a change so that neighbouring parts do not
    // leak in.
    EXPECT_GT(level(100, 440), 0.1);
    EXPECT_LT(level(100, 880), 0.02);
    EXPECT_GT(level(500, 880), 0.1);
    EXPECT_LT(level(500, 440), 0.02);
    EXPECT_LT(peakLevel(heard.left, heard.at(950), heard.left.size()), 0.001);
}

TEST_F(SoundEngineTest, MusicNamesStayInsideBgm)
{
    open();
    const struct {
        QString name;
        bool plays;
    } cases[] = {
        {QStringLiteral("sub/c.wav"), true},
        {QStringLiteral("../secret.wav"), false},
        {QStringLiteral("sub/../../secret.wav"), false},
        {modPath(QStringLiteral("secret.wav")), false},
        {QStringLiteral("missing.wav"), false},
        {QStringLiteral("sub"), false},
    };
    for (const auto &c : cases) {
        // Music is started before each case, so a refused name is also shown to end what was
        // playing instead of leaving it on.
        engine->playMusic(QStringLiteral("a.wav"), true);
        ASSERT_EQ(state(SoundEngine::MusicSource), AL_PLAYING);
        engine->playMusic(c.name, false);
        EXPECT_EQ(state(SoundEngine::MusicSource) == AL_PLAYING, c.plays) << c.name.toStdString();
    }
}

TEST_F(SoundEngineTest, FullPoolDropsTheFarthestSoundAtTheNextMaintenance)
{
    open();
    const int farthest = 7;
    // The last argument is the distance that decides who is dropped. Sources 1 to 29 get their own
    // number, except source 7, which gets 900. Looping keeps them all busy, so the next request
    // finds no source.
    for (int i = 1; i < engine->count; ++i)
        ASSERT_EQ(engine->playEffect(0, true, 0, 0, 0, 0, 0, 0, i == farthest ? 900.0f : float(i)), i);
    EXPECT_EQ(engine->playEffect(3, false, 0, 0, 0, 0, 0, 0, 1), -1);
    engine->maintain();
    EXPECT_EQ(state(farthest), AL_STOPPED);
    EXPECT_FALSE(engine->sources[farthest].busy);
    // The holder of the dropped handle learns it is gone; nobody else gets it this frame.
    EXPECT_FALSE(engine->moveEffect(farthest, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(engine->playEffect(3, false, 0, 0, 0, 0, 0, 0, 1), -1);
    for (int i = 1; i < engine->count; ++i)
        EXPECT_EQ(state(i) == AL_PLAYING, i != farthest) << i;
    // The first maintenance stopped source 7, and the second makes it available to a new sound.
    engine->maintain();
    EXPECT_EQ(engine->playEffect(3, false, 0, 0, 0, 0, 0, 0, 1), farthest);
}

TEST_F(SoundEngineTest, FinishedSourceIsNotTakenAgainInTheFrameThatReleasedIt)
{
    open();
    ASSERT_EQ(engine->playEffect(4, false, 0, 1, 0, 0, 0, 0, 1), 1);
    QThread::msleep(300);
    // The 60 ms effect ended during the sleep, yet its handle stays valid until maintenance takes
    // it back.
    EXPECT_TRUE(engine->moveEffect(1, 0, 1, 0, 0, 0, 0)); // finished, but not yet reclaimed
    engine->maintain();
    EXPECT_FALSE(engine->sources[1].busy);
    EXPECT_TRUE(engine->sources[1].released);
    // Source 1 is idle but marked as released, so the request moves on to source 2. After the next
    // maintenance source 1 can be taken again.
    EXPECT_EQ(engine->playEffect(0, true, 0, 1, 0, 0, 0, 0, 1), 2);
    engine->maintain();
    EXPECT_EQ(engine->playEffect(0, true, 0, 1, 0, 0, 0, 0, 1), 1);
}

} // namespace

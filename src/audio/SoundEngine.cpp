#include "audio/SoundEngine.h"

#include "common/LogSink.h"

SoundEngine::SoundEngine(LogSink &log_, const QString &mod) : log(log_), modDirectory(mod)
{
    log.logMessage(QStringLiteral("<font color=lime>初始化音效引擎</font>"));
    log.logMessage(QStringLiteral("申请到0个音源,0号音源作为BGM通道"));
}

SoundEngine::~SoundEngine() = default;

bool SoundEngine::loadEffects()
{
    log.logMessage(QStringLiteral("<font color=white>装载声音效果文件</font>"));
    return true;
}

int SoundEngine::playEffect(int, bool, float, float, float, float, float, float, float) { return -1; }
bool SoundEngine::moveEffect(int, float, float, float, float, float, float) { return false; }
void SoundEngine::stopEffect(int) {}
void SoundEngine::setListener(float, float, float) {}
void SoundEngine::playMusic(const QString &, bool) {}
void SoundEngine::maintain() {}

#include "tools/ovtool/Commands.h"

#include "common/Json.h"
#include "common/LogSink.h"
#include "common/LogText.h"
#include "data/AttributeRepository.h"
#include "tools/ovtool/DefsJson.h"

#include <QFileInfo>

#include <cstdio>

namespace {

// The repository's red lines go to standard error as plain text; progress is noise here.
class FailureLines : public LogSink {
public:
    void logMessage(const QString &text) override
    {
        if (!quiet && text.contains(QLatin1String("color=red")))
            std::fprintf(stderr, "ovtool: %s\n", plainLogText(text).toUtf8().constData());
    }
    bool quiet = false;
};

} // namespace

int defsCommand(const QStringList &args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "Usage: ovtool defs DIR\n");
        return 2;
    }
    const QString dir = args.first();
    if (!QFileInfo(dir).isDir()) {
        std::fprintf(stderr, "ovtool: %s is not a directory\n", dir.toLocal8Bit().constData());
        return 1;
    }
    FailureLines log;
    log.quiet = true; // races are read once more below, where the result can be seen
    AttributeRepository repository(log, dir);
    log.quiet = false;
    // The game's own order of reading; every table is tried even when one fails.
    bool allRead = repository.readRaces();
    allRead &= repository.readUnits();
    allRead &= repository.readPlugs();
    allRead &= repository.readPilots();
    allRead &= repository.readBullets();
    allRead &= repository.readSkills();
    allRead &= repository.readGraphicEffects();

    JsonWriter json(2);
    writeDefinitionsJson(json, repository);
    std::fwrite(json.text().data(), 1, json.text().size(), stdout);
    std::fputc('\n', stdout);
    // The tables that could be read are still printed; the status tells that some could not.
    return allRead ? 0 : 1;
}

// Feeds arbitrary text to every definition reader and to the configuration reader: the
// same bytes stand in for all seven definition files and for config.xml of a scratch mod.
// Whatever is read must stay within the tables, and every reference walk must end.
#include "common/LogSink.h"
#include "data/AttributeRepository.h"
#include "fuzz/FuzzSupport.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "math/Random.h"
#include "ui/InterfaceManager.h"
#include "world/Configuration.h"
#include "world/GameWindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Drops the messages that malformed input would otherwise print on run after run.
class QuietLog : public LogSink {
public:
    void logMessage(const QString &) override {}
};

// Lets the configuration reader apply its settings without a real window. The generator is a
// member because it is handed out by reference and must outlive the call.
class NoWindow : public GameWindow {
public:
    void setEffectLevel(int) override {}
    void setAsteroidDensity(float) override {}
    void leaveFullScreen() override {}
    void setMultisampling(bool) override {}
    void resetFrameClock() override {}
    Random &presentationRandom() override { return random; }
    Random random;
};

// A failed check aborts, which the fuzzer reports as a crash and keeps the input for.
void check(bool condition, const char *what)
{
    fuzzCheck("definitions_fuzz", condition, what);
}

const char *const kFiles[] = {"unit.xml",  "plug.xml", "pilot.xml",   "bullet.xml",
                              "skill.xml", "race.xml", "geffect.xml", "config.xml"};

// Seeds: small valid files of each kind.
std::vector<std::pair<QString, QByteArray>> seedFiles()
{
    // Adjacent literals join, so these are six seeds. The two effects name each other as
    // replacement, counting from 0, which gives the replacement walk a loop to get out of.
    const char *const seeds[] = {
        "<units><unit name=\"a\" model=\"3\" type=\"1\"><slot a=\"270\" initplug=\"0\"/><skill "
        "id=\"2\"/></unit></units>",
        "<plugs><plug><muzzle x=\"1\"/><bullet id=\"3\" changeplug=\"1\"/><bullet id=\"-1\"/></plug></plugs>",
        "<bullets><bullet jittera=\"2.5\" accerlation=\"0.1\"/></bullets>",
        "<geffects><g level=\"3\" replace=\"1\"/><g level=\"9\" replace=\"0\"/></geffects>",
        "<races><race name=\"r\"><building id=\"1\"/><pilot id=\"0\"/></race></races>",
        "<configs><config firstrun=\"0\" geffectlevel=\"44.9\" fullscreen=\"true\"/></configs>",
    };
    std::vector<std::pair<QString, QByteArray>> files;
    // The size is read before the file is added, so the names run from seed0.xml to seed5.xml.
    // They do not pick a reader: each input goes to all the files.
    for (const char *seed : seeds)
        files.emplace_back(QStringLiteral("seed%1.xml").arg(files.size()), QByteArray(seed));
    return files;
}

} // namespace

// Runs once before the first input. When seeds are asked for, the process ends inside the call and
// no fuzzing starts.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    writeSeedsWhenAsked(seedFiles());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Static, so that one directory serves all inputs instead of a new one for each; the files in
    // it are overwritten every time.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/definitions_fuzz-XXXXXX"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *name : kFiles) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        // Truncation keeps the tail of a longer earlier input out of this one. A file that cannot
        // be opened says nothing about the readers, so the input is passed over.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        // The file closes at the end of each turn of the loop, so the bytes are written out before
        // a reader opens it.
        file.write(bytes);
    }

    QuietLog log;
    // Built anew for each input, so no records carry over and a failure can be repeated from its
    // input alone.
    AttributeRepository repository(log, dir.path());
    repository.readUnits();
    repository.readPlugs();
    repository.readPilots();
    repository.readBullets();
    repository.readSkills();
    repository.readGraphicEffects();
    // A full table is allowed: 64 units pass, 65 abort.
    check(repository.unitCount() <= 64 && repository.plugCount() <= 64 && repository.pilotCount() <= 32
              && repository.raceCount() <= 8 && repository.graphicEffectCount() <= 512
              && repository.bulletCount() <= 128 && repository.skillCount() <= 256,
          "a table grew past its capacity");
    // Valid indices end at the count less one, so the count itself is the first that must find
    // nothing. With no units read, this looks up index 0.
    check(repository.unit(repository.unitCount()) == nullptr, "a lookup past the table found a record");
    // The replacement walk ends (chains are cut after 512 steps) at every level.
    for (int n = 0; n < repository.graphicEffectCount(); ++n)
        for (unsigned level = 0; level <= 4; ++level)
            repository.shownGraphicEffect(n, level);

    KeyboardManager keyboard;
    MouseManager mouse;
    InterfaceManager ui(log, mouse, keyboard);
    // The panel and its two widgets carry names the configuration seed uses, so that its values
    // have controls to land on.
    Panel *menu = ui.addPanel(QStringLiteral("configmenu"), 0, 0, 0, 0, 0, 0, 5, 4, QString());
    menu->addCheckBox(QStringLiteral("fullscreen"), 0, 0, 0, 1, 1, QString(), true);
    menu->addSlider(QStringLiteral("geffectlevel"), 0, 0, 0, 2, 1, 40, 40);
    NoWindow window;
    // Nothing is checked afterwards: this step fails only if the reader crashes or does not
    // return.
    loadConfiguration(dir.filePath(QStringLiteral("config.xml")), ui, window, log);
    return 0;
}

/*
 * Carries the player's settings between an XML file and the controls of the panel "configmenu".
 * One table names each setting, its control type and its default text, and both loading and saving
 * walk it, so the two directions stay in step. Loading also passes full screen, effect level,
 * asteroid density and multisampling on to the window. A separate reader fetches the antialiasing
 * attribute alone, without needing the menu or the window. The controls hold the current values:
 * saving reads them from there and keeps no copy of its own.
 */
#include "world/Configuration.h"

#include "common/LogSink.h"
#include "common/TextValues.h"
#include "ui/InterfaceManager.h"
#include "world/GameWindow.h"

#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cstdint>

namespace {

// `name` is both the XML attribute and the widget's name in the menu, so the two must match.
// `slider` picks the widget field in use: `value` when true, `checked` when false. `defaultText`
// is parsed like text from the file.
struct Setting {
    const char *name;
    bool slider;
    const char *defaultText;
};

// File order, which is also the order of reading, applying and writing.
const Setting kSettings[] = {
    {"fullscreen", false, "1"},    {"geffectlevel", true, "40.0"},   {"edgescroll", false, "0"},
    {"densitymark", true, "25.0"}, {"mousesensitive", true, "10.0"}, {"mist", false, "1"},
    {"shader", false, "1"},        {"descent", false, "1"},          {"innerturret", false, "1"},
    {"lookdown", false, "0"},      {"sightrange", true, "0.0"},      {"bloom", false, "1"},
    {"antialias", false, "1"},     {"modelframe", false, "0"},       {"unitframe", false, "0"},
};

} // namespace

bool loadConfiguration(const QString &path, InterfaceManager &ui, GameWindow &window, LogSink &log)
{
    QFile file(path);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file)) {
        log.logMessage(QStringLiteral("<font color=red>无法打开程序配置文件</font>"));
        return false;
    }
    log.logMessage(QStringLiteral("<font color=white>装载程序配置</font>"));

    // The first node is the root and its first child the settings: a declaration or a
    // comment in front leaves a null element, and every setting then takes its default.
    const QDomElement config = doc.firstChild().firstChild().toElement();
    // The fallback also covers a single attribute that is absent from an otherwise good file.
    auto text = [&](const char *name, const char *fallback) {
        return config.attribute(QString::fromLatin1(name), QString::fromLatin1(fallback));
    };

    // A file without "firstrun" counts as a first run. saveConfiguration writes "0" there, so the
    // survey stays away once the settings have been saved.
    if (parseUnsigned(text("firstrun", "1")) != 0) {
        if (Panel *survey = ui.findPanel(QStringLiteral("firstrunmenu")))
            survey->visible = true;
        if (Panel *copyright = ui.findPanel(QStringLiteral("copyright")))
            copyright->interactive = false;
    }

    Panel *menu = ui.findPanel(QStringLiteral("configmenu"));
    for (const Setting &s : kSettings) {
        const QString value = text(s.name, s.defaultText);
        // A missing menu or widget is tolerated: the value is still parsed, and those that concern
        // the window still reach it.
        Widget *w = menu ? menu->findWidget(QString::fromLatin1(s.name)) : nullptr;
        const QLatin1String name(s.name);
        if (s.slider) {
            const float v = parseFloat(value);
            if (w)
                w->value = v;
            if (name == QLatin1String("geffectlevel")) {
                // Held to the range of int first: a hostile file's huge value must not overflow.
                const int level = int((std::int64_t(integerPart(v)) + 5) / 10);
                if (w)
                    w->value = static_cast<float>(std::int64_t(level) * 10);
                window.setEffectLevel(level);
            } else if (name == QLatin1String("densitymark")) {
                // The default of 25.0 gives the window a density of 5.
                window.setAsteroidDensity(v / 5.0f);
            }
        } else {
            const bool on = parseUnsigned(value) != 0;
            if (w)
                w->checked = on;
            // Only "off" is acted on here; when the setting is on, the window stays in the mode it
            // already has.
            if (name == QLatin1String("fullscreen") && !on)
                window.leaveFullScreen();
        }
    }

    // Taken from the check box, not from the file's text, so it has to follow the loop that sets
    // the box. Without the menu or the box, multisampling is turned off.
    const Widget *antialias = menu ? menu->findWidget(QStringLiteral("antialias")) : nullptr;
    window.setMultisampling(antialias && antialias->checked);
    return true;
}

bool antialiasAtStart(const QString &path)
{
    QFile file(path);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return true;
    // The same path through the document as in loadConfiguration; both must change together if the
    // file's layout does. A missing attribute reads as on.
    const QDomElement config = doc.firstChild().firstChild().toElement();
    return parseUnsigned(config.attribute(QStringLiteral("antialias"), QStringLiteral("1"))) != 0;
}

bool saveConfiguration(const QString &path, const InterfaceManager &ui, LogSink &log)
{
    // QSaveFile collects the output aside and replaces the target only in commit(), so each early
    // return leaves the existing file alone.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        log.logMessage(QStringLiteral("<font color=red>保存程序配置失败</font>"));
        return false;
    }
    log.logMessage(QStringLiteral("<font color=white>保存程序配置</font>"));

    const Panel *menu = ui.findPanel(QStringLiteral("configmenu"));
    // Built in memory first, so that the leading line break can be cut off before anything is
    // written.
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.writeStartElement(QStringLiteral("configs"));
    xml.writeStartElement(QStringLiteral("config"));
    xml.writeAttribute(QStringLiteral("firstrun"), QStringLiteral("0"));
    for (const Setting &s : kSettings) {
        // A setting without a widget is saved with its default, so the file still gets the
        // complete set of attributes.
        const Widget *w = menu ? menu->findWidget(QString::fromLatin1(s.name)) : nullptr;
        QString value;
        if (s.slider)
            value = formatFloat6(w ? w->value : parseFloat(QString::fromLatin1(s.defaultText)));
        else
            value = QString::asprintf("%d", w ? int(w->checked) : int(parseFlag(QString::fromLatin1(s.defaultText))));
        xml.writeAttribute(QString::fromLatin1(s.name), value);
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();

    // Without a declaration the formatter still opens with a line break; the file starts
    // with its root element.
    while (data.startsWith('\n'))
        data.remove(0, 1);
    // The order matters: commit() runs only after the XML is free of errors and every byte was
    // accepted, so a short write cannot replace the old file.
    if (xml.hasError() || file.write(data) != data.size() || !file.commit()) {
        log.logMessage(QStringLiteral("<font color=red>保存程序配置失败</font>"));
        return false;
    }
    return true;
}

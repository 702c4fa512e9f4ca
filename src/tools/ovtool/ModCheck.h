#pragma once

#include "common/LogSink.h"
#include "data/AttributeRepository.h"
#include "tools/ovtool/ModCheckReport.h"

#include <QDomDocument>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

// Where the elements of one definition file stand, so findings can point at a line.
struct DefinitionLines {
    std::vector<int> definitions;                           // line of definition n
    std::vector<QHash<QString, std::vector<int>>> children; // per definition: tag -> lines
    int of(int n) const;
    int child(int n, const QString &tag, int index) const; // falls back to the definition
};

// Checks a whole mod the way a modder needs before shipping it. Never trusts the mod:
// every file may be missing, broken or hostile.
class ModCheck : private LogSink {
public:
    explicit ModCheck(const QString &modDirectory);
    ModCheckReport run();

private:
    void logMessage(const QString &) override {} // the checks report; the reader's log is not needed

    // ModCheckXml.cpp
    void checkXmlSyntax();
    // The document of an XML file that parsed; false for one that is missing or broken.
    bool parsed(const QString &relative, QDomDocument &document) const;
    // The game takes a file's first node as its root. Reports a declaration or comment in
    // front of it (an error where the game then cannot read the file) and says whether the
    // root comes first.
    bool rootComesFirst(const QString &relative, const QDomDocument &document, bool required);
    void checkDefinitionFiles();
    // ModCheckAssets.cpp
    void checkModelList();
    void checkMaps();
    void checkInterfaceFonts();
    // ModCheckReferences.cpp
    void checkUnits();
    void checkPlugs();
    void checkBullets();
    void checkSkillsAndPilots();
    void checkRaces();
    void checkGraphicEffects();
    // ModCheckScriptFile.cpp
    void checkSkillScript();
    void checkLuaSyntax(const QString &relative);
    // A map script: its syntax, and the operations, widget kinds and colour styles it writes
    // as number literals that the game does not know.
    void checkMapScript(const QString &relative);
    bool readScript(const QString &relative, QByteArray &source);

    // Shared helpers (ModCheck.cpp). `what` names the place, e.g. "unit 3 slot 1 initplug".
    bool exists(const QString &relative) const;
    void checkNumber(const QString &file, int line, const QString &what, int value, int count, const char *table,
                     bool noneAllowed = true);
    void checkModel(const QString &file, int line, const QString &what, int model, bool noneAllowed);
    void checkEffect(const QString &file, int line, const QString &what, int effect);
    void checkSound(const QString &file, int line, const QString &what, int sound);
    void checkIcon(const QString &file, int line, const QString &what, const QString &icon);

    QString dir;
    ModCheckReport report;
    AttributeRepository repository;
    QSet<QString> parsedFiles;             // XML files that parse at all
    QSet<QString> readableTables;          // definition files the game can read
    QHash<QString, DefinitionLines> lines; // per definition file
    int modelCount = -1;                   // -1: the model list cannot be read
    std::vector<int> modelMotions;         // per model slot; -1 when its file did not load
};

// "unit 3 \"Falcon\"": how findings name a definition.
QString definitionName(const char *kind, int id, const QString &name = QString());

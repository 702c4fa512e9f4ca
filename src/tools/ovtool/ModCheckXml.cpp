/*
 * Finds out which XML files of the mod can be used and records where their definitions stand.
 * checkXmlSyntax has to go first: it walks the whole mod directory and enters each well-formed
 * file in parsedFiles, without which parsed refuses it. checkDefinitionFiles then takes the
 * definition tables, warns about elements beyond the game's capacities, and fills readableTables
 * and lines, from which the reference and script checks take their line numbers.
 */
#include "tools/ovtool/ModCheck.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// capacity is the number of definitions the game uses, and children holds up to two repeated child
// tags with limits of their own. A table with fewer leaves tag null, and checkDefinitionFiles
// skips that entry.
struct DefinitionFileShape {
    const char *file;
    const char *kind;
    int capacity;
    struct Child {
        const char *tag;
        int capacity;
    } children[2];
};

const DefinitionFileShape kDefinitionFiles[] = {
    {"race.xml",
     "race",
     AttributeRepository::RaceCapacity,
     {{"building", RaceDefinition::BuildingCapacity}, {"pilot", RaceDefinition::PilotCapacity}}},
    {"unit.xml",
     "unit",
     AttributeRepository::UnitCapacity,
     {{"slot", UnitDefinition::SlotCapacity}, {"skill", UnitDefinition::SkillCapacity}}},
    {"plug.xml", "plug", AttributeRepository::PlugCapacity, {{"muzzle", PlugDefinition::MuzzleCapacity}, {}}},
    {"pilot.xml", "pilot", AttributeRepository::PilotCapacity, {}},
    {"bullet.xml", "bullet", AttributeRepository::BulletCapacity, {}},
    {"skill.xml", "skill", AttributeRepository::SkillCapacity, {}},
    {"geffect.xml", "graphic effect", AttributeRepository::GraphicEffectCapacity, {}},
};

// Mod files are small; anything this large is not a definition file and is not parsed.
constexpr qint64 kLargestXmlFile = 64 * 1024 * 1024;

} // namespace

// Reads the file from disk again instead of relying on a kept document. It returns false without a
// report, since checkXmlSyntax gives the reason when it leaves a file out of parsedFiles.
bool ModCheck::parsed(const QString &relative, QDomDocument &document) const
{
    if (!parsedFiles.contains(relative))
        return false;
    QFile file(dir + u'/' + relative);
    return file.open(QIODevice::ReadOnly) && document.setContent(&file);
}

void ModCheck::checkXmlSyntax()
{
    QStringList files;
    // The path is absolute so that relativeFilePath yields names below the mod directory, such as
    // map/a.xml, the form in which parsed looks them up.
    const QDir base(QFileInfo(dir).absoluteFilePath());
    QDirIterator it(base.path(), {QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    // unique removes only neighbouring duplicates and so needs the sort, which also makes the
    // order of findings independent of the file system.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());

    for (const QString &relative : files) {
        QFile file(dir + u'/' + relative);
        // A file skipped here does not enter parsedFiles, so later checks pass over its contents
        // too.
        if (file.size() > kLargestXmlFile) {
            report.warning(relative, 0, QStringLiteral("too large to check (%1 bytes)").arg(file.size()));
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            report.error(relative, 0, QStringLiteral("cannot be opened"));
            continue;
        }
        QDomDocument document;
        QString message;
        int line = 0;
        int column = 0;
        if (!document.setContent(&file, &message, &line, &column)) {
            report.error(relative, line, QStringLiteral("XML syntax: %1 (column %2)").arg(message).arg(column));
            continue;
        }
        parsedFiles.insert(relative);
    }
}

// required chooses only the severity; the result is false in both cases. Callers that pass true go
// on to read the first child as the root and must stop on false, while checkModelList uses
// documentElement and can continue.
bool ModCheck::rootComesFirst(const QString &relative, const QDomDocument &document, bool required)
{
    const QDomNode first = document.firstChild();
    if (first.isElement())
        return true;
    if (required)
        report.error(relative, first.lineNumber(),
                     QStringLiteral("the file must begin with its root element; the game cannot read it with a "
                                    "declaration or comment in front"));
    else
        report.warning(relative, first.lineNumber(),
                       QStringLiteral("the file should begin with its root element, not a declaration or comment"));
    return false;
}

void ModCheck::checkDefinitionFiles()
{
    for (const DefinitionFileShape &shape : kDefinitionFiles) {
        const QString name = QLatin1String(shape.file);
        if (!exists(name)) {
            report.error(
                name, 0,
                QStringLiteral("missing: the game will have no %1 definitions").arg(QLatin1String(shape.kind)));
            continue;
        }
        QDomDocument document;
        if (!parsed(name, document))
            continue; // its syntax error is reported
        if (!rootComesFirst(name, document, true))
            continue;
        // Set only once the root is known to be readable; checkRaces relies on this to tell an
        // empty table from an unreadable one.
        readableTables.insert(name);
        const QDomNode first = document.firstChild();

        DefinitionLines &where = lines[name];
        int n = 0;
        for (QDomElement e = first.firstChildElement(); !e.isNull(); e = e.nextSiblingElement(), ++n) {
            // n is the position among the child elements, whatever their tags. With a capacity of
            // 10 and 13 elements, the walk stops at n = 10 and the count, which includes e itself,
            // gives 3. Nothing past the capacity enters lines.
            if (n == shape.capacity) {
                int extra = 0;
                for (QDomElement rest = e; !rest.isNull(); rest = rest.nextSiblingElement())
                    ++extra;
                report.warning(name, e.lineNumber(),
                               QStringLiteral("%1 definitions beyond the first %2 are ignored by the game")
                                   .arg(extra)
                                   .arg(shape.capacity));
                break;
            }
            where.definitions.push_back(e.lineNumber());
            // Added in step with definitions, so both lists share the index n.
            auto &children = where.children.emplace_back();
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                children[c.tagName()].push_back(c.lineNumber());
            for (const auto &child : shape.children) {
                if (!child.tag)
                    continue;
                const auto found = children.constFind(QLatin1String(child.tag));
                // With room for 4 and 6 found, index 4 is the fifth element, the first one
                // ignored. The size test is what makes that index valid.
                if (found != children.constEnd() && int(found->size()) > child.capacity)
                    report.warning(name, (*found)[size_t(child.capacity)],
                                   QStringLiteral("%1: %2 %3 elements, only the first %4 are used")
                                       .arg(definitionName(shape.kind, n))
                                       .arg(found->size())
                                       .arg(QLatin1String(child.tag))
                                       .arg(child.capacity));
            }
        }
    }
}

#pragma once

#include "data/AttributeFields.h"
#include "data/BulletDefinition.h"
#include "data/GraphicEffectDefinition.h"
#include "data/PilotDefinition.h"
#include "data/PlugDefinition.h"
#include "data/RaceDefinition.h"
#include "data/SkillDefinition.h"
#include "data/UnitDefinition.h"

#include <functional>
#include <memory>

class DefinitionFile;

// The attributes of every definition kind, in reading order, with their defaults.
AttributeList<UnitDefinition> unitAttributes();
AttributeList<SlotDefinition> slotAttributes();
AttributeList<PlugDefinition> plugAttributes();
AttributeList<MuzzleDefinition> muzzleAttributes();
AttributeList<BulletDefinition> bulletAttributes();
AttributeList<SkillDefinition> skillAttributes();
AttributeList<PilotDefinition> pilotAttributes();
AttributeList<RaceDefinition> raceAttributes();
AttributeList<GraphicEffectDefinition> graphicEffectAttributes();

// Turns an icon's file name into a texture name (0 when there is none).
using IconLookup = std::function<unsigned(const QString &iconFile)>;

// One definition from its element; id is its number in the file.
std::unique_ptr<UnitDefinition> readUnitDefinition(const QDomElement &element, int id, DefinitionFile &file);
std::unique_ptr<PlugDefinition> readPlugDefinition(const QDomElement &element, int id, DefinitionFile &file);
std::unique_ptr<BulletDefinition> readBulletDefinition(const QDomElement &element, int id, const IconLookup &icon);
std::unique_ptr<SkillDefinition> readSkillDefinition(const QDomElement &element, int id, const IconLookup &icon);
std::unique_ptr<PilotDefinition> readPilotDefinition(const QDomElement &element, int id);
std::unique_ptr<RaceDefinition> readRaceDefinition(const QDomElement &element, int id, DefinitionFile &file);
std::unique_ptr<GraphicEffectDefinition> readGraphicEffectDefinition(const QDomElement &element, int id);

// The number lists that keep only entries with an id of 0 or more (pilots' units and
// soldiers).
std::vector<int> readIdList(const QDomElement &parent, const char *tag);

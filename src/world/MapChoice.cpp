// The single-play menu's choice of map: the list, the chosen map's preview and the team rows
// and battle buttons it offers.
#include "world/GameWorld.h"

#include "common/ModPaths.h"
#include "ui/InterfaceManager.h"
#include "world/map/GameMap.h"

bool GameWorld::fillMapList()
{
    Widget *list = refs.singleplaymenu.maplist;
    if (!list)
        return false;
    QStringList names;
    const bool found = map->listMaps(names);
    list->line.clear();
    list->linecount = 0;
    list->currentline = 0;
    list->startline = 0;
    for (const QString &name : std::as_const(names))
        list->addLine(name);
    return found;
}

QString GameWorld::chosenMapName() const
{
    const Widget *list = refs.singleplaymenu.maplist;
    if (!list || list->currentline < 0 || list->currentline >= list->line.size())
        return QString();
    return list->line.at(list->currentline);
}

QString GameWorld::chosenMapBase() const
{
    const QString name = chosenMapName();
    if (name.isEmpty())
        return QString();
    return ModPaths(modDirectory).readable(QStringLiteral("map/") + name + QStringLiteral(".ovm")).chopped(4);
}

void GameWorld::showChosenMap()
{
    const QString base = chosenMapBase();
    MapPreview preview;
    if (!base.isEmpty())
        map->mapPreview(base, preview);
    if (refs.singleplaymenu.mapinfo)
        refs.singleplaymenu.mapinfo->caption = preview.text;
    if (refs.bg.panel && !preview.picture.isNull())
        refs.bg.panel->setBackgroundImage(preview.picturePath, preview.picture);
    chosenMapScripted = preview.scripted;
    chosenMapTeamRows = preview.startRows;
    showFactionRows();
}

void GameWorld::showFactionRows()
{
    InterfaceRefs::SinglePlayMenu &menu = refs.singleplaymenu;
    // A story battle brings its own sides: the rows are offered only for a skirmish, one per
    // start point of the map. Unchecking the map script plays a story map as a skirmish.
    const bool story = chosenMapScripted && menu.usemapscript && menu.usemapscript->checked;
    const int rows = story ? 0 : chosenMapTeamRows;
    for (int i = 0; i < InterfaceRefs::kFactions; ++i) {
        Widget *box = menu.faction[size_t(i)];
        if (!box)
            continue;
        box->visible = i < rows;
        const bool open = box->visible && box->checked;
        for (Widget *w :
             {menu.race[size_t(i)], menu.ally[size_t(i)], menu.playercount[size_t(i)], menu.ailevel[size_t(i)]})
            if (w)
                w->visible = open;
    }
    if (menu.storymode)
        menu.storymode->visible = story;
    if (menu.vsai)
        menu.vsai->visible = !story;
}

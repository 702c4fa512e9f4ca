// What the commanders' work reaches outside the simulation and in other parts of it: the
// promotion's sound, the hangar that opens when the human's capsule comes home, and the
// units' travel and docking. The promotion's graphic effect is wired with the other effects
// (EffectWiring.cpp).
#include "world/GameWorld.h"

#include "audio/SoundEngine.h"
#include "sim/Orders.h"
#include "sim/Route.h"
#include "ui/Panel.h"

void GameWorld::wireCommanders()
{
    commanderHooks.playSound = [this](int effect, const CVec3 &p) {
        sound.playEffect(effect, false, p.x, p.y, p.z, 0.0f, 0.0f, 0.0f, 0.0f);
    };
    commanderHooks.openHangar = [this](int unit) { openHangar(unit); };
    commanderHooks.setDestination = [this](int unit, float x, float y) {
        setDestination(battle, map.get(), unit, x, y);
    };
    commanderHooks.dock = [this](int unit, int building) {
        // A capsule that cannot reach the dock (too far, unfinished) still comes home inside it.
        if (!::dock(battle, unit, building))
            if (Unit *u = battle.unit(unit))
                u->dockedIn = building;
    };
    commanderHooks.routeLength = [this](int unit) {
        const Unit *u = battle.unit(unit);
        return u ? u->routeLength : 0;
    };
}

void GameWorld::openHangar(int unit)
{
    hangarOffer = ::hangarOffer(battle, unit);
    if (refs.basemenu.panel) {
        refs.basemenu.panel->visible = true;
        refs.basemenu.panel->interactive = true;
    }
}

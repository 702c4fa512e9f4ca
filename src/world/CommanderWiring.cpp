// What the commanders' work reaches outside the simulation and in other parts of it: the
// promotion's sound, the hangar that opens when the human's capsule comes home, and the
// units' travel and docking. The promotion's graphic effect is wired with the other effects
// (EffectWiring.cpp).
#include "world/GameWorld.h"

#include "audio/SoundEngine.h"
#include "sim/Orders.h"
#include "sim/Route.h"
#include "ui/Panel.h"

#include <utility>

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
    if (unit != battle.playerUnit)
        return;
    enterBase();
    // A new vehicle is waiting: the hangar shows what it is worth and the vehicles to choose
    // from, and the crew needs the vehicle's worth in time to make it ready.
    sortieCountdown = int(hangarOffer.cost);
    for (auto [w, text] : {std::pair{refs.playerpanel.title, &hangarOffer.caption},
                           std::pair{refs.playerpanel.detail, &hangarOffer.detail},
                           std::pair{refs.basemenu.statics, &hangarOffer.stats}})
        if (w)
            w->caption = *text;
    for (auto [p, shown] : {std::pair{refs.playerpanel.panel, false}, std::pair{refs.vehiclepanel.panel, true}})
        if (p)
            p->visible = shown;
}

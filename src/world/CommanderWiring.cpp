// What the commanders' work reaches outside the simulation: the promotion's sound and the
// hangar that opens when the human's capsule comes home. Graphic effects, travel and docking
// are wired where they are built; until then their hooks stay empty.
#include "world/GameWorld.h"

#include "audio/SoundEngine.h"
#include "ui/Panel.h"

void GameWorld::wireCommanders()
{
    commanderHooks.playSound = [this](int effect, const CVec3 &p) {
        sound.playEffect(effect, false, p.x, p.y, p.z, 0.0f, 0.0f, 0.0f, 0.0f);
    };
    commanderHooks.openHangar = [this](int unit) { openHangar(unit); };
}

void GameWorld::openHangar(int unit)
{
    hangarOffer = ::hangarOffer(battle, unit);
    if (refs.basemenu.panel) {
        refs.basemenu.panel->visible = true;
        refs.basemenu.panel->interactive = true;
    }
}

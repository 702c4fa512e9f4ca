// The computer commanders' decisions: repairs, building and strategy.
#include "world/GameWorld.h"

#include "sim/CommanderCareer.h"
#include "sim/ComputerCommanders.h"

void GameWorld::runComputerCommanders(int elapsed)
{
    StrategyHooks hooks;
    // A flagship docked for repairs is mended and rearmed at once; it waits the docking time.
    hooks.repairDocked = [this](int, int unit, int) { return repairAtBase(battle, unit).dockingTime; };
    computerCommanders(battle, map.get(), float(elapsed), hooks);
}

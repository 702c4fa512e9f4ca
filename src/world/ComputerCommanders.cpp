// The computer commanders' decisions: repairs, building and strategy.
#include "world/GameWorld.h"

void GameWorld::runComputerCommanders(int)
{
    // The computer's strategy comes with the AI work.
}

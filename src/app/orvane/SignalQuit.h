#pragma once

// SIGINT and SIGTERM end the game the way closing its window does: the event loop quits
// and the normal shut-down (configuration saved) follows.
void installQuitOnSignals();

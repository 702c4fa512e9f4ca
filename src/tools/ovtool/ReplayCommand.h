#pragma once

#include "tools/ovtool/BattleOptions.h"

// Plays `options.replayFile`; the exit status of `ovtool battle` (1 when the replay does not
// give the recorded hashes).
int replayCommand(BattleOptions &options);

#pragma once

class Battle;

// The AI's target searches. Each looks at the units within twice the searcher's sight range on
// the search grid, skipping docked and `fake` units and those the searcher's team cannot see,
// and scores a candidate (|class difference| + 1) × distance: the lowest score wins, the first
// found on ties. Each sets the searcher's target (when it found one) and clears its aimed plug;
// it returns the target, −1 when none.

// The nearest enemy (not of the searcher's own or an allied team). A covering unit (order 2)
// first looks for whoever attacks its leader.
int nearestEnemy(Battle &battle, int unit);
// The nearest enemy whose target is the searcher's leader.
int coverTarget(Battle &battle, int unit);
// The nearest unit whose target is the searcher, allies included (they shot it); else the
// nearest enemy. A unit that assists its leader (order 1) does not turn away.
int retaliateTarget(Battle &battle, int unit);

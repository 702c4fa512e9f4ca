#pragma once

#include <QByteArray>

struct Battle;

// A line per team of how a headless battle stands, for balancing the computer commanders:
// the time, the team's resources, its bases (and their durability), its other buildings,
// its commanders still flying (and how many of them in a capsule), its living units and the
// strategic target its builder chose; under it a line per commander slot of what its flagship
// is doing.
QByteArray battleTimeline(const Battle &battle, double seconds);

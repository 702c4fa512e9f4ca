#pragma once

#include <QString>

class AttributeRepository;
class GameWindow;
class InterfaceManager;
struct InterfaceRefs;

// Builds every panel and widget of the game's interface, once, in creation order, and keeps
// in `refs` those the game acts on. The race drop-downs are filled from the repository's
// race definitions; the menu background is drawn from the window's presentation generator.
void buildInterfaceTables(InterfaceManager &ui, const AttributeRepository &repository, GameWindow &window,
                          const QString &modDirectory, InterfaceRefs &refs);

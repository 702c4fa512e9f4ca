#pragma once

#include "world/ReplayFile.h"

class GameWorld;
class InterfaceManager;
class KeyboardManager;
class MouseManager;
struct CameraMatrices;

// Takes what a replay keeps of the world, its interface and its input managers, and puts it
// back. Putting back checks that the interface is the one recorded (the same panels and
// widgets, by name and order) and changes nothing when it is not.
ReplayInterfaceState captureInterface(const InterfaceManager &ui);
bool restoreInterface(InterfaceManager &ui, const ReplayInterfaceState &state, QString &error);
ReplayMeasure captureMeasure(const InterfaceManager &ui);
void restoreMeasure(InterfaceManager &ui, const ReplayMeasure &measure);

ReplayWorldState captureWorld(const GameWorld &world);
void restoreWorld(GameWorld &world, const ReplayWorldState &state);

ReplayInputState captureInput(const KeyboardManager &keyboard, const MouseManager &mouse);
void restoreInput(KeyboardManager &keyboard, MouseManager &mouse, const ReplayInputState &state);

ReplayMatrices toReplay(bool known, const CameraMatrices &m);
CameraMatrices fromReplay(const ReplayMatrices &m);

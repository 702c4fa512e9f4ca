#pragma once

class Battle;
class KeyboardManager;
class MouseManager;
struct Unit;

// What the player control needs to know of the window and the camera.
struct PlayerView {
    bool simpleScheme = false;
    // Neither the order menu nor the hangar panel is open, so the mouse steers and is pulled
    // back to the centre (simple scheme only).
    bool mouseSteers = true;
    int windowWidth = 0;
    int windowHeight = 0;
    float cameraYaw = 0.0f;   // radians
    float cameraPitch = 0.0f; // radians
};

// What only the tick acts on: the camera's turn rates for this step and where the real cursor
// goes. Both are set only when the simple scheme pulled the mouse back to the centre.
struct PlayerControlResult {
    bool cameraTurns = false;
    float cameraYawRate = 0.0f;   // radians per step
    float cameraPitchRate = 0.0f; // radians per step
    bool moveCursor = false;
    int cursorX = 0;
    int cursorY = 0;
};

// The player's control of the unit at `index` for one step, in this order: in the simple
// scheme the mouse is pulled towards the window centre (when it steers), then the keys set the
// unit's control bits and start its impulses, then the simple scheme steers the unit after
// the camera (or, in the advanced scheme, the unit climbs or dives towards its target's
// height). Double taps are the keyboard manager's toggles.
PlayerControlResult playerControlStep(Battle &battle, int index, const KeyboardManager &keyboard,
                                      const MouseManager &mouse, const PlayerView &view);

// The parts of that step.

// The cursor at (x, y) pulled a fifth of the way to the window centre across and a tenth of the
// way down or up, and the camera rates its offset from the centre asks for. A window without
// size turns nothing and leaves the cursor where it is.
PlayerControlResult recentreMouse(int x, int y, int windowWidth, int windowHeight);
// The movement keys of either scheme.
void applyMovementKeys(Battle &battle, Unit &unit, const KeyboardManager &keyboard, bool simpleScheme);
// The simple scheme turns the unit to fly where the camera looks and pitches it after the
// camera's pitch.
void steerAfterCamera(Battle &battle, Unit &unit, float cameraYaw, float cameraPitch);
// The advanced scheme keeps a moving unit near its target's height unless R or F is held.
void climbTowardsTarget(const Battle &battle, Unit &unit, const KeyboardManager &keyboard);

#pragma once

// Sees every event that is fed to the keyboard and mouse managers, before they take it (the
// game's replay recorder listens here).
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void keyEvent(bool press, int key) = 0;
    virtual void buttonEvent(bool press, int button) = 0;
    virtual void moveEvent(int x, int y) = 0;
};

#pragma once

#include <array>

class InputTap;
class LogSink;

// Per-step button states of the three mouse buttons (0 left, 1 middle, 2 right) and the
// pointer position in window pixels, y downwards.
class MouseManager {
public:
    struct Button {
        bool everPressed = false;
        int timer = 0; // 0 pressed this step, 1..199 held, 200..400 after a release
        bool toggle = false;
        bool released = false;
        // Released in the step it was pressed in: the release shows in the next step, so that
        // a click shorter than a step is still seen as a press.
        bool releaseDue = false;
    };

    explicit MouseManager(LogSink *log = nullptr);

    void press(int button);
    void release(int button);
    void setPosition(int x, int y);
    void positions(int *pressX, int *pressY, int *x, int *y) const;
    void update(int elapsed);

    bool isDown(int button, bool *toggle = nullptr) const;
    bool justPressed(int button, bool *toggle = nullptr) const;
    bool justReleased(int button, bool *toggle = nullptr) const;

    InputTap *tap = nullptr;
    int pressX = 0;
    int pressY = 0;
    int x = 0;
    int y = 0;
    std::array<Button, 3> buttons{};

private:
    static bool valid(int button) { return button >= 0 && button <= 2; }
};

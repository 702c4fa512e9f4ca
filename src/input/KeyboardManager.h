#pragma once

#include <array>

class InputTap;
class LogSink;

// Per-step key states. The window feeds presses and releases; the engine advances the
// table once per simulation step, after the game tick.
class KeyboardManager {
public:
    static constexpr int kCapacity = 257;
    static constexpr int kEmptyKey = 33554431;

    struct Entry {
        int key = kEmptyKey;
        int timer = 0; // 0 pressed this step, 1..4999 held, 5000..5200 released
        bool toggle = false;
        bool released = false;
        // Released in the step it was pressed in: the release shows in the next step, so that
        // a tap shorter than a step is still seen as a press.
        bool releaseDue = false;
    };

    explicit KeyboardManager(LogSink *log = nullptr);

    void press(int key);
    void release(int key);
    void update(int elapsed);

    // Each query also reports the entry's toggle bit through *toggle when given.
    bool justPressed(int key, bool *toggle = nullptr) const;
    bool isDown(int key, bool *toggle = nullptr) const;
    bool justReleased(int key, bool *toggle = nullptr) const;

    int count = 0;
    InputTap *tap = nullptr;
    std::array<Entry, kCapacity> entries{};

private:
    const Entry *find(int key) const;
};

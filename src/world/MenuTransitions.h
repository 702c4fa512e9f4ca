#pragma once

struct InterfaceRefs;
class Panel;

// The 13 menu animations: a leaving panel flies off while an arriving one flies in, one
// animation step per interface step. Values grow by 1.1 or shrink by 0.9 every step.
//
//  1 copyright up, mainmenu in from below      8 pausemenu in from below
//  2 mainmenu up, configmenu in from the left   9 pausemenu down
//  3 mainmenu up, singleplaymenu from the left 10 pausemenu down, mainmenu from below
//  4 configmenu left, mainmenu from above      11 pausemenu down, configmenu from the left
//  5 singleplaymenu right, mainmenu from below 12 configmenu left, pausemenu from below
//  6 singleplaymenu right, loadingmenu from below, then the story battle starts
//  7 loadingmenu up                            13 as 6, then the skirmish starts
class MenuAnimation {
public:
    static constexpr int kLast = 13;

    // One step of animation `value` (1 … 13); starts it when it is not the one running. True
    // on the step it ends: both panels have arrived where they go.
    bool step(int value, const InterfaceRefs &refs);
    // The animation in progress, 0 for none.
    int running() const { return current; }
    // What a replay keeps of it and puts back.
    struct State {
        int current = 0;
        Panel *leaving = nullptr;
        Panel *arriving = nullptr;
        int leavingMotion = 0;
        int arrivingMotion = 0;
    };
    State state() const { return {current, leaving, arriving, leavingMotion, arrivingMotion}; }
    void restore(const State &s)
    {
        current = s.current;
        leaving = s.leaving;
        arriving = s.arriving;
        leavingMotion = s.leavingMotion;
        arrivingMotion = s.arrivingMotion;
    }

private:
    int current = 0;
    Panel *leaving = nullptr;
    Panel *arriving = nullptr;
    int leavingMotion = 0;
    int arrivingMotion = 0;
};

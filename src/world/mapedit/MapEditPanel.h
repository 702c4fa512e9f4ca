#pragma once

// What the world asks of the map editor's side window. The window layer implements it; the
// world runs without one (tests, the headless runner), and then nothing is shown.
class MapEditPanel {
public:
    virtual ~MapEditPanel() = default;

    virtual bool panelVisible() const = 0;
    // Every step while visible: the camera sliders and the camera readout follow the camera.
    virtual void refreshPanel() = 0;
    // A map-editing battle started: the model lists, the information texts and the unit lists.
    virtual void fillModelLists() = 0;
    virtual void refreshInformation() = 0;
    virtual void fillUnitLists() = 0;
    // Makes way-point n the chosen entry of the way-point list.
    virtual void selectWayPoint(int n) = 0;
    // The model chosen for insertion (−1 for none) and the unit type of the script page.
    virtual int chosenModel() const = 0;
    virtual int chosenUnitType() const = 0;
    // The configuration's "map editing panel" switch: the panel at the left of the desktop,
    // the game window beside it.
    virtual void showBesideGame() = 0;
};

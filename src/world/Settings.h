#pragma once

class Panel;
class Widget;

// A typed view of the player's settings. The values live in the configuration menu's
// widgets, where the menu, the configuration file and scripts change them; this view finds
// those widgets once, when the interface is built, so that frames and ticks read a setting
// through a pointer instead of looking a widget up by name.
//
// Before the menu exists every switch reads as off and every slider as 0, except `shader`,
// which reads as `shaderFallback` (the renderer's own support) so that a window without a
// menu still draws with its programs.
class Settings {
public:
    // Finds the widgets of the configuration menu; a widget the menu lacks reads as unset.
    void resolve(Panel &configmenu);
    bool resolved() const { return menu != nullptr; }

    bool fullScreen() const { return checked(fullscreenWidget); }
    // The effect level slider (0–40) and the asteroid density mark (0–50).
    float effectLevel() const { return value(geffectlevelWidget); }
    bool edgeScroll() const { return checked(edgescrollWidget); }
    float densityMark() const { return value(densitymarkWidget); }
    bool mapEdit() const { return checked(mapeditWidget); }
    float mouseSensitivity() const { return value(mousesensitiveWidget); }
    bool mist() const { return checked(mistWidget); }
    bool shader() const { return shaderWidget ? checked(shaderWidget) : shaderFallback; }
    bool descent() const { return checked(descentWidget); }
    bool innerTurret() const { return checked(innerturretWidget); }
    bool lookDown() const { return checked(lookdownWidget); }
    float sightRange() const { return value(sightrangeWidget); }
    bool bloom() const { return checked(bloomWidget); }
    bool antialias() const { return checked(antialiasWidget); }
    bool modelFrame() const { return checked(modelframeWidget); }
    bool unitFrame() const { return checked(unitframeWidget); }

    bool shaderFallback = true;

private:
    static bool checked(const Widget *w);
    static float value(const Widget *w);

    Panel *menu = nullptr;
    Widget *fullscreenWidget = nullptr;
    Widget *geffectlevelWidget = nullptr;
    Widget *edgescrollWidget = nullptr;
    Widget *densitymarkWidget = nullptr;
    Widget *mapeditWidget = nullptr;
    Widget *mousesensitiveWidget = nullptr;
    Widget *mistWidget = nullptr;
    Widget *shaderWidget = nullptr;
    Widget *descentWidget = nullptr;
    Widget *innerturretWidget = nullptr;
    Widget *lookdownWidget = nullptr;
    Widget *sightrangeWidget = nullptr;
    Widget *bloomWidget = nullptr;
    Widget *antialiasWidget = nullptr;
    Widget *modelframeWidget = nullptr;
    Widget *unitframeWidget = nullptr;
};

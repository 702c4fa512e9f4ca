/*
 * Looks up the settings' widgets by name once and reads them through helpers that take a null
 * widget as off or 0.
 */
#include "world/Settings.h"

#include "ui/Panel.h"
#include "ui/Widget.h"

void Settings::resolve(Panel &configmenu)
{
    // The panel keeps ownership: these pointers hold only while its widgets live, so a rebuilt
    // menu needs another call.
    menu = &configmenu;
    const auto find = [&](const char *name) { return configmenu.findWidget(QLatin1String(name)); };
    fullscreenWidget = find("fullscreen");
    geffectlevelWidget = find("geffectlevel");
    edgescrollWidget = find("edgescroll");
    densitymarkWidget = find("densitymark");
    mapeditWidget = find("mapedit");
    mousesensitiveWidget = find("mousesensitive");
    mistWidget = find("mist");
    shaderWidget = find("shader");
    descentWidget = find("descent");
    innerturretWidget = find("innerturret");
    lookdownWidget = find("lookdown");
    sightrangeWidget = find("sightrange");
    bloomWidget = find("bloom");
    antialiasWidget = find("antialias");
    modelframeWidget = find("modelframe");
    unitframeWidget = find("unitframe");
}

bool Settings::checked(const Widget *w)
{
    return w && w->checked;
}

float Settings::value(const Widget *w)
{
    return w ? w->value : 0.0f;
}

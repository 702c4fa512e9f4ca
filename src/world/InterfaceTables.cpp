#include "world/GameWorld.h"

#include "ui/InterfaceManager.h"
#include "world/GameWindow.h"

// The interface tables, in creation order.
void GameWorld::buildInterface()
{
    if (configmenu)
        return;

    Panel *p = ui.addPanel(QStringLiteral("configmenu"), 0, 0, 0, 0, 0, 0, 5, 4, QStringLiteral("游戏选项"));
    configmenu = p;
    p->visible = false;
    applyPreset(p->addButton(QStringLiteral("exit"), 0.1f, 3.6f, 0, 1.2f, 0.3f, QStringLiteral("<<返回"))->palette,
                PalettePreset::Orange);
    applyPreset(
        p->addCheckBox(QStringLiteral("fullscreen"), 0.1f, 0.3f, 0, 1, 0.2f, QStringLiteral("全屏显示"), true)->palette,
        PalettePreset::Orange);
    p->addLabel(QStringLiteral("label0"), 0.1f, 0.6f, 0, 1, 0.2f, QStringLiteral("效果等级:"));
    p->addSlider(QStringLiteral("geffectlevel"), 1.0f, 0.6f, 0, 2, 0.2f, 40, 40);
    p->addCheckBox(QStringLiteral("edgescroll"), 0.1f, 0.9f, 0, 3, 0.2f, QStringLiteral("鼠标在屏幕边缘时旋转视角"),
                   false);
    p->addLabel(QStringLiteral("label1"), 0.1f, 1.2f, 0, 1, 0.2f, QStringLiteral("小行星密度:"));
    p->addSlider(QStringLiteral("densitymark"), 1.0f, 1.2f, 0, 2, 0.2f, 50, 25);
    p->addCheckBox(QStringLiteral("mapedit"), 0.1f, 1.5f, 0, 2, 0.2f, QStringLiteral("地图编辑面板"), false);
    p->addLabel(QStringLiteral("label2"), 0.1f, 1.8f, 0, 1, 0.2f, QStringLiteral("鼠标灵敏度:"));
    p->addSlider(QStringLiteral("mousesensitive"), 1.0f, 1.8f, 0, 2, 0.2f, 30, 10);
    p->addCheckBox(QStringLiteral("mist"), 0.1f, 2.1f, 0, 2, 0.2f, QStringLiteral("烟雾效果"), true);
    Widget *shader =
        p->addCheckBox(QStringLiteral("shader"), 0.1f, 2.4f, 0, 2, 0.2f, QStringLiteral("使用渲染器特效"), true);
    shader->checked = shader->enabled = window.shaderSupport();
    p->addCheckBox(QStringLiteral("descent"), 0.1f, 2.7f, 0, 2, 0.2f, QStringLiteral("允许摄像机倾斜"), true);
    p->addCheckBox(QStringLiteral("innerturret"), 0.1f, 3.0f, 0, 2, 0.2f, QStringLiteral("内部视角显示炮塔"), true);
    p->addCheckBox(QStringLiteral("lookdown"), 0.1f, 3.3f, 0, 2, 0.2f, QStringLiteral("使用俯视角"), false);
    p->addLabel(QStringLiteral("label3"), 2.0f, 2.1f, 0, 1, 0.2f, QStringLiteral("视野范围:"));
    p->addSlider(QStringLiteral("sightrange"), 2.8f, 2.1f, 0, 1, 0.2f, 30, 0);
    p->addCheckBox(QStringLiteral("bloom"), 2.0f, 2.4f, 0, 2, 0.2f, QStringLiteral("全屏泛光特效"), true);
    p->addCheckBox(QStringLiteral("antialias"), 2.0f, 2.7f, 0, 2, 0.2f, QStringLiteral("反锯齿(/6/需重启/0/)"), true);
    p->addCheckBox(QStringLiteral("modelframe"), 2.0f, 3.0f, 0, 2, 0.2f, QStringLiteral("场景黑框"), false);
    p->addCheckBox(QStringLiteral("unitframe"), 2.0f, 3.3f, 0, 2, 0.2f, QStringLiteral("单位黑框"), false);

    settings.shaderFallback = window.shaderSupport();
    settings.resolve(*configmenu);
}

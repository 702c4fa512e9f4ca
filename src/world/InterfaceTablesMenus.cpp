// The menus before and around a battle: survey, main, single play, options, pause, loading.
#include "data/AttributeRepository.h"
#include "world/GameWindow.h"
#include "world/InterfaceTablesParts.h"

using namespace interface_tables;

namespace {

// The sides of a skirmish: the player's faction and the three the player may add.
constexpr int kPlayerCounts = 6;
// Line 0 of a race list is the random choice, so line n is race n. Race 0 is not a side
// one can choose.
constexpr int kChoosableRaces = 3;

} // namespace

namespace interface_tables {

// Stands at z 1.0, in front of the other menus, which are at 0. It has no exit button: one of the
// four answers is the way on.
void buildFirstRunMenu(InterfaceManager &ui, InterfaceRefs::FirstRunMenu &refs)
{
    Panel *p = hidden(
        addFlatPanel(ui, QStringLiteral("firstrunmenu"), 0, 0, 1.0f, 5.43f, 4.17f, QStringLiteral("首次运行调查")));
    refs.panel = p;
    // The picture is stretched to the panel's size, so changing 5.43 by 4.17 changes the picture's
    // proportions as well.
    setFullBackground(p, QStringLiteral("firstrun.png"));
    p->addLabel(QStringLiteral("label0"), 0.1f, 0.3f, 0, 2, 0.15f, QStringLiteral("你对/5/3D游戏/0/的适应力如何?"));
    // The names one to four match the digit shown at the start of each caption. The answers follow
    // in steps of 0.4.
    refs.one = p->addButton(QStringLiteral("one"), 0.1f, 0.6f, 0, 2.5f, 0.25f, QStringLiteral("/4/1>/0/不3D会死星人"));
    refs.two =
        p->addButton(QStringLiteral("two"), 0.1f, 1.0f, 0, 2.5f, 0.25f, QStringLiteral("/6/2>/0/3D已经阻止不了我了"));
    refs.three =
        p->addButton(QStringLiteral("three"), 0.1f, 1.4f, 0, 2.5f, 0.25f, QStringLiteral("/8/3>/0/3D是什么,能吃么?"));
    refs.four = p->addButton(QStringLiteral("four"), 0.1f, 1.8f, 0, 2.5f, 0.25f,
                             QStringLiteral("/A/4>/0//D/3D什么的最讨厌了!能做2D版么?/D/"));
}

// The buttons are 1.6 wide in a panel of 2, which leaves 0.2 on both sides, and follow in steps of
// 0.6. The pause menu uses the same measures, so the two look alike.
void buildMainMenu(InterfaceManager &ui, InterfaceRefs::MainMenu &refs)
{
    Panel *p = hidden(addFlatPanel(ui, QStringLiteral("mainmenu"), 0, 0, 0, 2, 3, QStringLiteral("=Orvane Systems=")));
    refs.panel = p;
    refs.singleplay =
        styled(p->addButton(QStringLiteral("singleplay"), 0.2f, 0.4f, 0, 1.6f, 0.5f, QStringLiteral("单机游戏")),
               PalettePreset::Blue);
    // Kept in its place but disabled, as the caption tells the player that this mode is still in
    // development. It also keeps the default palette, while the usable buttons are coloured.
    refs.lanplay = disabled(
        p->addButton(QStringLiteral("lanplay"), 0.2f, 1.0f, 0, 1.6f, 0.5f, QStringLiteral("局域网游戏/n//1/(开发中)")));
    refs.config = styled(p->addButton(QStringLiteral("config"), 0.2f, 1.6f, 0, 1.6f, 0.5f, QStringLiteral("游戏选项")),
                         PalettePreset::Blue);
    refs.exit = styled(p->addButton(QStringLiteral("exit"), 0.2f, 2.2f, 0, 1.6f, 0.5f, QStringLiteral("退出游戏")),
                       PalettePreset::Orange);
    // The notice under the buttons, in orange and underlined.
    p->addLabel(QStringLiteral("label0"), 0.1f, 2.8f, 0, 1.9f, 0.15f,
                QStringLiteral("/5//u/本游戏仍在开发中,欢迎反馈"));
}

// Builds the map list on the left, a block of five widgets for each faction on the right and the
// buttons along the bottom. The repository is read once, for the race names, so later changes to
// the definitions do not reach these lists.
void buildSinglePlayMenu(InterfaceManager &ui, const AttributeRepository &repository,
                         InterfaceRefs::SinglePlayMenu &refs)
{
    Panel *p =
        hidden(addFlatPanel(ui, QStringLiteral("singleplaymenu"), 0, 0, 0, 8, 4, QStringLiteral("新建单机游戏")));
    refs.panel = p;
    refs.exit = styled(p->addButton(QStringLiteral("exit"), 0.1f, 3.6f, 0, 1.2f, 0.3f, QStringLiteral("<<返回")),
                       PalettePreset::Orange);
    // Starts disabled, and nothing in this function enables it.
    refs.loadgame =
        disabled(styled(p->addButton(QStringLiteral("loadgame"), 1.4f, 3.6f, 0, 1.2f, 0.3f, QStringLiteral("载入存档")),
                        PalettePreset::Blue));
    // Skirmish and story share one place; the menu actions show the one that fits the map.
    refs.vsai = styled(p->addButton(QStringLiteral("vsai"), 6.7f, 3.6f, 0, 1.2f, 0.3f, QStringLiteral("遭遇战")),
                       PalettePreset::Blue);
    // Neither this button nor the skirmish one is hidden here, so both are visible at the same
    // place until the menu actions have chosen.
    refs.storymode =
        styled(p->addButton(QStringLiteral("storymode"), 6.7f, 3.6f, 0, 1.2f, 0.3f, QStringLiteral("剧情模式")),
               PalettePreset::Blue);
    p->addLabel(QStringLiteral("label0"), 0.1f, 0.3f, 0, 1, 0.2f, QStringLiteral("选择星图:"));
    // Gets no lines here: the maps are put in later, and so is the text of the map information
    // beside it.
    refs.maplist = p->addTextList(QStringLiteral("maplist"), 0.1f, 0.6f, 0, 1.5f, 2.8f, 14);
    refs.maplist->palette[0] = kClearWhite;
    refs.mapinfo = p->addLabel(QStringLiteral("mapinfo"), 2.0f, 2.3f, 0, 4, 0.4f, QString());

    // One block per faction, two blocks to a row; the lower row lies behind the upper one,
    // whose lists open over it.
    const QString captions[InterfaceRefs::kFactions] = {QStringLiteral("阵营1(玩家):"), QStringLiteral("阵营2:"),
                                                        QStringLiteral("阵营3:"), QStringLiteral("阵营4:")};
    // Faction 3 gets x = 2.0 + 2.2 * 1 = 4.2, y = 0.3 + 1.0 * 1 = 1.3 and z = 2.0 - 1.0 * 1 = 1.0.
    // Faction 1 has the same x, but y 0.3 and z 2.0.
    for (int f = 0; f < InterfaceRefs::kFactions; ++f) {
        const float x = 2.0f + 2.2f * float(f % 2);
        const float y = 0.3f + 1.0f * float(f / 2);
        // A greater z is nearer to the viewer. With the 0.5 taken off below, the four lines of
        // lists lie at 2.0, 1.5, 1.0 and 0.5 from top to bottom, so an open list covers whatever
        // stands under it. Changing one step without the other can break this order.
        const float z = 2.0f - 1.0f * float(f / 2);
        const bool upperRow = f < 2;
        const QString digit = QString::number(f);

        // The box of faction 0 is named "label0" like the map caption added before it, so a
        // look-up by name finds that caption. The box is to be reached through its reference. The
        // player's box is wider because its caption is longer.
        Widget *box = p->addCheckBox(QStringLiteral("label") + digit, x, y, z, f == 0 ? 1.2f : 0.8f, 0.15f, captions[f],
                                     upperRow);
        box->palette[0] = kClearWhite;
        // The player's own faction always takes part.
        box->enabled = f != 0;
        refs.faction[f] = box;

        Widget *race = p->addDropDownList(QStringLiteral("race") + digit, x, y + 0.3f, z, 1, 0.2f);
        race->addLine(QStringLiteral("随机"));
        for (int r = 1; r <= kChoosableRaces; ++r) {
            // A mod with fewer races offers fewer lines; a line always names its race.
            const RaceDefinition *definition = repository.race(r);
            if (!definition)
                break;
            race->addLine(definition->name);
        }
        Widget *ally = p->addDropDownList(QStringLiteral("ally") + digit, x, y + 0.6f, z - 0.5f, 1, 0.2f);
        ally->addLine(QStringLiteral("不结盟"));
        ally->addLine(QStringLiteral("/6 同盟1"));
        ally->addLine(QStringLiteral("/A 同盟2"));
        Widget *count = p->addDropDownList(QStringLiteral("playercount") + digit, x + 1.0f, y + 0.3f, z, 1, 0.2f);
        for (int n = 1; n <= kPlayerCounts; ++n)
            count->addLine(QString::asprintf("%d", n));
        Widget *level = p->addDropDownList(QStringLiteral("ailevel") + digit, x + 1.0f, y + 0.6f, z - 0.5f, 1, 0.2f);
        level->addLine(QStringLiteral("简单"));
        level->addLine(QStringLiteral("/6 普通"));
        level->addLine(QStringLiteral("/5 困难"));
        level->addLine(QStringLiteral("/4 变态"));

        refs.race[f] = race;
        refs.ally[f] = ally;
        refs.playercount[f] = count;
        refs.ailevel[f] = level;
        // The same flag that checks the boxes shows the lists, so box and lists agree from the
        // start: factions 0 and 1 are checked with their lists shown, 2 and 3 are unchecked with
        // theirs hidden.
        for (Widget *list : {race, ally, count, level}) {
            list->palette[0] = kClearWhite;
            // A faction's lists show while its box is checked.
            list->visible = upperRow;
        }
    }
    // Starts checked. At y 2.2 it stays just below the last faction lists, which end at 1.3 + 0.6
    // + 0.2 = 2.1.
    refs.usemapscript = p->addCheckBox(QStringLiteral("usemapscript"), 2.0f, 2.2f, 0, 1.2f, 0.15f,
                                       QStringLiteral("使用地图脚本"), true);
}

// Since the names serve as keys, renaming a widget here loses the player's stored value for it.
// The window is asked for its shader support alone.
void buildConfigMenu(InterfaceManager &ui, const GameWindow &window, InterfaceRefs::ConfigMenu &refs)
{
    // The names are the keys of the configuration file; the values here are those before it
    // is read.
    Panel *p = hidden(addFlatPanel(ui, QStringLiteral("configmenu"), 0, 0, 0, 5, 4, QStringLiteral("游戏选项")));
    refs.panel = p;
    refs.exit = styled(p->addButton(QStringLiteral("exit"), 0.1f, 3.6f, 0, 1.2f, 0.3f, QStringLiteral("<<返回")),
                       PalettePreset::Orange);
    refs.fullscreen =
        styled(p->addCheckBox(QStringLiteral("fullscreen"), 0.1f, 0.3f, 0, 1, 0.2f, QStringLiteral("全屏显示"), true),
               PalettePreset::Orange);
    // The captions label0 to label3 are not settings and are not kept; each belongs to the slider
    // added after it.
    p->addLabel(QStringLiteral("label0"), 0.1f, 0.6f, 0, 1, 0.2f, QStringLiteral("效果等级:"));
    // The last two numbers of a slider are its range and its start: effects begin at the full 40
    // of 40, the asteroid density below at half, 25 of 50.
    refs.geffectlevel = p->addSlider(QStringLiteral("geffectlevel"), 1.0f, 0.6f, 0, 2, 0.2f, 40, 40);
    refs.edgescroll = p->addCheckBox(QStringLiteral("edgescroll"), 0.1f, 0.9f, 0, 3, 0.2f,
                                     QStringLiteral("鼠标在屏幕边缘时旋转视角"), false);
    p->addLabel(QStringLiteral("label1"), 0.1f, 1.2f, 0, 1, 0.2f, QStringLiteral("小行星密度:"));
    refs.densitymark = p->addSlider(QStringLiteral("densitymark"), 1.0f, 1.2f, 0, 2, 0.2f, 50, 25);
    refs.mapedit =
        p->addCheckBox(QStringLiteral("mapedit"), 0.1f, 1.5f, 0, 2, 0.2f, QStringLiteral("地图编辑面板"), false);
    p->addLabel(QStringLiteral("label2"), 0.1f, 1.8f, 0, 1, 0.2f, QStringLiteral("鼠标灵敏度:"));
    refs.mousesensitive = p->addSlider(QStringLiteral("mousesensitive"), 1.0f, 1.8f, 0, 2, 0.2f, 30, 10);
    refs.mist = p->addCheckBox(QStringLiteral("mist"), 0.1f, 2.1f, 0, 2, 0.2f, QStringLiteral("烟雾效果"), true);
    // Shader effects can only be switched on where the renderer runs shader programs.
    refs.shader =
        p->addCheckBox(QStringLiteral("shader"), 0.1f, 2.4f, 0, 2, 0.2f, QStringLiteral("使用渲染器特效"), true);
    // Replaces the checked state given at creation. Without shader support the box is both
    // unchecked and disabled, so the player cannot turn the effects on; with it, both are true.
    refs.shader->checked = refs.shader->enabled = window.shaderSupport();
    refs.descent =
        p->addCheckBox(QStringLiteral("descent"), 0.1f, 2.7f, 0, 2, 0.2f, QStringLiteral("允许摄像机倾斜"), true);
    refs.innerturret =
        p->addCheckBox(QStringLiteral("innerturret"), 0.1f, 3.0f, 0, 2, 0.2f, QStringLiteral("内部视角显示炮塔"), true);
    refs.lookdown =
        p->addCheckBox(QStringLiteral("lookdown"), 0.1f, 3.3f, 0, 2, 0.2f, QStringLiteral("使用俯视角"), false);
    // From here a second column starts at x 2.0, on the same heights as the left one from 2.1 to
    // 3.3. It begins there because the sliders above reach to x 3.0.
    p->addLabel(QStringLiteral("label3"), 2.0f, 2.1f, 0, 1, 0.2f, QStringLiteral("视野范围:"));
    refs.sightrange = p->addSlider(QStringLiteral("sightrange"), 2.8f, 2.1f, 0, 1, 0.2f, 30, 0);
    refs.bloom = p->addCheckBox(QStringLiteral("bloom"), 2.0f, 2.4f, 0, 2, 0.2f, QStringLiteral("全屏泛光特效"), true);
    // The caption tells the player that a change takes effect after a restart.
    refs.antialias = p->addCheckBox(QStringLiteral("antialias"), 2.0f, 2.7f, 0, 2, 0.2f,
                                    QStringLiteral("反锯齿(/6/需重启/0/)"), true);
    refs.modelframe =
        p->addCheckBox(QStringLiteral("modelframe"), 2.0f, 3.0f, 0, 2, 0.2f, QStringLiteral("场景黑框"), false);
    refs.unitframe =
        p->addCheckBox(QStringLiteral("unitframe"), 2.0f, 3.3f, 0, 2, 0.2f, QStringLiteral("单位黑框"), false);
}

// Starts hidden like the other menus. Its height of 3.4 leaves room for one more row than the main
// menu has, as there are two ways out: to the main menu and out of the game.
void buildPauseMenu(InterfaceManager &ui, InterfaceRefs::PauseMenu &refs)
{
    Panel *p = hidden(addFlatPanel(ui, QStringLiteral("pausemenu"), 0, 0, 0, 2, 3.4f, QStringLiteral("游戏暂停")));
    refs.panel = p;
    refs.resume = styled(p->addButton(QStringLiteral("resume"), 0.2f, 0.4f, 0, 1.6f, 0.5f, QStringLiteral("返回游戏")),
                         PalettePreset::Blue);
    // Save and load share one row. Two widths of 0.75 and a gap of 0.1 make 1.6, so the pair lines
    // up with the full-width buttons above and below.
    refs.save = styled(p->addButton(QStringLiteral("save"), 0.2f, 1.0f, 0, 0.75f, 0.5f, QStringLiteral("保存")),
                       PalettePreset::Blue);
    refs.load = styled(p->addButton(QStringLiteral("load"), 1.05f, 1.0f, 0, 0.75f, 0.5f, QStringLiteral("读取")),
                       PalettePreset::Blue);
    refs.config = styled(p->addButton(QStringLiteral("config"), 0.2f, 1.6f, 0, 1.6f, 0.5f, QStringLiteral("游戏选项")),
                         PalettePreset::Blue);
    // Its confirm button has the same y and height but x 2.2, beyond the panel's width of 2, so it
    // appears outside the frame. If this button is moved, the confirm button has to follow.
    refs.exit = styled(p->addButton(QStringLiteral("exit"), 0.2f, 2.2f, 0, 1.6f, 0.5f, QStringLiteral("返回主菜单")),
                       PalettePreset::Orange);
    // Leaving asks once more: the confirm buttons appear beside their buttons.
    refs.exitconfirm =
        hidden(styled(p->addButton(QStringLiteral("exitconfirm"), 2.2f, 2.2f, 0, 0.5f, 0.5f, QStringLiteral("确认")),
                      PalettePreset::Orange));
    // Keeps the default palette, which tells it apart from the orange button above that goes back
    // to the main menu.
    refs.exitgame = p->addButton(QStringLiteral("exitgame"), 0.2f, 2.8f, 0, 1.6f, 0.5f, QStringLiteral("退出游戏"));
    // Has its own confirm button and not a shared one, so a confirmation cannot be taken for the
    // other way out.
    refs.exitgameconfirm = hidden(
        styled(p->addButton(QStringLiteral("exitgameconfirm"), 2.2f, 2.8f, 0, 0.5f, 0.5f, QStringLiteral("确认")),
               PalettePreset::Orange));
}

// Holds no buttons: the player can only watch. The text and the bar both run from x 0.5 to 4.5,
// which centres them in the width of 5.
void buildLoadingMenu(InterfaceManager &ui, InterfaceRefs::LoadingMenu &refs)
{
    Panel *p = hidden(styled(addFlatPanel(ui, QStringLiteral("loadingmenu"), 0, 0, 0, 5, 1, QStringLiteral("载入数据")),
                             PalettePreset::Blue));
    refs.panel = p;
    // A general text that stands until the loading steps put their own in through the reference.
    refs.profile =
        p->addLabel(QStringLiteral("profile"), 0.5f, 0.25f, 0, 4, 0.2f, QStringLiteral("正在载入游戏数据..."));
    refs.progress = p->addProgressBar(QStringLiteral("progress"), 0.5f, 0.5f, 0, 4, 0.3f, false, 10);
}

} // namespace interface_tables

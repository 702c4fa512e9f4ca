/*
 * Builds panels and widgets through an InterfaceManager and checks the rules of the resulting
 * tree: panel order, capacities, lookup by name, and what each widget kind starts with. No input
 * or simulation step is involved. The palette presets are checked on plain Palette values, without
 * a manager.
 */
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "support/RecordingLog.h"
#include "ui/InterfaceManager.h"

#include <gtest/gtest.h>

namespace {

struct Ui {
    RecordingLog log;
    KeyboardManager keyboard;
    MouseManager mouse;
    InterfaceManager ui{log, mouse, keyboard};
};

} // namespace

TEST(Interface, PanelsKeepZOrderWithInsertionOrderForTies)
{
    Ui t;
    t.ui.addPanel("a", 0, 0, 1.0f, 0, 0, 0, 1, 1, "");
    t.ui.addPanel("b", 0, 0, 0.0f, 0, 0, 0, 1, 1, "");
    t.ui.addPanel("c", 0, 0, 1.0f, 0, 0, 0, 1, 1, "");
    t.ui.addPanel("d", 0, 0, 0.5f, 0, 0, 0, 1, 1, "");
    QStringList order;
    for (const auto &p : t.ui.panels)
        order << p->name;
    // Sorted by ascending z: b at 0, d at 0.5, then a and c, which tie at 1 and stay in the order
    // they were added.
    EXPECT_EQ(order, QStringList({"b", "d", "a", "c"}));
    EXPECT_EQ(t.log.lines.value(0), QStringLiteral("<font color=white>初始化UI界面</font>"));
}

TEST(Interface, CapacityOf128PanelsAndWidgets)
{
    Ui t;
    for (int i = 0; i < InterfaceManager::kMaxPanels; ++i)
        ASSERT_NE(t.ui.addPanel(QString::number(i), 0, 0, 0, 0, 0, 0, 1, 1, ""), nullptr);
    EXPECT_EQ(t.ui.addPanel("extra", 0, 0, 0, 0, 0, 0, 1, 1, ""), nullptr);

    // The limit on widgets is shared between kinds: labels fill the panel, and a button is then
    // refused with nullptr.
    Panel *p = t.ui.panels.front().get();
    for (int i = 0; i < Panel::kMaxWidgets; ++i)
        ASSERT_NE(p->addLabel(QString::number(i), 0, 0, 0, 1, 1, ""), nullptr);
    EXPECT_EQ(p->addButton("extra", 0, 0, 0, 1, 1, ""), nullptr);
}

TEST(Interface, LookupIsExactAndFindsTheFirstOfTwoNames)
{
    Ui t;
    Panel *p = t.ui.addPanel("playerpanel", 0, 0, 0, 0, 0, 0, 6.5f, 5.8f, "");
    Widget *repair = p->addButton("fix", 3.1f, 5.05f, 0, 1, 0.5f, "维修");
    p->addButton("fix", 5.1f, 5.05f, 0, 1, 0.5f, "减少");
    EXPECT_EQ(t.ui.findWidget("playerpanel", "fix"), repair);
    // Case counts in names. A missing panel makes findWidget return nullptr too, so callers need
    // not look the panel up first.
    EXPECT_EQ(t.ui.findPanel("PlayerPanel"), nullptr);
    EXPECT_EQ(t.ui.findWidget("nopanel", "fix"), nullptr);
}

TEST(Interface, KindDefaultsAndListLimits)
{
    Ui t;
    Panel *p = t.ui.addPanel("p", 0, 0, 0, 0, 0, 0, 5, 5, "");
    EXPECT_TRUE(p->addSlider("s", 0, 0, 0, 2, 0.2f, 40, 40)->uselock);
    EXPECT_FALSE(p->addButton("b", 0, 0, 0, 1, 1, "x")->uselock);
    Widget *drop = p->addDropDownList("d", 0, 0, 0, 1, 0.2f);
    EXPECT_TRUE(drop->uselock);
    // addLine returns the new line's index, 0 to 9 here; a full list returns -1 and linecount
    // stays at 10.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(drop->addLine(QString::number(i)), i);
    EXPECT_EQ(drop->addLine("11th"), -1);
    EXPECT_EQ(drop->linecount, 10);
    Widget *list = p->addTextList("t", 0, 0, 0, 1, 1, 14);
    for (int i = 0; i < 32; ++i)
        list->addLine("x");
    EXPECT_EQ(list->addLine("33rd"), -1);
    EXPECT_EQ(p->palette, darkPalette());
}

TEST(Interface, PresetsChangeOnlyTheirEntries)
{
    Palette p = defaultPalette();
    applyPreset(p, PalettePreset::Invisible);
    // Invisible zeroes entries 0 to 5, alpha included, and leaves 6 and 7 alone. The parentheses
    // around Rgba{...} keep the macro from splitting it at its commas.
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(p[i], (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(p[6], defaultPalette()[6]);
    EXPECT_EQ(p[7], defaultPalette()[7]);
    Palette o = defaultPalette();
    applyPreset(o, PalettePreset::Orange);
    EXPECT_EQ(o[0], (Rgba{1, 0.5f, 0, 0.5f}));
    EXPECT_EQ(o[2], defaultPalette()[2]);
}

// What the interface draws, read back from the real window's frames: panel layers, the looks
// of the widget kinds in their states, the cursor, measuring, and the pictures inside buttons.
#include "InterfaceFixture.h"

#include "math/Random.h"
#include "model/CMyModel.h"
#include "render/ui/InterfaceRenderer.h"
#include "support/RecordingLog.h"
#include "world/map/GameMap.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Opaque and all different, so that every entry can be told apart on black.
Palette distinctPalette()
{
    return {{{0, 0, 0.6f, 1},
             {0, 0.6f, 0, 1},
             {0.6f, 0, 0, 1},
             {0, 0, 1, 1},
             {0, 1, 0, 1},
             {1, 0, 0, 1},
             {1, 1, 1, 1},
             {0.5f, 0.5f, 0.5f, 1}}};
}

// Whether a pixel within `radius` of p has the colour (lines are a pixel or two wide).
bool colourNear(const QImage &image, QPoint p, QColor colour, int radius = 2, int tolerance = 40)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (colourDistance(image.pixelColor(p + QPoint(dx, dy)), colour) <= tolerance)
                return true;
    return false;
}

// The brightest channel of any pixel inside a rectangle.
int brightest(const QImage &image, QRect rect)
{
    int best = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            best = std::max({best, c.red(), c.green(), c.blue()});
        }
    return best;
}

int countPixels(const QImage &image, QRect rect, const std::function<bool(QColor)> &test)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += test(image.pixelColor(x, y));
    return n;
}

// A panel that draws nothing of its own, to hold widgets over black.
Panel *bareWidgetPanel(InterfaceFixture &f)
{
    Panel *p = f.ui().addPanel("widgets", 0, 0, 0, 0, 0, 0, 8, 6, "");
    applyPreset(p->palette, PalettePreset::Invisible);
    return p;
}

} // namespace

TEST(InterfaceDrawing, APanelDrawsBodyPictureTitleOutlineAndCaptionInItsPalette)
{
    REQUIRE_DISPLAY();
    InterfaceFixture f;
    f.writePicture("interface/pic.png", Qt::magenta);
    Panel *p = f.ui().addPanel("layers", 0, 0, 0, 0, 0, 0, 4, 3, "标题面板");
    p->palette = distinctPalette();
    p->setBackground("pic.png", 1, 1, 1, 1);
    const QImage image = f.frame("panel-layers");

    const QColor fill = opaque(p->palette[0]);
    EXPECT_LE(colourDistance(image.pixelColor(f.onScreen(1, -0.5f)), fill), 8);
    // The picture from (texx - width / 2, height / 2 - texy), 1 x 1.
    EXPECT_LE(colourDistance(image.pixelColor(f.onScreen(-0.5f, 0)), Qt::magenta), 8);
    EXPECT_LE(colourDistance(image.pixelColor(f.onScreen(-1.5f, 0)), fill), 8);
    // Cut corners stay black; the outline runs along the edges.
    EXPECT_EQ(image.pixelColor(f.onScreen(-1.97f, 1.47f)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(f.onScreen(1.97f, -1.47f)), QColor(Qt::black));
    EXPECT_TRUE(colourNear(image, f.onScreen(-2, 0), opaque(p->palette[3])));
    EXPECT_TRUE(colourNear(image, f.onScreen(2, 0.5f), opaque(p->palette[3])));
    // The title bar shades from colour 1 on the left to colour 0 on the right.
    const QColor titleLeft = image.pixelColor(f.onScreen(-1.6f, 1.45f));
    const QColor titleRight = image.pixelColor(f.onScreen(1.4f, 1.45f));
    EXPECT_GT(titleLeft.green(), titleLeft.blue());
    EXPECT_GT(titleRight.blue(), titleRight.green());
    // The caption in colour 6 (white) at the top left.
    const QRect captionArea(f.onScreen(-1.8f, 1.5f), f.onScreen(-0.5f, 1.36f));
    EXPECT_GT(countPixels(image, captionArea, [](QColor c) { return c.red() > 200 && c.blue() > 200; }), 20);
}

TEST(InterfaceDrawing, APushButtonShowsNormalHighlightPressedAndDisabledLooks)
{
    REQUIRE_DISPLAY();
    InterfaceFixture f;
    Panel *panel = bareWidgetPanel(f);
    Widget *b = panel->addButton("b", 1, 1, 0, 2, 0.5f, "按钮");
    b->palette = distinctPalette();
    Widget *off = panel->addButton("off", 4, 1, 0, 2, 0.5f, "按钮");
    off->palette = distinctPalette();
    off->enabled = false;
    f.frame();

    const auto look = [&](const QString &name) {
        const QImage image = f.frame("button-" + name);
        return std::pair{image.pixelColor(f.at(*b, 0.12f, 0.25f)), image};
    };
    const auto [normal, normalImage] = look("normal");
    f.move(f.centre(*b));
    f.step();
    const auto [highlighted, highImage] = look("highlight");
    f.press(f.centre(*b));
    f.step();
    const auto [pressed, pressedImage] = look("pressed");
    f.release(f.centre(*b));
    f.step();

    // Fill colour 0 / 1 / 2 on the left, border 3 / 4 / 5 around.
    EXPECT_LE(colourDistance(normal, opaque(b->palette[0])), 30);
    EXPECT_LE(colourDistance(highlighted, opaque(b->palette[1])), 30);
    EXPECT_LE(colourDistance(pressed, opaque(b->palette[2])), 30);
    EXPECT_TRUE(colourNear(normalImage, f.at(*b, 1, 0), opaque(b->palette[3])));
    EXPECT_TRUE(colourNear(highImage, f.at(*b, 1, 0), opaque(b->palette[4])));
    EXPECT_TRUE(colourNear(pressedImage, f.at(*b, 1, 0), opaque(b->palette[5])));
    // Shaded towards colour 0 on the right.
    EXPECT_LE(colourDistance(highImage.pixelColor(f.at(*b, 1.9f, 0.25f)), opaque(b->palette[0])), 40);

    // Disabled: a dashed border and the caption in colour 7.
    const QPoint topLeft = f.at(*off, 0.3f, 0), topRight = f.at(*off, 1.7f, 0);
    int lit = 0, dark = 0;
    for (int x = topLeft.x(); x <= topRight.x(); ++x) {
        const bool border = colourNear(normalImage, QPoint(x, topLeft.y()), opaque(off->palette[3]), 1, 60);
        (border ? lit : dark) += 1;
    }
    EXPECT_GT(lit, 10);
    EXPECT_GT(dark, 10);
    const QRect enabledCaption(f.at(*b, 0.2f, 0.1f), f.at(*b, 0.6f, 0.4f));
    const QRect disabledCaption(f.at(*off, 0.2f, 0.1f), f.at(*off, 0.6f, 0.4f));
    // Red: the text's own channel, none of the fill's.
    const auto reddest = [&](QRect rect) {
        int best = 0;
        countPixels(normalImage, rect, [&](QColor c) { return (best = std::max(best, c.red())), false; });
        return best;
    };
    EXPECT_GE(reddest(enabledCaption), 240);
    EXPECT_LE(reddest(disabledCaption), 135);
    EXPECT_GE(reddest(disabledCaption), 100);
}

TEST(InterfaceDrawing, EachKindShowsItsValue)
{
    REQUIRE_DISPLAY();
    InterfaceFixture f;
    Panel *panel = bareWidgetPanel(f);
    Widget *checked = panel->addCheckBox("checked", 0.5f, 0.5f, 0, 2, 0.2f, "选中", true);
    Widget *unchecked = panel->addCheckBox("unchecked", 0.5f, 0.8f, 0, 2, 0.2f, "未选", false);
    Widget *radio = panel->addRadioButton("radio", 0.5f, 1.1f, 0, 2, 0.2f, "单选", true, 0);
    Widget *slider = panel->addSlider("slider", 0.5f, 1.5f, 0, 3, 0.2f, 40, 20);
    Widget *progress = panel->addProgressBar("progress", 0.5f, 1.9f, 0, 3, 0.2f, true, 400);
    progress->value = 100;
    Widget *list = panel->addTextList("list", 4.5f, 0.5f, 0, 3, 0.8f, 4);
    for (const char *line : {"第一行", "第二行", "第三行", "第四行", "第五行"})
        list->addLine(QString::fromUtf8(line));
    list->currentline = 1;
    Widget *drop = panel->addDropDownList("drop", 4.5f, 2.5f, 0, 3, 0.2f);
    for (const char *line : {"甲", "乙", "丙"})
        drop->addLine(QString::fromUtf8(line));
    drop->currentline = 1;
    Widget *label = panel->addLabel("label", 0.5f, 3, 0, 3, 0.4f, "/4/红色/0/白色大字", true);
    for (const auto &w : panel->widgets)
        w->palette = distinctPalette();
    f.frame();

    const QColor border = opaque(distinctPalette()[3]), fill = opaque(distinctPalette()[0]);
    const QImage closed = f.frame("kinds");
    EXPECT_LE(colourDistance(closed.pixelColor(f.at(*checked, 0.075f, 0.075f)), border), 30);
    EXPECT_LE(colourDistance(closed.pixelColor(f.at(*unchecked, 0.075f, 0.075f)), fill), 30);
    EXPECT_LE(colourDistance(closed.pixelColor(f.at(*radio, 0.075f, 0.075f)), border), 30);
    // The diamond leaves the square's corners empty.
    EXPECT_EQ(closed.pixelColor(f.at(*radio, 0.01f, 0.01f)), QColor(Qt::black));
    // The thumb (0.2 wide) sits halfway along the 2.8 it can travel.
    EXPECT_LE(colourDistance(closed.pixelColor(f.at(*slider, 1.5f, 0.1f)), border), 30);
    EXPECT_LE(colourDistance(closed.pixelColor(f.at(*slider, 0.5f, 0.1f)), fill), 30);
    EXPECT_LE(colourDistance(closed.pixelColor(f.at(*progress, 0.3f, 0.02f)), border), 30);
    EXPECT_LE(colourDistance(closed.pixelColor(f.at(*progress, 2.5f, 0.02f)), fill), 30);
    // The current row is shaded from colour 7 (grey) at the left.
    const QColor currentRow = closed.pixelColor(f.at(*list, 0.03f, 0.3f));
    EXPECT_GT(currentRow.red(), 80);
    EXPECT_LE(colourDistance(closed.pixelColor(f.at(*list, 0.03f, 0.5f)), fill), 30);
    // The large label's first characters are red.
    const QRect labelArea(f.at(*label, 0, 0), f.at(*label, 0.6f, 0.3f));
    EXPECT_GT(countPixels(closed, labelArea, [](QColor c) { return c.red() > 200 && c.green() < 60; }), 30);
    // Closed, nothing lies below the drop-down list.
    EXPECT_EQ(brightest(closed, QRect(f.at(*drop, 0.05f, 0.25f), f.at(*drop, 2.9f, 0.75f))), 0);

    // Held, the list opens below over three rows; the scroll marks show under the mouse.
    f.press(f.centre(*drop));
    f.step();
    drop->highlight = false;
    list->highlight = true;
    const QImage open = f.frame("kinds-open");
    EXPECT_GT(brightest(open, QRect(f.at(*drop, 0.05f, 0.25f), f.at(*drop, 2.9f, 0.75f))), 100);
    EXPECT_TRUE(colourNear(open, f.at(*drop, 1.5f, 0.8f), opaque(distinctPalette()[4]), 2));
    const QColor chosen = open.pixelColor(f.at(*drop, 0.03f, 0.5f));
    EXPECT_GT(chosen.green(), chosen.blue()) << "the current line's row, from colour 4";
    EXPECT_TRUE(colourNear(open, f.at(*list, 2.84f, 0.74f), opaque(distinctPalette()[4]), 3));
    f.release(f.centre(*drop));
    f.step();
}

TEST(InterfaceDrawing, ThreeCursorPicturesReplaceTheSystemCursor)
{
    REQUIRE_DISPLAY();
    InterfaceFixture f(InterfaceFixture::Cursors::Present);
    f.ui().addPanel("p", 0, 0, -1, 0, 0, 0, 2, 2, "");
    f.move(QPoint(100, 120));
    QImage image = f.frame("cursor-arrow");
    EXPECT_EQ(f.ui().cursorIndex, 0);
    EXPECT_EQ(f.window->cursor().shape(), Qt::BlankCursor);
    EXPECT_FALSE(f.engine.lines.contains("<font color=red>载入鼠标指针失败</font>"));
    // A square of 0.2 interface units around the mouse.
    EXPECT_EQ(image.pixelColor(100, 120), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(100 + 6, 120 - 6), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(100 + 30, 120), QColor(Qt::black));

    f.ui().cursorIndex = 2;
    image = f.frame();
    EXPECT_EQ(image.pixelColor(100, 120), QColor(Qt::red));
    f.ui().cursorAtCentre = true;
    image = f.frame();
    EXPECT_EQ(image.pixelColor(100, 120), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red));
}

TEST(InterfaceDrawing, AMissingCursorPictureKeepsTheSystemCursor)
{
    REQUIRE_DISPLAY();
    InterfaceFixture f;
    f.writePicture("interface/arrow.png", Qt::white);
    f.writePicture("interface/aim.png", Qt::green);
    f.move(QPoint(100, 120));
    const QImage image = f.frame();
    EXPECT_EQ(f.engine.lines.count("<font color=red>载入鼠标指针失败</font>"), 1);
    EXPECT_EQ(f.ui().cursorIndex, -1);
    EXPECT_NE(f.window->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(image.pixelColor(100, 120), QColor(Qt::black));
    // The game asking for the aim does not bring back half a set of pictures.
    f.ui().cursorIndex = 1;
    EXPECT_EQ(f.frame().pixelColor(100, 120), QColor(Qt::black));
}

TEST(InterfaceDrawing, MeasuringFollowsEveryResize)
{
    REQUIRE_DISPLAY();
    InterfaceFixture f;
    Panel *background = f.ui().addPanel("bg", 0, 0, 0, 0, 0, 0, 1, 1, "");
    background->setBackground("none.png", 0, 0, 1, 1);
    const auto check = [&](QSize size) {
        f.window->resize(size);
        QTest::qWait(50);
        f.frame();
        ASSERT_TRUE(f.ui().measured);
        // The 40 degree view at distance 10.
        const double height = 2 * 10 * std::tan(20.0 * M_PI / 180.0);
        const double aspect = double(f.window->width()) / double(f.window->height());
        EXPECT_NEAR(f.ui().screenHeight, height, 1e-3);
        EXPECT_NEAR(f.ui().screenWidth, height * aspect, 1e-3);
        EXPECT_FLOAT_EQ(background->width, f.ui().screenWidth);
        EXPECT_FLOAT_EQ(background->background.texh, f.ui().screenHeight);
        // The window's corners lie on the screen extent.
        const QPoint corner = f.onScreen(f.ui().screenWidth / 2, -f.ui().screenHeight / 2);
        EXPECT_NEAR(corner.x(), f.window->width(), 1);
        EXPECT_NEAR(corner.y(), f.window->height(), 1);
    };
    check(QSize(800, 600));
    check(QSize(1000, 400));
}

TEST(InterfaceDrawing, AButtonShowsAModelOrTheMinimapOfTheMapsTerrain)
{
    REQUIRE_DISPLAY();
    InterfaceFixture f;
    Panel *panel = bareWidgetPanel(f);
    Widget *modelButton = panel->addButton("model", 1, 1, 0, 2, 2, "");
    applyPreset(modelButton->palette, PalettePreset::Invisible);
    Widget *map = panel->addButton("mapview", 4, 1, 0, 2, 2, "");
    applyPreset(map->palette, PalettePreset::Invisible);
    map->minimap = true;

    // A 4 x 4 grid: asteroids at (0, 0), resources at (3, 3), asteroids under mist at (3, 0).
    RecordingLog log;
    Random random(1);
    GameMap terrain(log, "ov", random);
    terrain.cellSize = 10;
    terrain.columns = terrain.rows = 4;
    terrain.terrain.reset(4, 4);
    terrain.setCell(0, 0, 0, 1);
    terrain.setCell(3, 3, 2, 1);
    terrain.setCell(3, 0, 0, 1);
    terrain.setCell(3, 0, 1, 1);
    f.window->interfaceRenderer->currentMap = [&] { return &terrain; };
    // Looking along +y: the map is not turned.
    f.window->setCamera(20, 0, 0, -float(M_PI / 2), 0.5f, 20);

    const QImage empty = f.frame("button-empty");
    modelButton->drawmodel = 7; // an empty slot: the substitute model
    const QImage image = f.frame("button-pictures");
    EXPECT_GT(countPixels(image, QRect(f.at(*modelButton, 0.5f, 0.5f), f.at(*modelButton, 1.5f, 1.5f)),
                          [](QColor c) { return c != Qt::black; }),
              30);
    EXPECT_EQ(brightest(empty, QRect(f.at(*modelButton, 0.5f, 0.5f), f.at(*modelButton, 1.5f, 1.5f))), 0);

    // Cell (c, r) lies at ((c + 0.5) / 4 - 0.5, (r + 0.5) / 4 - 0.5) of the button, y up.
    const auto cell = [&](float c, float r) { return f.at(*map, ((c + 0.5f) / 4) * 2, (1 - (r + 0.5f) / 4) * 2); };
    // Asteroids give red at alpha 0.2 a, resources blue at alpha b.
    const auto red = [&](const QImage &picture, QPoint p) {
        return countPixels(picture, QRect(p - QPoint(3, 3), p + QPoint(3, 3)),
                           [](QColor c) { return c.red() > 30 && c.green() < 10 && c.blue() < 10; });
    };
    EXPECT_GT(red(image, cell(0, 0)), 10);
    EXPECT_TRUE(colourNear(image, cell(3, 3), QColor(0, 0, 255), 2, 60));
    EXPECT_EQ(red(image, cell(3, 0)), 0) << "no point under mist";
    EXPECT_TRUE(colourNear(image, f.at(*map, 0, 1), QColor(0, 64, 255), 2, 80)) << "the blue frame";
    // The view wedge starts at the camera centre, (20, 0) on the map: white fading upwards.
    EXPECT_GT(brightest(image, QRect(f.at(*map, 1, 1.9f), f.at(*map, 1.05f, 1.95f))), 60);

    // Terrain changed in place shows after the minimap is told.
    terrain.setCell(0, 0, 0, 0);
    f.window->interfaceRenderer->invalidateMinimap();
    EXPECT_EQ(red(f.frame(), cell(0, 0)), 0);
}

// A menu over its opaque background is drawn once and copied while it looks the same; any change
// to what it shows is drawn at once. The copy is the very picture drawn, with and without
// multisampling, and the cursor moves over it.
TEST(InterfaceDrawing, AnUnchangedMenuOverItsBackgroundIsCopiedAndEveryChangeDrawn)
{
    REQUIRE_DISPLAY();
    for (const int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        InterfaceFixture f(InterfaceFixture::Cursors::Present, samples);
        f.writePicture("interface/background/0.png", QColor(20, 40, 90));
        Panel *bg = f.ui().addPanel("bg", 0, 0, 0, 0, 0, 0, 13.44f, 8.4f, "");
        applyPreset(bg->palette, PalettePreset::Invisible);
        bg->setBackground("background/0.png", 0, 0, 13.44f, 8.4f);
        Panel *menu = f.ui().addPanel("menu", 0, 0, 1, 0, 0, 0, 5, 4, "菜单");
        menu->palette = distinctPalette();
        Widget *button = menu->addButton("go", 1, 1, 0, 3, 0.8f, "开始");
        Widget *slider = menu->addSlider("s", 1, 2.5f, 0, 3, 0.3f, 100, 20);
        auto &renderer = *f.window->interfaceRenderer;
        f.move(QPoint(5, 5));
        f.step();

        const QImage first = f.frame();
        EXPECT_FALSE(renderer.layerCopied) << "the first frame loads the picture and draws";
        f.frame();
        const QImage copied = f.frame(samples ? "layer-copy-multisampled" : "layer-copy");
        EXPECT_TRUE(renderer.layerCopied);
        EXPECT_EQ(copied, first);

        // Changes of every kind are drawn, and the frame after them is copied again.
        const std::vector<std::pair<const char *, std::function<void()>>> changes = {
            {"hover",
             [&] {
                 f.move(f.centre(*button));
                 f.step();
             }},
            {"caption", [&] { button->caption = "继续"; }},
            {"slider", [&] { slider->value = 80; }},
            {"panel hidden", [&] { menu->visible = false; }},
        };
        QImage before = copied;
        for (const auto &[what, change] : changes) {
            change();
            const QImage changed = f.frame();
            EXPECT_FALSE(renderer.layerCopied) << what;
            EXPECT_NE(changed, before) << what;
            EXPECT_EQ(f.frame(), changed) << what;
            EXPECT_TRUE(renderer.layerCopied) << what;
            before = changed;
        }

        // The cursor is no part of the layer: moving it redraws nothing but itself.
        f.move(QPoint(300, 200));
        f.step();
        const QImage moved = f.frame();
        EXPECT_TRUE(renderer.layerCopied);
        EXPECT_NE(moved, before);

        // A background that stops covering the window (a turning menu) is drawn every frame.
        bg->rotY = 10;
        f.frame();
        EXPECT_FALSE(renderer.layerCopied);
    }
}

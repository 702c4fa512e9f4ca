#pragma once

#include "render/ui/InterfaceLayerCache.h"
#include "ui/Palette.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class Camera;
class GameMap;
class QImage;
class InterfaceFont;
class InterfaceManager;
class ModelTable;
class Panel;
class RenderHost;
class Widget;

// Draws the interface over the frame: every visible panel with its widgets, then the cursor.
//
// The interface as data (InterfaceManager) is core and never touches OpenGL, so what needs a
// context lives here: the two fonts (normal 24 px "interface/font.ttc", large 48 px
// "interface/largefont.ttc"), the cursor pictures, the pictures of panels and icons, and the
// minimap's display list. Measuring also happens here, at the first draw after every resize:
// the interface camera's matrices, the cursor depth and the screen extent are written into the
// manager, which hit-tests with them.
//
// Interface space: a camera at (0, 0, 10) looks at the origin with +y up, under the scene's
// 40 degree projection. A panel is drawn about its centre; widgets from its top-left corner with
// y growing downwards.
class InterfaceRenderer {
public:
    static constexpr int kCursors = 3;

    // Makes the fonts (no context needed) and lets the manager measure button captions with the
    // normal font.
    InterfaceRenderer(RenderHost &host, InterfaceManager &ui, ModelTable &models, const Camera &camera);
    // Deletes the textures and lists; the context must be current.
    ~InterfaceRenderer();
    InterfaceRenderer(const InterfaceRenderer &) = delete;
    InterfaceRenderer &operator=(const InterfaceRenderer &) = delete;

    // The interface over whatever the frame holds; measures first when the manager asks for it.
    // Leaves the OpenGL state as it found it.
    void draw();
    // Measures button captions made before the fonts existed.
    void measureCaptions();
    // The terrain of the minimap changed in place (map editing); it is built again at its next
    // draw. A different map or grid size is noticed without this.
    void invalidateMinimap() { minimapStale = true; }

    RenderHost &host;
    InterfaceManager &ui;
    ModelTable &models;
    const Camera &camera;
    std::unique_ptr<InterfaceFont> normalFont;
    std::unique_ptr<InterfaceFont> largeFont;
    std::array<unsigned, kCursors> cursorTextures{};
    // Whether the last frame copied its panels from the frame before instead of drawing them.
    bool layerCopied = false;

    // Hooks to the rest of the game; each may stay empty.
    // Blanks the window's own cursor once the interface draws its own.
    std::function<void()> hideSystemCursor;
    // The battle's map, for the minimap's terrain.
    std::function<const GameMap *()> currentMap;
    // A unit inside a push button (`drawunit`): called with the button's model transform and
    // light in place and the picture's size (the button's width, 1.2 times under the mouse),
    // which the unit's model divides by its size hint. Nothing is drawn while it is empty.
    std::function<void(const Widget &button, float size)> drawUnit;
    // The units on the minimap, in the minimap's unit square (-0.5 to 0.5, map x and y).
    std::function<void(const Widget &button)> drawMinimapUnits;

private:
    void measure();
    void loadCursors();
    void drawCursor();
    // The visible panels, from the copy of an unchanged layer that covers the window when there is one.
    void drawPanels(int width, int height);
    // The topmost visible panel whose opaque picture fills the window; the panel count when none.
    size_t coveringPanel() const;
    void drawPanel(Panel &panel);
    void drawWidget(Widget &widget);
    void drawButton(Widget &widget);
    void drawCheck(Widget &widget, bool radio);
    void drawSlider(Widget &widget);
    void drawLabel(Widget &widget);
    void drawIcon(Widget &widget, float left, float top);
    void drawDropDown(Widget &widget);
    void drawOpenList(Widget &widget);
    void drawProgress(Widget &widget);
    void drawTextList(Widget &widget);
    // Pictures inside push buttons.
    void drawButtonModel(Widget &widget);
    void drawMinimap(Widget &widget);
    bool buildMinimap(const GameMap &map);
    // A picture of "interface/" by file name, loaded once; 0 when it cannot be loaded.
    unsigned picture(const QString &file);
    // A decoded picture from elsewhere, made a texture once per source.
    unsigned picture(const QString &source, const QImage &image);
    bool opaque(unsigned texture) const { return opaquePictures.contains(texture); }
    void text(const QString &caption, float left, float top, float maxWidth, float lineHeight, const Rgba &colour,
              bool large = false);
    void textClipped(const QString &caption, float left, float top, float maxWidth, float maxHeight, float lineHeight,
                     const Rgba &colour);

    QHash<QString, unsigned> pictures;
    // Pictures without any transparent pixel.
    QSet<unsigned> opaquePictures;
    // The interface camera's view, for placing the light of button models.
    double view[16] = {};
    bool cursorsTried = false;
    bool cursorsReady = false;
    bool depthCleared = false;
    InterfaceLayerCache layerCache;
    unsigned minimapList = 0;
    bool minimapStale = true;
    // What the minimap list was built from.
    const GameMap *minimapMap = nullptr;
    const void *minimapTerrain = nullptr;
    unsigned minimapColumns = 0, minimapRows = 0;
};

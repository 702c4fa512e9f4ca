// The interface over the frame: measuring, panels, pictures, text and the cursor. The widgets
// are drawn in WidgetDrawing.cpp, the pictures inside push buttons in ButtonPictures.cpp.
#include "render/ui/InterfaceRenderer.h"

#include "common/SafePath.h"
#include "input/MouseManager.h"
#include "math/ScreenRay.h"
#include "render/Camera.h"
#include "render/RenderHost.h"
#include "render/TextureLoader.h"
#include "render/text/InterfaceFont.h"
#include "render/ui/InterfaceShapes.h"
#include "ui/InterfaceManager.h"
#include "ui/InterfaceSignature.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <QImage>

namespace {

constexpr double kFieldOfView = 40.0;
constexpr double kNearPlane = 0.1;
// The interface camera sits on +z looking at the origin; the cursor floats halfway to it.
constexpr float kCameraZ = 10.0f;
constexpr float kCursorZ = 5.0f;
constexpr float kCursorHalfSize = 0.1f;
// Panels: their corners' cuts, the title bar, the outline and the caption.
constexpr float kBigCut = 0.2f;
constexpr float kSmallCut = 0.1f;
constexpr float kTitleHeight = 0.2f;
constexpr float kOutlineWidth = 2.0f;
constexpr float kCaptionLeft = 0.2f;
constexpr float kCaptionLineHeight = 0.14f;
// The dashed border of disabled widgets: the low eight bits of every sixteen.
constexpr GLushort kDashPattern = 255;

const char *const kCursorFiles[InterfaceRenderer::kCursors] = {"interface/arrow.png", "interface/aim.png",
                                                               "interface/aim2.png"};

} // namespace

InterfaceRenderer::InterfaceRenderer(RenderHost &host_, InterfaceManager &ui_, ModelTable &models_,
                                     const Camera &camera_)
    : host(host_), ui(ui_), models(models_), camera(camera_)
{
    normalFont = std::make_unique<InterfaceFont>(host, host.modPath(QStringLiteral("interface/font.ttc")).toUtf8(), 24);
    largeFont =
        std::make_unique<InterfaceFont>(host, host.modPath(QStringLiteral("interface/largefont.ttc")).toUtf8(), 48);
    ui.measureTextHeight = [this](const QString &text, float maxWidth, float lineHeight) {
        return normalFont->measureText(text.toUtf8(), maxWidth, lineHeight).height;
    };
    measureCaptions();
}

InterfaceRenderer::~InterfaceRenderer()
{
    ui.measureTextHeight = nullptr;
    for (unsigned &texture : cursorTextures)
        if (texture)
            glDeleteTextures(1, &texture);
    for (unsigned texture : std::as_const(pictures))
        glDeleteTextures(1, &texture);
    if (minimapList)
        glDeleteLists(minimapList, 1);
    layerCache.release();
    // The panels still name the deleted pictures: they are loaded again by a renderer to come.
    for (const auto &panel : ui.panels) {
        panel->background.texture = 0;
        panel->background.pending = !panel->background.file.isEmpty();
        for (const auto &widget : panel->widgets) {
            widget->textureName = 0;
            widget->texturePending = !widget->texture.isEmpty();
        }
    }
}

void InterfaceRenderer::measureCaptions()
{
    for (const auto &panel : ui.panels)
        for (const auto &widget : panel->widgets)
            if (widget->widget == PushButton)
                widget->captionHeight =
                    normalFont->measureText(widget->caption.toUtf8(), widget->w, kCaptionLineHeight).height;
}

void InterfaceRenderer::draw()
{
    const int width = host.framebufferWidth(), height = host.framebufferHeight();
    if (width <= 0 || height <= 0)
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(kFieldOfView, double(width) / double(height), kNearPlane, camera.farPlane);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(0, 0, kCameraZ, 0, 0, 0, 0, 1, 0);
    glGetDoublev(GL_MODELVIEW_MATRIX, view);
    // The frame may have left a buffer's viewport (the glow's) behind.
    glViewport(0, 0, width, height);
    if (!ui.measured)
        measure();

    glLineStipple(1, kDashPattern);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    // Panels turn their backs during a flip; the scene draws back faces as lines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (ui.blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    depthCleared = false;
    drawPanels(width, height);
    drawCursor();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void InterfaceRenderer::drawPanels(int width, int height)
{
    // A layer over an opaque panel that fills the window hides everything under it: while it
    // looks the same, the picture of the frame that drew it is copied instead.
    layerCopied = false;
    const size_t first = coveringPanel();
    if (first == ui.panels.size() || interfaceShowsLiveContent(ui, first)) {
        layerCache.forget();
        for (const auto &panel : ui.panels)
            if (panel->visible)
                drawPanel(*panel);
        return;
    }
    const std::uint64_t signature = interfaceSignature(ui, first);
    if (layerCache.restore(signature, width, height)) {
        layerCopied = true;
        return;
    }
    for (size_t i = first; i < ui.panels.size(); ++i)
        if (ui.panels[i]->visible)
            drawPanel(*ui.panels[i]);
    // Drawing may have loaded a picture, which changes what the layer is made of.
    if (interfaceSignature(ui, first) == signature)
        layerCache.store(signature, width, height);
}

size_t InterfaceRenderer::coveringPanel() const
{
    for (size_t i = ui.panels.size(); i-- > 0;) {
        const Panel &p = *ui.panels[i];
        const Panel::Background &bg = p.background;
        if (p.visible && p.x == 0 && p.y == 0 && p.z == 0 && p.rotX == 0 && p.rotY == 0 && p.rotZ == 0
            && p.width >= ui.screenWidth && p.height >= ui.screenHeight && bg.texture && !bg.pending
            && opaque(bg.texture) && bg.colour.a >= 1 && bg.texx <= 0 && bg.texy <= 0 && bg.texx + bg.texw >= p.width
            && bg.texy + bg.texh >= p.height)
            return i;
    }
    return ui.panels.size();
}

void InterfaceRenderer::measure()
{
    CameraMatrices &m = ui.savedMatrices;
    glGetDoublev(GL_PROJECTION_MATRIX, m.projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, m.modelView);
    glGetIntegerv(GL_VIEWPORT, m.viewport);
    ui.pixelRatio = host.windowWidth() > 0 ? double(host.framebufferWidth()) / double(host.windowWidth()) : 1.0;
    double x, y;
    projectPoint(m, CVec3(0, 0, kCursorZ), &x, &y, &ui.cursorDepth);
    loadCursors();
    // The screen extent: the window's corner on the plane z = 0, mirrored about the centre.
    double originDepth = 0;
    CVec3 corner;
    if (projectPoint(m, CVec3(0, 0, 0), &x, &y, &originDepth)
        && unprojectPoint(m, m.viewport[2], m.viewport[3], originDepth, &corner)) {
        ui.screenWidth = 2 * corner.x;
        ui.screenHeight = 2 * corner.y;
    }
    // The menus' background panel is "bg" in the interface tables; sized to the screen it covers
    // windows of any shape, also those wider than its table size.
    if (Panel *background = ui.findPanel(QStringLiteral("bg")); background && background->visible) {
        background->width = background->background.texw = ui.screenWidth;
        background->height = background->background.texh = ui.screenHeight;
    }
    ui.measured = true;
}

void InterfaceRenderer::loadCursors()
{
    // Once for the window's life: measuring again after a resize keeps the pictures and the
    // cursor the game has chosen since.
    if (cursorsTried)
        return;
    cursorsTried = true;
    bool all = true;
    for (int i = 0; i < kCursors; ++i)
        all = loadTexture(host.modPath(QString::fromLatin1(kCursorFiles[i])), &cursorTextures[size_t(i)]) && all;
    cursorsReady = all;
    if (all) {
        ui.cursorIndex = 0;
        if (hideSystemCursor)
            hideSystemCursor();
    } else {
        ui.cursorIndex = -1;
        host.logMessage(QStringLiteral("<font color=red>载入鼠标指针失败</font>"));
    }
}

void InterfaceRenderer::drawCursor()
{
    if (!cursorsReady || ui.cursorIndex < 0 || ui.cursorIndex >= kCursors)
        return;
    const CameraMatrices &m = ui.savedMatrices;
    double wx = m.viewport[0] + m.viewport[2] / 2.0, wy = m.viewport[1] + m.viewport[3] / 2.0;
    if (!ui.cursorAtCentre) {
        wx = m.viewport[0] + ui.mouse.x * ui.pixelRatio;
        wy = m.viewport[1] + m.viewport[3] - ui.mouse.y * ui.pixelRatio;
    }
    CVec3 p;
    if (!unprojectPoint(m, wx, wy, ui.cursorDepth, &p))
        return;
    glPushMatrix();
    glTranslatef(p.x, p.y, kCursorZ);
    drawPicture(cursorTextures[size_t(ui.cursorIndex)], -kCursorHalfSize, kCursorHalfSize, 2 * kCursorHalfSize,
                2 * kCursorHalfSize, Rgba{1, 1, 1, 1});
    glPopMatrix();
}

void InterfaceRenderer::drawPanel(Panel &p)
{
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    glRotatef(p.rotZ, 0, 0, 1);
    glRotatef(p.rotX, 1, 0, 0);
    glRotatef(p.rotY, 0, 1, 0);
    if (p.background.pending) {
        p.background.texture =
            p.background.image.isNull() ? picture(p.background.file) : picture(p.background.file, p.background.image);
        p.background.pending = false;
    }
    const float left = -p.width / 2, right = p.width / 2, top = p.height / 2, bottom = -p.height / 2;
    const Palette &pal = p.palette;
    const Shape body = cutRectangle(left, top, right, bottom, kBigCut, kSmallCut, kBigCut, kSmallCut);
    fillShape(body, pal[0]);
    if (p.background.texture)
        drawPicture(p.background.texture, p.background.texx - p.width / 2, p.height / 2 - p.background.texy,
                    p.background.texw, p.background.texh, p.background.colour, opaque(p.background.texture));
    // The title bar follows the cut of the top-left corner and ends in a cut of its own.
    Shape title;
    title.add(left, top - kTitleHeight);
    title.add(left + kBigCut, top);
    title.add(right - kSmallCut, top);
    title.add(right - kSmallCut - kTitleHeight, top - kTitleHeight);
    fillShapeShaded(title, pal[1], pal[0]);
    outlineShape(body, pal[3], kOutlineWidth, false);
    text(p.caption, kCaptionLeft + left, top, p.width - kCaptionLeft, kCaptionLineHeight, pal[6]);

    glTranslatef(left, top, 0);
    for (const auto &widget : p.widgets)
        if (widget->visible)
            drawWidget(*widget);
    // Open lists lie over the widgets after them.
    for (const auto &widget : p.widgets)
        if (widget->visible && widget->widget == DropDownList && widget->pressed)
            drawOpenList(*widget);
    glPopMatrix();
}

unsigned InterfaceRenderer::picture(const QString &file)
{
    if (!isSafeRelativeName(file))
        return 0;
    if (const auto found = pictures.constFind(file); found != pictures.cend())
        return *found;
    unsigned texture = 0;
    bool opaque = false;
    if (!loadTexture(host.modPath(QStringLiteral("interface/") + file), &texture, nullptr, &opaque))
        return 0;
    pictures.insert(file, texture);
    if (opaque)
        opaquePictures.insert(texture);
    return texture;
}

unsigned InterfaceRenderer::picture(const QString &source, const QImage &image)
{
    // Pictures from outside the interface directory are kept apart from its files.
    const QString key = QStringLiteral("\n") + source;
    if (const auto found = pictures.constFind(key); found != pictures.cend())
        return *found;
    const PreparedPicture prepared = preparePicture(image);
    const unsigned texture = createTexture(prepared);
    pictures.insert(key, texture);
    if (prepared.opaque)
        opaquePictures.insert(texture);
    return texture;
}

void InterfaceRenderer::text(const QString &caption, float left, float top, float maxWidth, float lineHeight,
                             const Rgba &colour, bool large)
{
    if (caption.isEmpty())
        return;
    InterfaceFont &font = large ? *largeFont : *normalFont;
    font.tint = {colour.r, colour.g, colour.b, colour.a};
    font.drawText(caption.toUtf8(), left, top, maxWidth, lineHeight);
}

void InterfaceRenderer::textClipped(const QString &caption, float left, float top, float maxWidth, float maxHeight,
                                    float lineHeight, const Rgba &colour)
{
    if (caption.isEmpty())
        return;
    normalFont->tint = {colour.r, colour.g, colour.b, colour.a};
    normalFont->drawTextClipped(caption.toUtf8(), left, top, maxWidth, maxHeight, lineHeight);
}

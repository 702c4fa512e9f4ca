/*
 * Reads the primary output's size and switches its mode over an X connection of its own. The
 * constructor opens the connection, checks for RandR and records the current mode id; applyMode()
 * later uses that id as its reference for the refresh rate and for going back. Screen resources
 * are fetched anew on each call, so results follow changes made in between. Without a display or a
 * usable RandR, sizes come from Qt or the root window and applyMode() returns false.
 */
#include "app/ovlaunch/RandrDisplaySettings.h"

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Xlib's default error handler ends the program; a refused mode must only fail the call.
int xErrorCount = 0;
// Xlib ignores the return value, and the handler gets no user data, hence the global counter.
int countXError(Display *, XErrorEvent *)
{
    ++xErrorCount;
    return 0;
}

// Swaps the process-wide Xlib error handler for the counting one during its lifetime, then puts
// the previous one back. Traps must not be nested: an inner one would reset the outer one's count.
class ErrorTrap {
public:
    explicit ErrorTrap(Display *display_) : display(display_)
    {
        xErrorCount = 0;
        previous = XSetErrorHandler(countXError);
    }
    ~ErrorTrap() { XSetErrorHandler(previous); }
    bool failed()
    {
        // Requests are buffered and their errors arrive later; this round trip makes sure that
        // errors of earlier requests have been counted.
        XSync(display, False);
        return xErrorCount != 0;
    }

private:
    Display *display;
    int (*previous)(Display *, XErrorEvent *);
};

// Owns one Xlib structure and frees it with the given function at the end of the scope. Null is
// allowed and tests false; copying is deleted because two owners would free it twice.
template <typename T, void (*Free)(T *)>
struct XFreeing {
    T *p;
    explicit XFreeing(T *p_) : p(p_) {}
    ~XFreeing()
    {
        if (p)
            Free(p);
    }
    XFreeing(const XFreeing &) = delete;
    XFreeing &operator=(const XFreeing &) = delete;
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};
using Resources = XFreeing<XRRScreenResources, XRRFreeScreenResources>;
using OutputInfo = XFreeing<XRROutputInfo, XRRFreeOutputInfo>;
using CrtcInfo = XFreeing<XRRCrtcInfo, XRRFreeCrtcInfo>;

// The result points into resources and is valid only as long as they are; null when the id is not
// listed.
const XRRModeInfo *findMode(const XRRScreenResources *resources, RRMode id)
{
    for (int i = 0; i < resources->nmode; ++i) {
        if (resources->modes[i].id == id)
            return &resources->modes[i];
    }
    return nullptr;
}

double refreshRate(const XRRModeInfo &mode)
{
    if (mode.hTotal == 0 || mode.vTotal == 0)
        return 0.0;
    // Pixels per second over pixels per full scan, blanking included: 148500000 / (2200 * 1125) =
    // 60.
    return double(mode.dotClock) / (double(mode.hTotal) * double(mode.vTotal));
}

bool sideways(Rotation rotation)
{
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

// The primary output when it is lit, otherwise the first lit output.
RROutput litPrimaryOutput(Display *display, Window root, const XRRScreenResources *resources)
{
    RROutput primary = XRRGetOutputPrimary(display, root);
    std::vector<RROutput> order;
    if (primary != None)
        order.push_back(primary);
    // The primary may now be listed twice; that merely queries it again when it is not lit.
    order.insert(order.end(), resources->outputs, resources->outputs + resources->noutput);
    for (RROutput output : order) {
        OutputInfo info(XRRGetOutputInfo(display, const_cast<XRRScreenResources *>(resources), output));
        if (info && info->connection == RR_Connected && info->crtc != None)
            return output;
    }
    return None;
}

// Asked of the server each time: the size cached in the connection goes stale once the
// screen has been resized through it.
QSize rootSize(Display *display)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border, &depth))
        return QSize();
    return QSize(int(width), int(height));
}

} // namespace

RandrDisplaySettings::RandrDisplaySettings(const QByteArray &displayName)
{
    display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // XRRGetScreenResourcesCurrent() and XRRGetOutputPrimary() came with RandR 1.3, so an older
    // version counts as none.
    hasRandr = XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor)
               && (major > 1 || (major == 1 && minor >= 3));
    if (!hasRandr)
        return;
    Window root = DefaultRootWindow(display);
    Resources resources(XRRGetScreenResourcesCurrent(display, root));
    if (!resources)
        return;
    RROutput output = litPrimaryOutput(display, root, resources.p);
    if (output == None)
        return;
    OutputInfo outputInfo(XRRGetOutputInfo(display, resources.p, output));
    CrtcInfo crtc(XRRGetCrtcInfo(display, resources.p, outputInfo->crtc));
    if (crtc)
        startMode = crtc->mode;
}

RandrDisplaySettings::~RandrDisplaySettings()
{
    if (display)
        XCloseDisplay(display);
}

QSize RandrDisplaySettings::primaryScreenSize()
{
    if (!display) {
        // No X server of our own to ask (a non-X session): the toolkit still knows the size.
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Qt reports logical pixels: 1280 by 720 at a ratio of 1.5 is 1920 by 1080 on the device.
        return screen ? screen->geometry().size() * screen->devicePixelRatio() : QSize();
    }
    if (hasRandr) {
        Window root = DefaultRootWindow(display);
        Resources resources(XRRGetScreenResourcesCurrent(display, root));
        RROutput output = resources ? litPrimaryOutput(display, root, resources.p) : None;
        if (output != None) {
            OutputInfo outputInfo(XRRGetOutputInfo(display, resources.p, output));
            CrtcInfo crtc(XRRGetCrtcInfo(display, resources.p, outputInfo->crtc));
            // A CRTC's size already takes rotation into account, unlike the width and height of
            // its mode.
            if (crtc && crtc->mode != None)
                return QSize(int(crtc->width), int(crtc->height));
        }
    }
    return rootSize(display);
}

bool RandrDisplaySettings::applyMode(int width, int height)
{
    if (!display || !hasRandr || width <= 0 || height <= 0)
        return false;
    ErrorTrap trap(display);
    Window root = DefaultRootWindow(display);
    Resources resources(XRRGetScreenResourcesCurrent(display, root));
    if (!resources)
        return false;
    RROutput output = litPrimaryOutput(display, root, resources.p);
    if (output == None)
        return false;
    OutputInfo outputInfo(XRRGetOutputInfo(display, resources.p, output));
    CrtcInfo crtc(XRRGetCrtcInfo(display, resources.p, outputInfo->crtc));
    if (!crtc)
        return false;

    // A turned screen shows a mode's width as its height.
    const bool turned = sideways(crtc->rotation);
    // On a screen turned by 90 degrees, a request for 1080 by 1920 looks for a mode of 1920 by
    // 1080.
    const int modeWidth = turned ? height : width;
    const int modeHeight = turned ? width : height;
    const XRRModeInfo *start = findMode(resources.p, startMode);
    // Without a known start mode the wanted rate is 0, so the slowest matching mode wins.
    const double wantedRate = start ? refreshRate(*start) : 0.0;
    const XRRModeInfo *chosen = nullptr;
    for (int i = 0; i < outputInfo->nmode; ++i) {
        const XRRModeInfo *mode = findMode(resources.p, outputInfo->modes[i]);
        if (!mode || int(mode->width) != modeWidth || int(mode->height) != modeHeight)
            continue;
        // The start mode beats any other of its size, even one with the same rate, so going back
        // is exact.
        if (mode->id == startMode) {
            chosen = mode;
            break;
        }
        // With a start rate of 60, an offered 75 gives way to 59.9; on a tie the earlier one
        // stays.
        if (!chosen || std::fabs(refreshRate(*mode) - wantedRate) < std::fabs(refreshRate(*chosen) - wantedRate))
            chosen = mode;
    }
    if (!chosen)
        return false;
    if (chosen->id == crtc->mode)
        return true;

    // The screen must hold every lit CRTC at every step: grow it before the change,
    // shrink it after.
    int newScreenWidth = int(crtc->x) + width;
    int newScreenHeight = int(crtc->y) + height;
    // The screen has to span the other lit CRTCs too: 1280 by 720 at 0, 0 beside a 1280 by 1024
    // one at x 1920 needs 3200 by 1024.
    for (int i = 0; i < resources->ncrtc; ++i) {
        if (resources->crtcs[i] == outputInfo->crtc)
            continue;
        CrtcInfo other(XRRGetCrtcInfo(display, resources.p, resources->crtcs[i]));
        if (other && other->mode != None) {
            newScreenWidth = std::max(newScreenWidth, int(other->x) + int(other->width));
            newScreenHeight = std::max(newScreenHeight, int(other->y) + int(other->height));
        }
    }
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    if (XRRGetScreenSizeRange(display, root, &minWidth, &minHeight, &maxWidth, &maxHeight)) {
        // Refused before anything has been altered, so the display stays as it was.
        if (newScreenWidth > maxWidth || newScreenHeight > maxHeight)
            return false;
        newScreenWidth = std::max(newScreenWidth, minWidth);
        newScreenHeight = std::max(newScreenHeight, minHeight);
    }
    const QSize oldScreen = rootSize(display);
    const int oldScreenWidth = oldScreen.width();
    const int oldScreenHeight = oldScreen.height();
    // Keep the reported physical size in step so the desktop's idea of DPI does not change;
    // the connection's own figures still hold the proportion it started with.
    const int screen = DefaultScreen(display);
    // 508 mm over 1920 pixels is about 0.2646 mm each, so a screen 1280 pixels wide reports 339
    // mm.
    const double mmPerPixel = DisplayWidthMM(display, screen) > 0 && DisplayWidth(display, screen) > 0
                                  ? double(DisplayWidthMM(display, screen)) / DisplayWidth(display, screen)
                                  : 25.4 / 96.0;
    auto setScreenSize = [&](int w, int h) {
        XRRSetScreenSize(display, root, w, h, int(std::lround(w * mmPerPixel)), int(std::lround(h * mmPerPixel)));
    };

    // The grab holds back other clients' requests, so none of them can act between the resizing
    // and the mode change.
    XGrabServer(display);
    // Going from 1920 by 1080 to 1280 by 720, the grown size equals the old one, so the first
    // resize is skipped and the shrink follows the mode change.
    const int grownWidth = std::max(oldScreenWidth, newScreenWidth);
    const int grownHeight = std::max(oldScreenHeight, newScreenHeight);
    if (grownWidth != oldScreenWidth || grownHeight != oldScreenHeight)
        setScreenSize(grownWidth, grownHeight);
    // The call sets the CRTC's whole configuration, so position, rotation and outputs are handed
    // back unchanged along with the new mode.
    const Status status = XRRSetCrtcConfig(display, resources.p, outputInfo->crtc, CurrentTime, crtc->x, crtc->y,
                                           chosen->id, crtc->rotation, crtc->outputs, crtc->noutput);
    const bool changed = status == RRSetConfigSuccess;
    // After a refusal the target is the old size, which undoes any growing.
    const int finalWidth = changed ? newScreenWidth : oldScreenWidth;
    const int finalHeight = changed ? newScreenHeight : oldScreenHeight;
    if (finalWidth != grownWidth || finalHeight != grownHeight)
        setScreenSize(finalWidth, finalHeight);
    XUngrabServer(display);
    // failed() has to run first: its sync collects late errors while the counting handler is still
    // installed, and with the operands swapped a refused change would skip it.
    return !trap.failed() && changed;
}

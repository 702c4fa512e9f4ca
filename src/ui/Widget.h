#pragma once

#include "ui/Palette.h"

#include <QImage>
#include <QString>
#include <QStringList>

class Panel;

// The eight widget kinds, by their script-visible number.
enum WidgetKind {
    PushButton = 0,
    CheckBox = 1,
    RadioButton = 2,
    Slider = 3,
    Label = 4,
    DropDownList = 5,
    ProgressBar = 6,
    TextList = 7,
};

// One record for every kind: the common fields first, then each kind's own. The field
// names are the names that scripts read and write.
class Widget {
public:
    static constexpr int kDropDownLines = 10;
    static constexpr int kTextListLines = 32;

    Panel *panel = nullptr;
    QString name;
    Palette palette = defaultPalette();
    float x = 0, y = 0, z = 0, w = 0, h = 0;
    bool enabled = true;
    bool highlight = false;
    bool visible = true;
    bool pressed = false;
    bool clicked = false;
    bool changed = false;
    bool uselock = false;
    int widget = PushButton;
    // Made by a map script: it goes when the battle ends.
    bool scriptMade = false;

    // Buttons, check boxes, radio buttons and labels.
    QString caption;
    float captionHeight = 0.0f; // measured once at creation by the text layer, when present
    // Check boxes and radio buttons.
    bool checked = false;
    int group = 0;
    // Sliders and progress bars.
    bool vertical = false;
    float maxvalue = 0.0f;
    float value = 0.0f;
    float thumbWidth = 0.2f;
    float *boundValue = nullptr; // a number kept equal to a slider's value
    bool showtext = false;
    // Labels.
    bool largefont = false;
    // Icons of buttons and labels: an interface picture with its colour and rectangle.
    QString texture;
    unsigned textureName = 0;
    bool texturePending = false;
    float texr = 1, texg = 1, texb = 1, texa = 1;
    float texx = 0, texy = 0, texw = 0, texh = 0;
    // A picture that a map script loaded from its map's texture folder (operation 15), decoded;
    // `pictureSource` names where it came from. Empty for the interface's own icons.
    QImage picture;
    QString pictureSource;
    int drawmodel = -1;
    int drawunit = -1;
    bool minimap = false;
    // Lists.
    int linecount = 0;
    int currentline = 0;
    int lineperscreen = 1;
    int startline = 0;
    QStringList line;

    // Appends a line to a list; returns its index, or -1 when the list is full.
    int addLine(const QString &text);
    void setIcon(const QString &file, float texx, float texy, float texw, float texh);

    // The mouse, in widget-local coordinates (lx from 0 to w, ly from 0 to h; outside those
    // while the widget holds the mouse). Run by the interface manager (WidgetMouse.cpp).
    // Every step while this widget is the one under the mouse (or captured).
    void drag(float lx, float ly, int elapsed);
    // At the press of the left button on this widget.
    void pressAt(float ly);
    // At the release of the left button over this widget; radio groups are the manager's.
    void releaseOver();
};

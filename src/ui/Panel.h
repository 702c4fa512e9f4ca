#pragma once

#include "ui/Widget.h"

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class InterfaceManager;

// A flat panel of widgets placed in front of the interface camera.
class Panel {
public:
    static constexpr int kMaxWidgets = 128;

    InterfaceManager *owner = nullptr;
    QString name;
    QString caption;
    Palette palette = darkPalette();
    float x = 0, y = 0, z = 0;
    float rotX = 0, rotY = 0, rotZ = 0;
    float width = 0, height = 0;
    bool interactive = true;
    bool visible = true;
    // Map scripts: the panel is exported to the map script every turn (operation 4, or made
    // by the script), and it was made by the script, so it goes when the battle ends.
    bool scriptExport = false;
    bool scriptMade = false;
    std::vector<std::unique_ptr<Widget>> widgets; // sorted by z, equal z in insertion order

    struct Background {
        QString file;
        unsigned texture = 0;
        float texx = 0, texy = 0, texw = 0, texh = 0;
        Rgba colour{1, 1, 1, 1};
        bool pending = false;
        // A picture from outside the interface directory (a map's menu picture), given as
        // decoded; `file` then names where it came from.
        QImage image;
    } background;

    Widget *findWidget(const QString &name) const;
    // Puts a widget whose z changed back into z order (after the widgets of its new z).
    void reorder(Widget *widget);
    void setBackground(const QString &file, float texx, float texy, float texw, float texh);
    // A decoded picture as the background, keeping the picture's place; `source` names it.
    void setBackgroundImage(const QString &source, const QImage &image);

    // One adder per kind; each returns nullptr when the panel already holds 128 widgets.
    Widget *addButton(const QString &name, float x, float y, float z, float w, float h, const QString &caption);
    Widget *addCheckBox(const QString &name, float x, float y, float z, float w, float h, const QString &caption,
                        bool checked);
    Widget *addRadioButton(const QString &name, float x, float y, float z, float w, float h, const QString &caption,
                           bool checked, int group);
    Widget *addSlider(const QString &name, float x, float y, float z, float w, float h, float maxvalue, float value);
    Widget *addLabel(const QString &name, float x, float y, float z, float w, float h, const QString &caption,
                     bool largefont = false);
    Widget *addDropDownList(const QString &name, float x, float y, float z, float w, float h);
    Widget *addProgressBar(const QString &name, float x, float y, float z, float w, float h, bool showtext,
                           float maxvalue);
    Widget *addTextList(const QString &name, float x, float y, float z, float w, float h, int lineperscreen);

private:
    Widget *addWidget(int kind, const QString &name, float x, float y, float z, float w, float h);
};

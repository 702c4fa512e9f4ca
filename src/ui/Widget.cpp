/*
 * Appends lines to the list kinds, up to each kind's limit, and records a widget's icon.
 */
#include "ui/Widget.h"

int Widget::addLine(const QString &text)
{
    // Stays 0 for the other kinds, so they are refused with -1.
    int limit = 0;
    if (widget == DropDownList)
        limit = kDropDownLines;
    else if (widget == TextList)
        limit = kTextListLines;
    if (linecount >= limit)
        return -1;
    line.append(text);
    return linecount++;
}

void Widget::setIcon(const QString &file, float tx, float ty, float tw, float th)
{
    texture = file;
    texturePending = true;
    texx = tx;
    texy = ty;
    texw = tw;
    texh = th;
}

#pragma once

#include <QIcon>
#include <QPixmap>

// The launcher's own artwork, painted when the dialog is built so that the repository
// holds no pictures: the title picture at the top of the dialog and the program icon.
QPixmap paintLauncherPicture(const QSize &size);
QIcon paintLauncherIcon();

// Draws the console's background: a dark steel plate with faint scan lines, so the
// white and coloured log text stays readable on it.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QImage image(256, 256, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 256);
    gradient.setColorAt(0.0, QColor(14, 18, 28));
    gradient.setColorAt(1.0, QColor(34, 38, 50));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 10));
    for (int y = 0; y < 256; y += 3)
        painter.drawLine(0, y, 255, y);
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}

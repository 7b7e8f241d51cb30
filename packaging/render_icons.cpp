// Renders the app's icon artwork into the icon theme's sizes at build time:
//   vorn-render-icons <icon.svg> <theme dir> <icon name> <size>...
// writes <theme dir>/<size>x<size>/apps/<icon name>.png for each size.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    // The program's own name, three fixed arguments and at least one size make five.
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: vorn-render-icons <icon.svg> <theme dir> <icon name> <size>...\n");
        // Status 2 means wrong arguments; 1 means the artwork could not be read or an icon could
        // not be written.
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "vorn-render-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir theme(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        bool ok = false;
        // Text such as "48x48" fails the conversion, and zero or less is refused below. Sizes are
        // checked one by one, so icons for those before a bad one are already on disk.
        const int size = QByteArray(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "vorn-render-icons: not a size: %s\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels; without this, garbage would show wherever the
        // artwork does not paint.
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            svg.render(&painter, QRectF(0, 0, size, size));
        }
        // Both %1 take the same number: 48 gives "48x48/apps", relative to the theme directory.
        const QString dir = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = theme.filePath(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!theme.mkpath(dir) || !image.save(path)) {
            std::fprintf(stderr, "vorn-render-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

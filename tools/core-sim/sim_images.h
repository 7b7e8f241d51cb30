#pragma once

// The pictures the simulated Core serves: the theme's logo and background, the
// idle slideshow and the catalog's package and add-on images. They are painted
// once per process with QPainter (simple original artwork, no text) and kept as
// PNG bytes.

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>

namespace vorn::sim {

class ImageLibrary {
public:
    // The one library of this process, painted on first use.
    static const ImageLibrary& shared();

    const QByteArray& logo() const { return logo_; }
    const QByteArray& background() const { return background_; }
    // Slideshow pictures by file name (one name holds a space), in name order.
    const std::map<QString, QByteArray>& idleImages() const { return idle_; }
    // Catalog images by file name, as the catalog's "image_url" names them.
    const std::map<QString, QByteArray>& catalogImages() const { return catalog_; }
    // When the pictures were made, as the slideshow list reports it.
    const QString& modified() const { return modified_; }

private:
    ImageLibrary();

    QByteArray logo_;
    QByteArray background_;
    std::map<QString, QByteArray> idle_;
    std::map<QString, QByteArray> catalog_;
    QString modified_;
};

}  // namespace vorn::sim

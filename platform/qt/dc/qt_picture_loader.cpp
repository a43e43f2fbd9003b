/*
 * Reads image files with Qt into RasterImage pixel arrays and wraps them as pictures. ReadImage
 * refuses anything but a regular file, limits decoding memory and side length, then copies each
 * pixel as a COLORREF. LoadFile returns null when reading fails, while LoadBuiltIn still returns a
 * picture, with no pixels.
 */
#include "platform/qt/dc/qt_picture_loader.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <sys/stat.h>

namespace ko {

namespace {

// Pictures are small figures; anything larger than this is refused before it is decoded.
constexpr int kMaxPictureMegabytes = 16;
constexpr int kMaxPictureSide = 2048;

class QtPicture : public CTransparentBitmap {
public:
    QtPicture(int builtInId, std::string path, RasterImage image)
        : CTransparentBitmap(builtInId, std::move(path)), m_image(std::move(image)) {}
    const RasterImage* Image() const override {
        // Null for an image with no pixels, so a built-in picture that failed to read draws
        // nothing.
        return m_image.width > 0 && m_image.height > 0 ? &m_image : nullptr;
    }

private:
    RasterImage m_image;
};

}  // namespace

bool QtPictureLoader::ReadImage(const std::string& path, RasterImage& out) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    QImageReader reader(QString::fromLocal8Bit(path.c_str()));
    reader.setAllocationLimit(kMaxPictureMegabytes);
    const QSize size = reader.size();
    // A header may give no size, so the decoded image's sides are checked again below.
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide))
        return false;
    QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
        return false;
    // After this conversion each scanline is a run of 32-bit QRgb values, which the loop reads
    // directly.
    image = image.convertToFormat(QImage::Format_RGB32);
    out.width = image.width();
    out.height = image.height();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < out.width; ++x)
            out.pixels[static_cast<size_t>(y) * out.width + x] =
                RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    return true;
}

std::unique_ptr<CTransparentBitmap> QtPictureLoader::LoadFile(const std::string& path) {
    RasterImage image;
    if (!ReadImage(path, image)) return nullptr;
    return std::make_unique<QtPicture>(0, path, std::move(image));
}

std::unique_ptr<CTransparentBitmap> QtPictureLoader::LoadBuiltIn(int id) {
    const std::string path = m_resourcesDir + "/" + BuiltInPictureFile(id);
    RasterImage image;
    ReadImage(path, image);
    return std::make_unique<QtPicture>(id, path, std::move(image));
}

}  // namespace ko

// The people pictures read with Qt's image readers: a file the user chose, or a built-in picture
// from the resources folder. Only regular files are read, and no picture may need more than a
// few megabytes, so a damaged or hostile file cannot stall or exhaust the program.
#pragma once

#include <memory>
#include <string>

#include "model/pictures.h"
#include "platform/base/dc.h"

namespace ko {

class QtPictureLoader : public IPictureLoader {
public:
    // Built-in pictures are read from `resourcesDir` ("people/147.bmp" under it).
    explicit QtPictureLoader(std::string resourcesDir) : m_resourcesDir(std::move(resourcesDir)) {}

    std::unique_ptr<CTransparentBitmap> LoadFile(const std::string& path) override;
    // Never null: a built-in picture whose file cannot be read has no pixels and draws nothing.
    std::unique_ptr<CTransparentBitmap> LoadBuiltIn(int id) override;

    // The pixels of an image file, or false when it is not a readable regular file.
    static bool ReadImage(const std::string& path, RasterImage& out);

private:
    std::string m_resourcesDir;
};

}  // namespace ko

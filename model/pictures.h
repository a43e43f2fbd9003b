// The people pictures of a show: one per people group, from a file the user chose or built in.
// The model only keeps them; the Qt side loads and draws them through the picture loader port.
#pragma once

#include <memory>
#include <string>

#include "platform/base/color.h"

namespace ko {

class DrawContext;
struct RasterImage;

// A picture drawn through a transparency mask: magenta (0xFF00FF) pixels are not drawn. The
// loader's own subclass carries the image; the model sees only where it came from.
class CTransparentBitmap {
public:
    CTransparentBitmap(int builtInId, std::string path)
        : m_nBuiltInId(builtInId), m_strPath(std::move(path)) {}
    virtual ~CTransparentBitmap() = default;
    CTransparentBitmap(const CTransparentBitmap&) = delete;
    CTransparentBitmap& operator=(const CTransparentBitmap&) = delete;

    // The built-in picture's id (146 to 153), or 0 for a picture loaded from a file.
    int BuiltInId() const { return m_nBuiltInId; }
    // The file the picture was loaded from (for a built-in picture, its file under resources/).
    const std::string& Path() const { return m_strPath; }
    // The picture's pixels; null when the loader keeps none (then nothing is drawn).
    virtual const RasterImage* Image() const { return nullptr; }
    // The picture stretched onto (x, y, x + w, y + h), pixels of the key colour left out.
    void DrawTransparent(DrawContext* dc, int x, int y, int w, int h, COLORREF key) const;

private:
    int m_nBuiltInId;
    std::string m_strPath;
};

class IPictureLoader {
public:
    virtual ~IPictureLoader() = default;
    // The picture in a file, or null when the file cannot be loaded.
    virtual std::unique_ptr<CTransparentBitmap> LoadFile(const std::string& path) = 0;
    // A built-in picture (never null).
    virtual std::unique_ptr<CTransparentBitmap> LoadBuiltIn(int id) = 0;
};

// The program-wide loader. The default one loads no image data: a file counts as loadable when
// it is a regular file that can be read, and built-in pictures are named by their files.
IPictureLoader& PictureLoader();
void SetPictureLoader(IPictureLoader* loader);  // nullptr restores the default

// The built-in picture of a people group (0 to 7): 153, 147, 151, 149, 148, 147, 150, 146.
// A group outside 0..7 counts as Horns.
int BuiltInPictureId(int group);

// The file of a built-in picture, relative to the resources folder: "people/147.bmp".
std::string BuiltInPictureFile(int id);

}  // namespace ko

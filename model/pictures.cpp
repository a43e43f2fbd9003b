/*
 * Gives the program a replaceable picture loader; the default one only checks that a chosen file
 * is a readable regular file and names built-in pictures by their resource files. It also maps
 * people groups to built-in picture ids.
 */
#include "model/pictures.h"

#include "platform/base/numbers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ko {

namespace {

class DefaultPictureLoader : public IPictureLoader {
public:
    std::unique_ptr<CTransparentBitmap> LoadFile(const std::string& path) override {
        // Only regular files: a path that names a FIFO or a device must not block the load.
        struct stat st {};
        if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
        // O_NONBLOCK keeps the open itself from waiting. The descriptor is closed at once, since
        // only readability is tested.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return nullptr;
        ::close(fd);
        return std::make_unique<CTransparentBitmap>(0, path);
    }

    std::unique_ptr<CTransparentBitmap> LoadBuiltIn(int id) override {
        return std::make_unique<CTransparentBitmap>(id, BuiltInPictureFile(id));
    }
};

DefaultPictureLoader g_defaultLoader;
IPictureLoader* g_loader = &g_defaultLoader;

}  // namespace

IPictureLoader& PictureLoader() { return *g_loader; }

void SetPictureLoader(IPictureLoader* loader) { g_loader = loader ? loader : &g_defaultLoader; }

int BuiltInPictureId(int group) {
    static constexpr int kIds[8] = {153, 147, 151, 149, 148, 147, 150, 146};
    // A negative or too-large group falls back to entry 5.
    return (group >= 0 && group < 8) ? kIds[group] : kIds[5];
}

std::string BuiltInPictureFile(int id) { return "people/" + IntToStr(id) + ".bmp"; }

}  // namespace ko

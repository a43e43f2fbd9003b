// makeicons: writes the program's icon (platform/base/app_icon.h) as the pictures of the
// desktop's icon theme, which the installer's payload carries:
//
//   makeicons FOLDER
//
// FOLDER/<N>x<N>/korvell.png for each size of the theme and FOLDER/scalable/korvell.svg.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <QImage>
#include <QString>

#include "platform/base/app_icon.h"
#include "platform/qt/app_icon.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeicons FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const std::string name = ko::kAppIconName;
    std::error_code ec;
    for (int size : ko::kAppIconSizes) {
        const fs::path sized = folder / (std::to_string(size) + "x" + std::to_string(size));
        fs::create_directories(sized, ec);
        const fs::path file = sized / (name + ".png");
        if (!ko::AppIconImage(size).save(QString::fromStdString(file.string()), "PNG")) {
            std::fprintf(stderr, "makeicons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    fs::create_directories(folder / "scalable", ec);
    const fs::path svg = folder / "scalable" / (name + ".svg");
    std::ofstream out(svg, std::ios::binary | std::ios::trunc);
    out << ko::AppIconSvg();
    out.close();
    if (!out) {
        std::fprintf(stderr, "makeicons: cannot write %s\n", svg.c_str());
        return 1;
    }
    return 0;
}

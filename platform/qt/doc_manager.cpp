/*
 * Small helpers for the document manager: picking one newline-separated part of a document string,
 * telling whether a regular file has no write bits, making a path absolute and normal, taking a
 * file name as a title, and turning a title into a file name.
 */
#include "platform/qt/doc_manager.h"

#include <sys/stat.h>

namespace ko {

// Skips `index` newlines: for "\nKo\n", index 0 gives "", index 1 gives "Ko", and index 5 runs out
// of newlines and gives "".
std::string DocStringPart(const std::string& docString, int index) {
    size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        const size_t nl = docString.find('\n', begin);
        if (nl == std::string::npos) return {};
        begin = nl + 1;
    }
    const size_t end = docString.find('\n', begin);
    return docString.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat st {};
    // Missing files and folders are not read-only here.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string FullPath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    // When the absolute path cannot be formed, the path as given is still normalised.
    if (ec) p = path;
    return p.lexically_normal().string();
}

std::string FileTitle(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string SuggestedFileName(const std::string& title, const std::string& ext) {
    std::string name;
    for (char c : title)
        if (c != '/' && c != '\\' && c != ':' && c != '*' && c != '?' && c != '"' && c != '<' &&
            c != '>' && c != '|' && static_cast<unsigned char>(c) >= 0x20)
            name += c;
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    if (name.empty()) name = "Untitled";
    return name + ext;
}

}  // namespace ko

#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "desktop/render_target.h"

namespace desktop {

// A PNG file opened for writing at once, so that a path that cannot be written fails before any
// game time is spent on it. A file that was never written is removed again.
class PngFile {
public:
    static std::unique_ptr<PngFile> Create(const std::string& path, std::string& error);
    ~PngFile();
    PngFile(const PngFile&) = delete;
    PngFile& operator=(const PngFile&) = delete;

    // Writes the image (RGB, rows from the top) and closes the file; once only.
    bool Write(const PixelImage& image, std::string& error);
    const std::string& path() const { return _path; }

private:
    PngFile() = default;
    std::string _path;
    std::FILE* _file = nullptr;
    bool _written = false;
};

}  // namespace desktop

/*
 * Writes a picture to a PNG file that is opened ahead of time. Create reserves the path, Write
 * encodes through a callback and closes the file, and the destructor deletes whatever was not
 * completely written. The written flag is set only after encoding, every chunk and the close have
 * succeeded.
 */
#include "desktop/png_file.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace desktop {

namespace {

// The encoder's callback returns nothing, so a failed write is remembered here and later chunks
// are skipped.
struct Sink {
    std::FILE* file;
    bool ok = true;
};

void WriteChunk(void* context, void* data, int size) {
    auto* sink = static_cast<Sink*>(context);
    if (sink->ok && std::fwrite(data, 1, static_cast<size_t>(size), sink->file) != static_cast<size_t>(size))
        sink->ok = false;
}

}  // namespace

std::unique_ptr<PngFile> PngFile::Create(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write the screenshot " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<PngFile> png(new PngFile());
    png->_path = path;
    png->_file = f;
    return png;
}

PngFile::~PngFile() {
    // Closing comes before removal because some systems refuse to delete an open file.
    if (_file) std::fclose(_file);
    if (!_written) std::remove(_path.c_str());
}

bool PngFile::Write(const PixelImage& image, std::string& error) {
    if (!_file) {
        error = "the screenshot " + _path + " was written already";
        return false;
    }
    // A rejected image leaves the file open, so a later call with a proper one can still succeed.
    if (image.width < 1 || image.height < 1 ||
        image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
        error = "no picture to write to " + _path;
        return false;
    }
    Sink sink{_file};
    const int ok = stbi_write_png_to_func(WriteChunk, &sink, image.width, image.height, 3, image.rgb.data(),
                                          image.width * 3);
    // Closing flushes buffered bytes, so a full disk may show up only here. It runs even after a
    // failed encode, and the handle is cleared so the destructor does not close it twice.
    const bool closed = std::fclose(_file) == 0;
    _file = nullptr;
    if (!ok || !sink.ok || !closed) {
        error = "writing the screenshot " + _path + " failed: " + std::strerror(errno);
        return false;
    }
    _written = true;
    return true;
}

}  // namespace desktop

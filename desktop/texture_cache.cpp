/*
 * Loads images into GL textures on first request and answers later requests from a map keyed by
 * file path. Get resolves the content path, then either uploads the decoded pixels or falls back
 * to White, a single opaque pixel made on demand. A GL context must be current when a texture is
 * first made.
 */
#include "desktop/texture_cache.h"

#include <stb_image.h>

#include <filesystem>

#include "engine/content/content_json.h"
#include "engine/content/content_library.h"
#include "engine/core/log.h"

namespace desktop {

TextureCache::Entry TextureCache::Upload(const unsigned char* rgba, int width, int height) {
    Entry e;
    e.name = MakeTexture();
    e.texture = {e.name.id(), width, height};
    glBindTexture(GL_TEXTURE_2D, e.name.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Just level 0 is uploaded, while GL's default minifying filter expects mipmaps and would
    // leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return e;
}

const Texture& TextureCache::White() {
    if (!_white.name) {
        const unsigned char white[4] = {255, 255, 255, 255};
        _white = Upload(white, 1, 1);
    }
    return _white.texture;
}

const Texture& TextureCache::Get(const std::string& contentPath) {
    const std::optional<std::string> normal = engine::NormalizeContentPath(contentPath);
    const std::string file =
        normal ? (std::filesystem::path(engine::ContentLibrary::Current().root()) / *normal).string() : contentPath;
    if (auto it = _byFile.find(file); it != _byFile.end()) return it->second.name ? it->second.texture : White();

    // The slot is stored before anything can fail. An entry without a GL name marks a known
    // failure, so later requests get white with no second read or message. Map nodes don't move,
    // so returned references survive later inserts.
    Entry& slot = _byFile[file];
    if (!normal) {
        engine::Log::Error("Texture '{}' is not a path inside the content folder; drawn white.", contentPath);
        return White();
    }
    int w = 0, h = 0, channels = 0;
    // Puts the bottom row first in memory, where GL expects v 0. The 4 in the call below asks for
    // RGBA whatever the file holds, matching Upload.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        engine::Log::Error("Texture '{}' could not be read ({}); drawn white.", contentPath, stbi_failure_reason());
        return White();
    }
    slot = Upload(pixels, w, h);
    stbi_image_free(pixels);
    return slot.texture;
}

}  // namespace desktop

#pragma once

#include <map>
#include <string>

#include "desktop/gl_objects.h"

namespace desktop {

// A texture on the GPU with its size in pixels. Row 0 is the bottom of the image, so texture
// coordinates run up the way sprite rectangles and UI coordinates do.
struct Texture {
    GLuint id = 0;
    int width = 1;
    int height = 1;
};

// Sprite and material images by their path under the content folder, read with stb_image on first
// use. A file that is missing, unreadable or outside the folder is reported once and drawn as plain
// white, so the tint still shows.
class TextureCache {
public:
    const Texture& Get(const std::string& contentPath);
    const Texture& White();

private:
    struct Entry {
        GlTexture name;
        Texture texture;
    };
    Entry Upload(const unsigned char* rgba, int width, int height);

    std::map<std::string, Entry> _byFile;  // by full file path
    Entry _white;
};

}  // namespace desktop

#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace bench {

// An empty data folder for one benchmark, removed with it. It is under /tmp, which is the machine's
// disk here (not a memory file system): every record change written into it is a committed, flushed
// write.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : _path(std::filesystem::temp_directory_path() /
                ("oxydome-bench-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(_path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

}  // namespace bench

/*
 * Answers questions about the machine and the application from two sources. Hardware facts are
 * read from the system once per process and kept in function statics, while overrides, version,
 * editor flag and reachability sit in the current engine's PlatformState. An override wins over
 * the machine's value, and clearing it uncovers that value again.
 */
#include "engine/platform/platform.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#ifndef OXYDOME_VERSION
// Used only when the build defines no version of its own.
#define OXYDOME_VERSION "0.0.0"
#endif

namespace engine {

namespace {

PlatformState& State() { return Engine::Current().System<PlatformState>(); }

// Gives an empty string when the file can't be opened or has no line, so callers test for empty
// instead of handling errors.
std::string ReadLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

PlatformState::PlatformState() : version(OXYDOME_VERSION) {}

int SystemInfo::MachineMemorySize() {
    static const int mb = [] {
        const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || pageSize <= 0) return 0;
        // Widening before the multiplication keeps the byte count from overflowing a 32-bit long:
        // 2097152 pages of 4096 bytes give 8192 MB.
        return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    }();
    return mb;
}

const std::string& SystemInfo::MachineModel() {
    static const std::string model = [] {
        // The board's own name when the firmware gives one, else the kind of machine.
        const std::string vendor = ReadLine("/sys/devices/virtual/dmi/id/sys_vendor");
        const std::string product = ReadLine("/sys/devices/virtual/dmi/id/product_name");
        if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
        utsname u{};
        if (uname(&u) == 0) return std::string("Linux ") + u.machine;
        return std::string("Linux");
    }();
    return model;
}

int SystemInfo::systemMemorySize() {
    // The optional tells "no override" from an override of 0, which is returned as it is.
    const auto& o = State().memoryMegabytes;
    return o ? *o : MachineMemorySize();
}

std::string SystemInfo::deviceModel() {
    const auto& o = State().deviceModel;
    return o ? *o : MachineModel();
}

void SystemInfo::OverrideSystemMemorySize(std::optional<int> megabytes) { State().memoryMegabytes = megabytes; }
void SystemInfo::OverrideDeviceModel(std::optional<std::string> model) { State().deviceModel = std::move(model); }

// The reference points into the current engine's state, so it must not outlive that engine, and
// SetVersion changes the text behind it.
const std::string& Platform::version() { return State().version; }
void Platform::SetVersion(std::string version) { State().version = std::move(version); }
bool Platform::isEditor() { return State().editor; }
void Platform::SetEditor(bool editor) { State().editor = editor; }
NetworkReachability Platform::internetReachability() { return State().reachability; }
void Platform::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

}  // namespace engine

#pragma once

#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/enum_names.h"

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::NetworkReachability, {engine::NetworkReachability::NotReachable, "NotReachable"},
                  {engine::NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
                  {engine::NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"});

namespace engine {

// Facts about the machine the game runs on, read once. Tests and the developer options may put in
// values of their own (a 3072 MB phone) for the current engine.
class SystemInfo {
public:
    // Memory in MB.
    static int systemMemorySize();
    static std::string deviceModel();
    static void OverrideSystemMemorySize(std::optional<int> megabytes);
    static void OverrideDeviceModel(std::optional<std::string> model);

    // What the machine itself reports.
    static int MachineMemorySize();
    static const std::string& MachineModel();
};

// The application as the platform sees it. Target frame rate and vertical sync live on Application
// and QualitySettings.
class Platform {
public:
    // The game's version, from the build ("0.1.0"); the save record keeps it.
    static const std::string& version();
    static void SetVersion(std::string version);
    // Off in the game; editing tools switch it on.
    static bool isEditor();
    static void SetEditor(bool editor);
    // Reachable by default; a setting (developer options, tests) takes the network away.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
};

// The platform values of one engine.
class PlatformState : public EngineSystem {
public:
    std::optional<int> memoryMegabytes;
    std::optional<std::string> deviceModel;
    std::string version;
    bool editor = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;

    PlatformState();
};

}  // namespace engine

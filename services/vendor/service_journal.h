#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vendor {

// What a desktop stand-in was told, one JSON object a line in "<data dir>/services/<kind>.jsonl", so a
// person can read what the game reported. Keys, tokens and user ids are never written: a stand-in
// writes whether one was set, or its fingerprint.
class ServiceJournal {
public:
    // No data folder: nothing is written.
    ServiceJournal(std::string dataDir, std::string kind);

    // Appends `entry` with "t" (unscaled game seconds) and "op" first.
    void Write(const std::string& op, nlohmann::json entry = nlohmann::json::object());

    const std::string& path() const { return _path; }

private:
    std::string _path;
    bool _failed = false;
};

// A short fingerprint that tells two secrets apart without showing either: "#" and 8 hex digits.
std::string Fingerprint(const std::string& secret);

}  // namespace vendor

/*
 * Logs panel enables and disables in one list shared by all instances, in call order.
 */
#include "interface/testing/recording_panel.h"

#include "engine/core/enum_names.h"

std::vector<std::string>& RecordingPanel::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void RecordingPanel::OnEnable() {
    // Written before the callback runs, so entries the callback causes come after this one.
    Journal().push_back(std::string(engine::EnumName(panelType)) + ".Enable");
    if (onEnable) onEnable();
}

void RecordingPanel::OnDisable() { Journal().push_back(std::string(engine::EnumName(panelType)) + ".Disable"); }

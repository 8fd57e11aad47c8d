/*
 * Turns the level manager's save record into XML and back. Serialize builds the tree in the fixed
 * field order and writes it out. Deserialize parses the text, checks the root and walks its child
 * elements by name, so their order doesn't matter when reading. A Reader converts the values and
 * keeps the first error, and one bad value fails the whole record.
 */
#include "framework/levels/xml_serialization_utility.h"

#include <fmt/format.h>

#include <pugixml.hpp>

#include "engine/serialization/xml.h"

namespace Brindle::LevelManager {

namespace {

// Written as the root and required again on reading, so changing it makes records already stored
// unreadable.
constexpr const char* kRoot = "LevelManagerSaveData";

void AppendValue(pugi::xml_node parent, const char* name, const std::string& value) {
    pugi::xml_node node = parent.append_child(name);
    // An empty value leaves a bare element, which reads back as an empty string.
    if (!value.empty()) node.text().set(value.c_str());
}

// The list element is written even when there are no ids.
void AppendIds(pugi::xml_node parent, const char* name, const std::vector<int>& ids) {
    pugi::xml_node list = parent.append_child(name);
    for (int id : ids) AppendValue(list, "int", std::to_string(id));
}

// Needed for booleans only, as ParseLevelNumber strips white space itself.
std::string Trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Where a value came from, for the message: "levelOrder/LevelOrderIndex[2]/LevelID".
struct Reader {
    // Holds the first failure only, the one that stopped the reading.
    std::string error;

    // Returns false in every case, so a reader can report and give up in one statement.
    bool Fail(const std::string& where, const char* expected, const std::string& got) {
        if (error.empty()) error = fmt::format("{}: expected {}, got \"{}\"", where, expected, got);
        return false;
    }
    bool Int(pugi::xml_node node, const std::string& where, int& out) {
        const std::string text = node.text().get();
        // An element without text yields "", which is no number, so an empty element is an error
        // and not 0. On failure the target keeps its value.
        const std::optional<int> v = ParseLevelNumber(text);
        if (!v) return Fail(where, "an integer", text);
        out = *v;
        return true;
    }
    bool Bool(pugi::xml_node node, const std::string& where, bool& out) {
        const std::string text = node.text().get();
        const std::string t = Trimmed(text);
        // Takes both spellings of an XML boolean. The comparison is case-sensitive, so "True"
        // fails, and the message quotes the text untrimmed.
        if (t == "true" || t == "1") {
            out = true;
        } else if (t == "false" || t == "0") {
            out = false;
        } else {
            return Fail(where, "true or false", text);
        }
        return true;
    }
    bool Ids(pugi::xml_node node, const std::string& where, std::vector<int>& out) {
        // Clearing first makes a repeated list element replace the earlier one instead of adding
        // to it.
        out.clear();
        size_t i = 0;
        for (pugi::xml_node item : node.children("int")) {
            int v = 0;
            // The index counts from 0 over the int elements alone: a bad second id is reported as
            // "completedLevels/int[1]". Elements with other names are passed over.
            if (!Int(item, fmt::format("{}/int[{}]", where, i++), v)) return false;
            out.push_back(v);
        }
        return true;
    }
    bool Order(pugi::xml_node node, std::vector<LevelOrderIndex>& out) {
        out.clear();
        size_t i = 0;
        for (pugi::xml_node item : node.children("LevelOrderIndex")) {
            const std::string where = fmt::format("levelOrder/LevelOrderIndex[{}]", i++);
            LevelOrderIndex entry;
            // An entry without a LevelID element keeps id 0, while one whose LevelID holds no
            // number fails the record.
            if (pugi::xml_node id = item.child("LevelID")) {
                if (!Int(id, where + "/LevelID", entry.LevelID)) return false;
            }
            // The element's presence decides: a missing one leaves the name unset, an empty one
            // sets it to "".
            if (pugi::xml_node name = item.child("LevelName")) entry.LevelName = std::string(name.text().get());
            out.push_back(std::move(entry));
        }
        return true;
    }
};

}  // namespace

std::string XmlSerializationUtility::Serialize(const LevelManagerSaveData& d) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRoot);
    AppendValue(root, "isFirstPlay", d.isFirstPlay ? "true" : "false");
    AppendValue(root, "lastLevelID", std::to_string(d.lastLevelID));
    AppendValue(root, "previousLevelID", std::to_string(d.previousLevelID));
    AppendValue(root, "lastRandomLevelID", std::to_string(d.lastRandomLevelID));
    AppendValue(root, "levelCounter", std::to_string(d.levelCounter));
    AppendIds(root, "newOrOrderChangedLevels", d.newOrOrderChangedLevels);
    pugi::xml_node order = root.append_child("levelOrder");
    for (const LevelOrderIndex& e : d.levelOrder) {
        pugi::xml_node item = order.append_child("LevelOrderIndex");
        AppendValue(item, "LevelID", std::to_string(e.LevelID));
        // An unset name writes no element and an empty name writes a bare one, so the two stay
        // distinct after reading back.
        if (e.LevelName) AppendValue(item, "LevelName", *e.LevelName);
    }
    AppendIds(root, "completedLevels", d.completedLevels);
    if (d.levelOrderText) AppendValue(root, "levelOrderText", *d.levelOrderText);
    return engine::WriteXml(doc, "utf-16", "  ");
}

engine::Result<LevelManagerSaveData> XmlSerializationUtility::Deserialize(std::string_view text) {
    engine::Result<std::unique_ptr<pugi::xml_document>> doc = engine::ParseXml(text);
    if (!doc) return engine::Failure{doc.error()};
    pugi::xml_node root = (*doc)->document_element();
    if (!root) return engine::Failure{"the text holds no XML element"};
    // Guards against well-formed XML of another kind, which would otherwise load as a record of
    // defaults because unknown elements are skipped.
    if (std::string_view(root.name()) != kRoot)
        return engine::Failure{fmt::format("the record is a <{}>, not a <{}>", root.name(), kRoot)};

    // Starts from the defaults, so an element absent from the text keeps its field's initial
    // value, such as -1 for lastRandomLevelID and 1 for levelCounter.
    LevelManagerSaveData d;
    Reader r;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        // Skips comments and loose text between the elements. An element with an unknown name
        // passes through the chain below without effect, as ok stays true.
        if (n.type() != pugi::node_element) continue;
        const std::string name = n.name();
        bool ok = true;
        if (name == "isFirstPlay") {
            ok = r.Bool(n, name, d.isFirstPlay);
        } else if (name == "lastLevelID") {
            ok = r.Int(n, name, d.lastLevelID);
        } else if (name == "previousLevelID") {
            ok = r.Int(n, name, d.previousLevelID);
        } else if (name == "lastRandomLevelID") {
            ok = r.Int(n, name, d.lastRandomLevelID);
        } else if (name == "levelCounter") {
            ok = r.Int(n, name, d.levelCounter);
        } else if (name == "newOrOrderChangedLevels") {
            ok = r.Ids(n, name, d.newOrOrderChangedLevels);
        } else if (name == "levelOrder") {
            ok = r.Order(n, d.levelOrder);
        } else if (name == "completedLevels") {
            ok = r.Ids(n, name, d.completedLevels);
        } else if (name == "levelOrderText") {
            // Accepts any text, so this field can't fail the record.
            d.levelOrderText = std::string(n.text().get());
        }
        // The half-filled record is dropped here, so the caller gets either a complete result or
        // the error, never a mixture of read and default values.
        if (!ok) return engine::Failure{r.error};
    }
    return d;
}

}  // namespace Brindle::LevelManager

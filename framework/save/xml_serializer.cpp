/*
 * Converts records to XML and back by way of the JSON tree that ObjectGraph produces and consumes,
 * so this code deals only with JSON kinds and not with record fields. XmlSerializer picks or
 * creates the XmlRecordSerializer for a type, and that one runs the conversion. ToXml and FromXml
 * mirror each other: a kind, attribute or element name changed in one must change in the other.
 * Failures travel up as engine::Failure values, and the first one ends the read.
 */
#include "framework/save/xml_serializer.h"

#include <charconv>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/settings.h"
#include "engine/serialization/object_graph.h"
#include "engine/serialization/xml.h"

namespace Brindle::SaveManager::Utilities {

namespace {

using engine::Json;

// Accepts a plain ASCII subset of XML names: a letter or underscore, then also digits, "-" and
// ".". So "byId" passes, while "10", "a b" and the empty string do not and have to be written as a
// key attribute.
bool IsXmlName(const std::string& s) {
    if (s.empty()) return false;
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!alpha(s[0])) return false;
    for (char c : s)
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    // Names starting with "xml" in any letter case are reserved by the XML standard. Setting bit
    // 0x20 lowers an ASCII letter, so 'X' (0x58) becomes 'x' (0x78).
    return !(s.size() >= 3 && (s[0] | 0x20) == 'x' && (s[1] | 0x20) == 'm' && (s[2] | 0x20) == 'l');
}

// Fills an element the caller has already created and named, since only the parent knows whether
// it is a setting, a list item or a map entry.
void ToXml(const Json& j, pugi::xml_node el) {
    switch (j.type()) {
        case Json::value_t::null: el.append_attribute("t") = "null"; break;
        case Json::value_t::boolean:
            el.append_attribute("t") = "bool";
            el.text().set(j.get<bool>() ? "true" : "false");
            break;
        case Json::value_t::number_integer:
            el.append_attribute("t") = "int";
            el.text().set(fmt::format("{}", j.get<int64_t>()).c_str());
            break;
        // Kept apart from "int" because values above 9223372036854775807 do not fit int64_t.
        case Json::value_t::number_unsigned:
            el.append_attribute("t") = "uint";
            el.text().set(fmt::format("{}", j.get<uint64_t>()).c_str());
            break;
        case Json::value_t::number_float:
            el.append_attribute("t") = "float";
            // With "{}" fmt writes the shortest digits that read back as the same double, so 2.5
            // stays "2.5" and no precision is lost.
            el.text().set(fmt::format("{}", j.get<double>()).c_str());
            break;
        case Json::value_t::string: el.text().set(j.get_ref<const std::string&>().c_str()); break;
        case Json::value_t::array:
            el.append_attribute("t") = "list";
            for (const Json& e : j) ToXml(e, el.append_child("item"));
            break;
        case Json::value_t::object:
            el.append_attribute("t") = "object";
            for (auto it = j.begin(); it != j.end(); ++it) {
                // The record's type name becomes an attribute of its element, and FromXml turns it
                // back into "$type". A "$type" that is not a string is treated as an ordinary key.
                if (it.key() == "$type" && it->is_string()) {
                    el.append_attribute("type") = it->get_ref<const std::string&>().c_str();
                } else if (IsXmlName(it.key()) && it.key() != "item") {
                    ToXml(*it, el.append_child(it.key().c_str()));
                } else {
                    // A map key such as 3 ends up as <item key="3">. The key "item" also comes
                    // this way, so that an <item> inside an object carries its key in the
                    // attribute.
                    pugi::xml_node item = el.append_child("item");
                    item.append_attribute("key") = it.key().c_str();
                    ToXml(*it, item);
                }
            }
            break;
        default: el.append_attribute("t") = "null"; break;
    }
}

// Succeeds only if the whole text is one number in range. "12a" stops before the end, "" and " 12"
// find no number at the start, "-1" fails for uint64_t, and a value too large sets ec.
template <class N>
bool ParseNumber(const char* text, N& out) {
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

engine::Result<Json> FromXml(pugi::xml_node el, size_t depth) {
    // Checked before going down, which bounds the recursion on hostile or damaged text. The root
    // has depth 0, and an element at exactly kMaxDepth is still accepted.
    if (depth > engine::ObjectGraph::kMaxDepth)
        return engine::Failure{fmt::format("XML nested deeper than {} levels", engine::ObjectGraph::kMaxDepth)};
    const std::string kind = el.attribute("t").value();
    // Gives "" for an element without text, which is how an empty string comes back as one.
    const char* text = el.text().get();
    auto bad = [&](const char* what) {
        return engine::Failure{fmt::format("<{}> holds \"{}\", not {}", el.name(), text, what)};
    };
    // A missing "t" reads as empty too, so an unmarked element is a string even if its text looks
    // like a number.
    if (kind.empty()) return Json(std::string(text));
    if (kind == "null") return Json();
    if (kind == "bool") {
        if (std::strcmp(text, "true") == 0) return Json(true);
        if (std::strcmp(text, "false") == 0) return Json(false);
        return bad("true or false");
    }
    if (kind == "int") {
        int64_t v = 0;
        if (!ParseNumber(text, v)) return bad("an integer");
        return Json(v);
    }
    if (kind == "uint") {
        uint64_t v = 0;
        if (!ParseNumber(text, v)) return bad("an integer");
        return Json(v);
    }
    if (kind == "float") {
        double v = 0;
        if (!ParseNumber(text, v)) return bad("a number");
        return Json(v);
    }
    if (kind == "list") {
        Json out = Json::array();
        for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
            // Skips comments and stray text between the elements.
            if (c.type() != pugi::node_element) continue;
            engine::Result<Json> e = FromXml(c, depth + 1);
            if (!e) return e;
            out.push_back(std::move(*e));
        }
        return out;
    }
    if (kind == "object") {
        Json out = Json::object();
        if (pugi::xml_attribute type = el.attribute("type")) out["$type"] = type.value();
        for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            pugi::xml_attribute key = c.attribute("key");
            engine::Result<Json> e = FromXml(c, depth + 1);
            if (!e) return e;
            // The key attribute is tested for being there, not for having content, so an empty map
            // key is kept. If two children give the same key, the later one replaces the earlier.
            out[std::strcmp(c.name(), "item") == 0 && key ? key.value() : c.name()] = std::move(*e);
        }
        return out;
    }
    return engine::Failure{fmt::format("<{}> has an unknown kind \"{}\"", el.name(), kind)};
}

}  // namespace

engine::Result<std::string> XmlRecordSerializer::Serialize(const engine::RecordPtr& record) const {
    engine::Result<Json> j = engine::ObjectGraph::ToJson(record);
    if (!j) return engine::Failure{j.error()};
    pugi::xml_document doc;
    ToXml(*j, doc.append_child("record"));
    return engine::WriteXml(doc);
}

engine::Result<engine::RecordPtr> XmlRecordSerializer::Deserialize(const std::string& text) const {
    // The flag keeps text made only of whitespace when it is the sole content of its element, so a
    // string of spaces is not lost while indentation between elements is dropped.
    auto doc = engine::ParseXml(text, pugi::parse_ws_pcdata_single);
    if (!doc) return engine::Failure{doc.error()};
    pugi::xml_node root = (*doc)->child("record");
    if (!root) return engine::Failure{"XML has no <record> element"};
    // Must come before the "$type" step below, which would turn a JSON null into an object and so
    // into a record.
    if (std::strcmp(root.attribute("t").value(), "null") == 0) return engine::RecordPtr();
    engine::Result<Json> j = FromXml(root, 0);
    if (!j) return engine::Failure{j.error()};
    // An object that names no type is read as this serializer's own type; a type that is named
    // wins and is checked after the record is built.
    if (!j->is_object() || !j->contains("$type")) (*j)["$type"] = _entry.name;
    engine::Result<engine::RecordPtr> r = engine::ObjectGraph::FromJson(*j);
    if (!r) return r;
    if (!r->IsA(_entry.type))
        return engine::Failure{"the XML holds a " + r->typeName() + ", not a " + _entry.name};
    return r;
}

// Lookups that fail are not stored, so a later call asks the registry again. Serializers are never
// removed, and the returned pointer holds for as long as this XmlSerializer lives.
XmlRecordSerializer* XmlSerializer::GetXmlSerializerByType(std::type_index type) {
    auto it = _xmlSerializers.find(type);
    if (it != _xmlSerializers.end()) return it->second.get();
    const engine::RecordRegistry::Entry* entry = engine::RecordRegistry::Instance().Find(type);
    if (!entry) return nullptr;
    // The new serializer keeps a reference to the registry's entry, so that entry has to outlive
    // it.
    return (_xmlSerializers[type] = std::make_unique<XmlRecordSerializer>(*entry)).get();
}

engine::Result<std::string> XmlSerializer::Serialize(const engine::RecordPtr& objToSerialize) {
    // A null record has no type to choose a serializer by, so its root element is written here.
    if (!objToSerialize) {
        pugi::xml_document doc;
        doc.append_child("record").append_attribute("t") = "null";
        return engine::WriteXml(doc);
    }
    if (!objToSerialize.entry()) return engine::Failure{objToSerialize.typeName() + " is not a registered record type"};
    return GetXmlSerializerByType(objToSerialize.entry()->type)->Serialize(objToSerialize);
}

engine::Result<engine::RecordPtr> XmlSerializer::Deserialize(const std::string& stringToDeserialize,
                                                             std::type_index type) {
    // The type is looked up before the text is parsed, so even the text of a null record needs a
    // registered type.
    XmlRecordSerializer* s = GetXmlSerializerByType(type);
    if (!s) return engine::Failure{engine::RecordTypeName(type) + " is not a registered record type"};
    return s->Deserialize(stringToDeserialize);
}

}  // namespace Brindle::SaveManager::Utilities

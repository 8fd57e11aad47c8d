#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/field_json.h"
#include "framework/save/i_serializer.h"

namespace Brindle::SaveManager::Utilities {

// Writes and reads records of one type as XML (what XmlSerializer keeps per type).
class XmlRecordSerializer {
public:
    explicit XmlRecordSerializer(const engine::RecordRegistry::Entry& entry) : _entry(entry) {}
    const engine::RecordRegistry::Entry& entry() const { return _entry; }
    engine::Result<std::string> Serialize(const engine::RecordPtr& record) const;
    // Reads a record of this type (or of a registered type derived from it).
    engine::Result<engine::RecordPtr> Deserialize(const std::string& text) const;

private:
    const engine::RecordRegistry::Entry& _entry;
};

// XML text of a record's settings (not used by the store; kept for tools). The root element is
// <record type="Name">; each setting is an element named after it, its kind in a "t" attribute
// (none for strings), list items as <item>, map keys that are not XML names as <item key="...">.
class XmlSerializer : public ISerializer {
public:
    using ISerializer::Deserialize;
    engine::Result<std::string> Serialize(const engine::RecordPtr& objToSerialize) override;
    engine::Result<engine::RecordPtr> Deserialize(const std::string& stringToDeserialize,
                                                  std::type_index type) override;
    // Made on first use for each type; null for a type that is not a registered record.
    XmlRecordSerializer* GetXmlSerializerByType(std::type_index type);

private:
    std::map<std::type_index, std::unique_ptr<XmlRecordSerializer>> _xmlSerializers;
};

}  // namespace Brindle::SaveManager::Utilities

/*
 * Wraps pugixml so that the XML declaration is handled apart from the tree: parsing removes it,
 * and writing prints one by hand with the encoding name asked for, while the bytes stay UTF-8. A
 * parse failure turns pugixml's byte offset into a position.
 */
#include "engine/serialization/xml.h"

#include <algorithm>
#include <sstream>

#include <fmt/format.h>

namespace engine {

Result<std::unique_ptr<pugi::xml_document>> ParseXml(std::string_view text, unsigned extraFlags) {
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result res =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration | extraFlags, pugi::encoding_utf8);
    if (!res) {
        // In "<a>\n  <b>" an offset of 6 leaves one newline before it, at index 3, so the line is
        // 2 and the column 1 + (6 - 3 - 1) = 3. Columns count bytes, not characters.
        const auto offset = static_cast<size_t>(std::max<ptrdiff_t>(0, res.offset));
        const std::string_view before = text.substr(0, std::min(offset, text.size()));
        const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
        const size_t lineStart = before.rfind('\n');
        const size_t column = 1 + (lineStart == std::string_view::npos ? before.size() : before.size() - lineStart - 1);
        return Failure{fmt::format("XML at line {}, column {}: {}", line, column, res.description())};
    }
    // The declaration was read only to be skipped: writers set their own.
    for (pugi::xml_node n = doc->first_child(); n;) {
        // Fetched first, because n is no longer valid once it is removed.
        pugi::xml_node next = n.next_sibling();
        if (n.type() == pugi::node_declaration) doc->remove_child(n);
        n = next;
    }
    return doc;
}

std::string WriteXml(const pugi::xml_document& doc, std::string_view declaredEncoding, const char* indent) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"" << declaredEncoding << "\"?>";
    const bool oneLine = indent == nullptr || *indent == '\0';
    unsigned flags = pugi::format_no_declaration;
    if (oneLine) {
        flags |= pugi::format_raw;
    } else {
        out << '\n';
        flags |= pugi::format_indent;
    }
    doc.save(out, oneLine ? "" : indent, flags, pugi::encoding_utf8);
    return out.str();
}

}  // namespace engine

/*
 * Turns the text of a content file into a Json document, or into one ContentError that says where
 * reading stopped. ReadContentJson loads the bytes and passes them to ParseContentJson, which runs
 * the library's parser over a TrackingSax. The handler fills the document and keeps a stack with
 * one frame for each container still open. The first callback to return false ends the parse, and
 * the stack, left as it stood, then yields the JSON pointer.
 */
#include "engine/content/content_json.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <fmt/format.h>

namespace engine {

namespace {

// Builds the document like the library's own parser while keeping the pointer of where it is, so a
// syntax fault can say where it happened, and refuses a key given twice in one object.
class TrackingSax {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit TrackingSax(Json& root) : _root(root) {}

    bool null() { return Put(Json(nullptr)) != nullptr; }
    bool boolean(bool v) { return Put(Json(v)) != nullptr; }
    bool number_integer(number_integer_t v) { return Put(Json(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)) != nullptr; }
    bool string(string_t& v) { return Put(Json(std::move(v))) != nullptr; }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))) != nullptr; }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    // The key goes into the frame before the duplicate test, so the pointer of a refused key names
    // that key. It also stays there once its value is read: a stray comma after "name": "a" is
    // reported at .../name.
    bool key(string_t& k) {
        Frame& f = _stack.back();
        f.key = k;
        f.hasKey = true;
        if (f.value->contains(k)) {
            _message = "expected each key once in an object, got \"" + k + "\" twice";
            return false;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
        std::string what = ex.what();
        const std::string marker = "parse error ";
        if (const size_t at = what.find(marker); at != std::string::npos) what = what.substr(at + marker.size());
        _message = "expected valid JSON: " + what;
        return false;
    }

    // Walks the open containers from the outside in. A list gives the index of the last element
    // begun, so a fault after the third element says /2; a list with none begun gives /0. An
    // object whose first key is not read yet ends the path.
    std::string pointer() const {
        std::string out;
        for (const Frame& f : _stack) {
            std::string part;
            if (f.value->is_object()) {
                if (!f.hasKey) break;
                part = f.key;
            } else {
                part = std::to_string(f.count == 0 ? 0 : f.count - 1);
            }
            out += '/';
            for (char c : part) {
                // JSON Pointer escapes: the key "a/b" becomes "a~1b", so it does not read as two
                // steps.
                if (c == '~') out += "~0";
                else if (c == '/') out += "~1";
                else out += c;
            }
        }
        return out;
    }
    const std::string& message() const { return _message; }

private:
    struct Frame {
        Json* value;
        std::string key;
        bool hasKey = false;
        size_t count = 0;  // elements begun, for arrays
    };

    // Stores a value in the innermost container, or as the whole document when none is open, and
    // gives its address for Open to keep. Those addresses stay valid because a container gains
    // elements only while it is on top of the stack, when no frame points at its elements.
    Json* Put(Json v) {
        if (_stack.empty()) {
            _root = std::move(v);
            return &_root;
        }
        Frame& f = _stack.back();
        if (f.value->is_object()) {
            Json& slot = (*f.value)[f.key];
            slot = std::move(v);
            return &slot;
        }
        f.value->push_back(std::move(v));
        ++f.count;
        return &f.value->back();
    }
    bool Open(Json v) {
        // Tested before the value is stored: with 512 containers open the next one is refused and
        // does not show in its parent's count.
        if (_stack.size() >= kContentNestingLimit) {
            _message = fmt::format("expected lists and objects nested at most {} levels deep", kContentNestingLimit);
            return false;
        }
        Json* slot = Put(std::move(v));
        _stack.push_back(Frame{slot, {}, false, 0});
        return true;
    }
    bool Close() {
        _stack.pop_back();
        return true;
    }

    Json& _root;
    std::vector<Frame> _stack;
    std::string _message;
};

}  // namespace

std::optional<ContentError> ParseContentJson(const std::string& text, const std::string& file, Json& out) {
    Json doc;
    TrackingSax sax(doc);
    const bool ok = Json::sax_parse(text, &sax, Json::input_format_t::json, true, false);
    if (!ok) {
        return ContentError{file, sax.pointer(),
                            sax.message().empty() ? std::string("expected valid JSON") : sax.message(), {}};
    }
    // Written after success alone; on a fault the caller's value is unchanged.
    out = std::move(doc);
    return std::nullopt;
}

std::optional<ContentError> ReadContentJson(const std::string& root, const std::string& file, Json& out) {
    namespace fs = std::filesystem;
    const fs::path full = fs::path(root) / file;
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) {
        return ContentError{file, "", "expected a file at " + full.string() + " (there is none)", {}};
    }
    std::ifstream in(full, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened ends here. An empty one sets failbit on `text`, not on `in`,
    // and goes on to the parser, which reports it.
    if (!in.good() && !in.eof()) return ContentError{file, "", "expected a readable file", {}};
    return ParseContentJson(text.str(), file, out);
}

std::optional<std::string> NormalizeContentPath(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty() || path.find('\\') != std::string::npos) return std::nullopt;
    const fs::path p(path);
    if (p.is_absolute() || p.has_root_name()) return std::nullopt;
    // Dots are folded before the test for climbing: "a/../b.json" gives "b.json" and passes, while
    // "a/../../b.json" gives "../b.json" and is refused.
    const std::string norm = p.lexically_normal().generic_string();
    if (norm.empty() || norm == "." || norm == ".." || norm.rfind("../", 0) == 0) return std::nullopt;
    if (!norm.empty() && norm.back() == '/') return std::nullopt;
    return norm;
}

}  // namespace engine

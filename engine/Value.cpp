/*
 * Builds objects with unique keys, searches them and writes any value as JSON text. Members sit in
 * a plain list searched from the front, which keeps the order read. Writing recurses through lists
 * and objects, with keys and texts sharing one escaping routine.
 */
#include "engine/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gk {

Value Value::object(std::vector<Member> members) {
    Value v;
    v.type = Object;
    // A repeated key keeps its first place but takes the last value: a=1, b=2, a=3 gives a=3, b=2.
    for (auto& m : members) {
        auto same = std::find_if(v.members.begin(), v.members.end(), [&](const Member& e) { return e.key == m.key; });
        if (same != v.members.end()) same->value = std::move(m.value);
        else v.members.push_back(std::move(m));
    }
    return v;
}

const Value* Value::find(const std::string& key) const {
    // The pointer returned leads into `members`, so it holds only until that list changes.
    for (const auto& m : members)
        if (m.key == key) return &m.value;
    return nullptr;
}

std::string Value::unknownKey(std::initializer_list<const char*> known) const {
    for (const auto& m : members)
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return m.key == k; })) return m.key;
    return {};
}

const char* Value::typeName() const {
    switch (type) {
        case Null: return "null";
        case Bool: return "a truth value";
        case Number: return "a number";
        case String: return "a text";
        case Array: return "a list";
        case Object: return "an object";
    }
    return "?";
}

namespace {

void appendEscaped(std::string& out, const std::string& s) {
    out += '"';
    // Unsigned, so the bytes of UTF-8 text from 0x80 up do not turn negative and pass for control
    // characters; they are copied as they are.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            continue;
        }
        if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            continue;
        }
        out += static_cast<char>(c);
    }
    out += '"';
}

void appendNumber(std::string& out, double n) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(n)) {
        out += "null";
        return;
    }
    char buf[32];
    // Whole numbers below 1e15 keep all their digits: 1000000 would come out as 1e+06 from the
    // other format. Fractions are cut to six significant digits, so a float's 0.1, widened to
    // double, reads 0.1 again.
    if (n == std::floor(n) && std::abs(n) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", n);
    else std::snprintf(buf, sizeof buf, "%.6g", n);
    out += buf;
}

} // namespace

std::string Value::json() const {
    std::string out;
    switch (type) {
        case Null: return "null";
        case Bool: return boolean ? "true" : "false";
        case Number: appendNumber(out, number); return out;
        case String: appendEscaped(out, text); return out;
        case Array:
            out += '[';
            for (size_t i = 0; i < items.size(); ++i) {
                if (i) out += ',';
                out += items[i].json();
            }
            out += ']';
            return out;
        case Object:
            out += '{';
            for (size_t i = 0; i < members.size(); ++i) {
                if (i) out += ',';
                appendEscaped(out, members[i].key);
                out += ':';
                out += members[i].value.json();
            }
            out += '}';
            return out;
    }
    return out;
}

} // namespace gk

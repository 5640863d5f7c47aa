#pragma once
// A field value as scene files, scenarios and the state dump see it: null, truth value, number,
// text, list or object. Keeps JSON out of the component headers.

#include <initializer_list>
#include <string>
#include <vector>

namespace gk {

struct Value {
    enum Type { Null, Bool, Number, String, Array, Object };
    struct Member;

    Type type = Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<Value> items;    // a list's items
    std::vector<Member> members; // an object's members, each key once, in the order read

    // Defined below Member: clang will not build a Value before Member is complete.
    Value();
    ~Value();
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    static Value of(bool b);
    static Value of(double n);
    static Value of(std::string s);
    static Value list(std::vector<Value> items);
    // An object; a key given twice keeps its last value.
    static Value object(std::vector<Member> members);

    // The member under `key` of an object; null when absent or when this is not an object.
    const Value* find(const std::string& key) const;
    // The first key of an object that is not among `known`; empty when there is none.
    std::string unknownKey(std::initializer_list<const char*> known) const;

    const char* typeName() const;
    // Compact JSON text, for dumps and messages.
    std::string json() const;
};

struct Value::Member {
    std::string key;
    Value value;
};

inline Value::Value() = default;
inline Value::~Value() = default;
inline Value::Value(const Value&) = default;
inline Value::Value(Value&&) noexcept = default;
inline Value& Value::operator=(const Value&) = default;
inline Value& Value::operator=(Value&&) noexcept = default;
inline Value Value::of(bool b) {
    Value v;
    v.type = Bool;
    v.boolean = b;
    return v;
}
inline Value Value::of(double n) {
    Value v;
    v.type = Number;
    v.number = n;
    return v;
}
inline Value Value::of(std::string s) {
    Value v;
    v.type = String;
    v.text = std::move(s);
    return v;
}
inline Value Value::list(std::vector<Value> items) {
    Value v;
    v.type = Array;
    v.items = std::move(items);
    return v;
}

} // namespace gk

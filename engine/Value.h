#pragma once
// A field value as scene files, scenarios and the state dump see it: null, truth value, number,
// text or list. Keeps JSON out of the component headers.

#include <string>
#include <vector>

namespace gk {

struct Value {
    enum Type { Null, Bool, Number, String, Array };

    Type type = Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<Value> items;

    Value() = default;
    static Value of(bool b) { Value v; v.type = Bool; v.boolean = b; return v; }
    static Value of(double n) { Value v; v.type = Number; v.number = n; return v; }
    static Value of(std::string s) { Value v; v.type = String; v.text = std::move(s); return v; }
    static Value list(std::vector<Value> items) { Value v; v.type = Array; v.items = std::move(items); return v; }

    const char* typeName() const;
    // Compact JSON text, for dumps and messages.
    std::string json() const;
};

} // namespace gk

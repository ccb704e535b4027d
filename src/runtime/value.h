// Named fields of game objects, read by the automation front end and tests.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lk {

using Value = std::variant<bool, long long, double, std::string>;

// "true"/"false", decimal integers, shortest decimal for other numbers, text as it stands.
std::string formatValue(const Value& v);
std::string formatNumber(double d);

// A table of named getters over an object's own members.
class FieldTable {
public:
    void add(std::string name, bool* p) {
        getters_[std::move(name)] = [p]() -> Value { return *p; };
    }
    void add(std::string name, int* p) {
        getters_[std::move(name)] = [p]() -> Value { return static_cast<long long>(*p); };
    }
    void add(std::string name, long long* p) {
        getters_[std::move(name)] = [p]() -> Value { return *p; };
    }
    void add(std::string name, double* p) {
        getters_[std::move(name)] = [p]() -> Value { return *p; };
    }
    void add(std::string name, std::string* p) {
        getters_[std::move(name)] = [p]() -> Value { return *p; };
    }
    void add(std::string name, std::function<Value()> getter) { getters_[std::move(name)] = std::move(getter); }

    std::optional<Value> get(std::string_view name) const {
        auto it = getters_.find(std::string(name));
        if (it == getters_.end()) return std::nullopt;
        return it->second();
    }
    bool has(std::string_view name) const { return getters_.count(std::string(name)) != 0; }
    // Every field's name, in order (tools that show a clip whole).
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, getter] : getters_) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, std::function<Value()>> getters_;
};

}  // namespace lk

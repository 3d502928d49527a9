/*
 * Defines what a symbol name may look like and stores symbols under their full names. Local names
 * get the scope put in front by qualified_name() before they reach the map; the lookups by full
 * name and insert() take the key as it is, so their callers must qualify it first.
 */
#include "tools/asm6803/symbols.h"

bool is_local_name(std::string_view name) {
    return !name.empty() && name.front() == '.';
}

// Plain ASCII ranges keep the answer independent of the locale and refuse bytes above 127.
bool is_symbol_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.';
}

bool is_symbol_char(char c) {
    return is_symbol_start(c) || (c >= '0' && c <= '9');
}

bool is_symbol_name(std::string_view name) {
    if (name.empty() || !is_symbol_start(name.front())) return false;
    if (name == ".") return false;
    for (char c : name) {
        if (!is_symbol_char(c)) return false;
    }
    return true;
}

// With scope 'MAIN', '.loop' becomes 'MAIN.loop', while 'COUNT' ignores the scope. With an empty
// scope a local name stays '.loop'.
std::string qualified_name(std::string_view scope, std::string_view name) {
    std::string result;
    if (is_local_name(name)) {
        result.reserve(scope.size() + name.size());
        result += scope;
    }
    result += name;
    return result;
}

const Symbol* SymbolTable::find(std::string_view scope, std::string_view name) const {
    // 'MAIN.loop' does not start with '.', so it is looked up as written; this is how a local
    // label is reached from another scope.
    if (!is_local_name(name)) return find(name);
    return find(qualified_name(scope, name));
}

const Symbol* SymbolTable::find(std::string_view qualified) const {
    auto it = map_.find(qualified);
    return it == map_.end() ? nullptr : &it->second;
}

Symbol* SymbolTable::find_mutable(std::string_view qualified) {
    auto it = map_.find(qualified);
    return it == map_.end() ? nullptr : &it->second;
}

// A symbol already there is returned unchanged. The pointer survives later insertions, because
// unordered_map does not move its elements when it grows.
std::pair<Symbol*, bool> SymbolTable::insert(const std::string& qualified) {
    auto [it, inserted] = map_.try_emplace(qualified);
    return {&it->second, inserted};
}

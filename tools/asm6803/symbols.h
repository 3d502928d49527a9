// The symbol table: labels and EQU names with their values. A name that starts with '.'
// is local: it is stored under the last global label before it, as "SCOPE.name", so
// the same local name can serve many routines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct Symbol {
    std::int32_t value = 0;
    bool known = false;  // false while an EQU waits for a later definition (first pass)
    bool label = false;  // an address label rather than an EQU
    int pass = 0;        // the pass that last defined it
    int file_id = 0;     // where it was first defined
    int line = 0;
};

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

using SymbolMap = std::unordered_map<std::string, Symbol, NameHash, std::equal_to<>>;

bool is_local_name(std::string_view name);

// True for a well-formed symbol: a letter, '_' or '.' then letters, digits, '_' and '.'
// (a lone "." is not a name).
bool is_symbol_name(std::string_view name);
bool is_symbol_start(char c);
bool is_symbol_char(char c);

// The name under which a symbol written as name is stored, seen from scope.
std::string qualified_name(std::string_view scope, std::string_view name);

class SymbolTable {
  public:
    const Symbol* find(std::string_view scope, std::string_view name) const;
    const Symbol* find(std::string_view qualified) const;
    Symbol* find_mutable(std::string_view qualified);
    // Inserts an empty symbol when absent; second tells whether it was inserted.
    std::pair<Symbol*, bool> insert(const std::string& qualified);
    const SymbolMap& all() const { return map_; }

  private:
    SymbolMap map_;
};

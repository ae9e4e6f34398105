#pragma once
// One type of definition asset: the folder under content/assets/ that holds its files, how a new
// asset of it is made, and its field table. Each field has the name of its JSON key, a kind and,
// by kind, the allowed range (integers and numbers, both ends included), the allowed texts (a
// list of choices) or what it names (a reference names another asset by its file stem, a
// template reference names a template). A text field may belong to a uniqueness group: no two
// assets of the library, of whatever type, carry the same text in fields of one group; and it
// may have a rule of its own that a text must keep (a length, the characters allowed).
// The asset library reads and checks every file of a type against this table and fills the
// type's struct from it; AssetFields<T> builds the table for a struct T.
//
// A type whose struct is abstract has classes: each file names its class in the class field
// (kClassField), and the asset is made as that class before its fields are read.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {
class Template;
}

namespace content {

class AssetType {
public:
    enum class Kind { Text, Integer, Number, Flag, Reference, TemplateReference, Choice, Choices };
    // Whether a reference may be null, standing for none.
    enum class Null { Refused, Allowed };

    // A checked value, handed to a field's store function.
    struct Value {
        std::string text;
        std::vector<std::string> texts;  // a list of choices
        std::int64_t integer = 0;
        double number = 0.0;
        bool flag = false;
        const void* asset = nullptr;              // a resolved reference; null for none
        const engine::Template* templ = nullptr;  // a resolved template reference; null for none
    };

    struct Field {
        std::string name;
        Kind kind = Kind::Text;
        double min = 0.0;  // integers and numbers: the allowed range
        double max = 0.0;
        Null null = Null::Refused;                  // references
        std::string targetFolder;                   // references: the folder of the type named
        std::type_index targetType = typeid(void);  // references: the struct of the type named
        std::vector<std::string> choices;           // a choice or a list of choices: the allowed texts
        std::string uniqueGroup;                    // texts: the uniqueness group, if any
        // Texts: the reason a text is refused ("must be ..."), or empty; none allows any text.
        std::function<std::string(const std::string& text)> textRule;
        std::function<void(void* asset, const Value& value)> store;
    };

    // The JSON key that names a file's class, for types with classes.
    static constexpr const char* kClassField = "Class";

    using Create = std::function<std::shared_ptr<void>()>;
    using SetName = std::function<void(void* asset, const std::string& name)>;

    AssetType(std::string folder, std::type_index type, Create create, SetName setName)
        : _folder(std::move(folder)), _type(type), _create(std::move(create)), _setName(std::move(setName)) {}

    const std::string& Folder() const { return _folder; }
    std::type_index Type() const { return _type; }
    const std::vector<Field>& Fields() const { return _fields; }

    // A new asset of this type with its defaults, named name; of the class named className for a
    // type with classes. Null for a class the type does not have.
    std::shared_ptr<void> Make(const std::string& name, const std::string& className = {}) const;

    void Add(Field field) { _fields.push_back(std::move(field)); }
    Field& LastField() { return _fields.back(); }

    // Classes: their names in the order added.
    bool HasClasses() const { return !_classes.empty(); }
    std::vector<std::string> ClassNames() const;
    void AddClass(std::string name, Create create) {
        _classes.push_back({std::move(name), std::move(create)});
    }

private:
    std::string _folder;
    std::type_index _type;
    Create _create;
    SetName _setName;
    std::vector<Field> _fields;
    struct Class {
        std::string name;
        Create create;
    };
    std::vector<Class> _classes;
};

}  // namespace content

#pragma once
// One type of definition asset: the folder under content/assets/ that holds its files, how a new
// asset of it is made, and its field table. Each field has the name of its JSON key, a kind and,
// by kind, the allowed range (integers and numbers, both ends included) or what it names (a
// reference names another asset by its file stem, a template reference names a template). The
// asset library reads and checks every file of a type against this table and fills the type's
// struct from it; AssetFields<T> builds the table for a struct T.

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
    enum class Kind { Text, Integer, Number, Flag, Reference, TemplateReference };
    // Whether a reference may be null, standing for none.
    enum class Null { Refused, Allowed };

    // A checked value, handed to a field's store function.
    struct Value {
        std::string text;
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
        std::function<void(void* asset, const Value& value)> store;
    };

    using Create = std::function<std::shared_ptr<void>()>;
    using SetName = std::function<void(void* asset, const std::string& name)>;

    AssetType(std::string folder, std::type_index type, Create create, SetName setName)
        : _folder(std::move(folder)), _type(type), _create(std::move(create)), _setName(std::move(setName)) {}

    const std::string& Folder() const { return _folder; }
    std::type_index Type() const { return _type; }
    const std::vector<Field>& Fields() const { return _fields; }

    // A new asset of this type with its defaults, named name.
    std::shared_ptr<void> Make(const std::string& name) const;

    void Add(Field field) { _fields.push_back(std::move(field)); }

private:
    std::string _folder;
    std::type_index _type;
    Create _create;
    SetName _setName;
    std::vector<Field> _fields;
};

}  // namespace content

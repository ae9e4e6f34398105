#pragma once
// Builds the field table of the asset type whose assets are structs T, one call per JSON field:
//
//   AssetType WeaponAssetType() {
//       return AssetFields<WeaponSO>("Weapons")
//           .Text("EntityName", &WeaponSO::EntityName)
//           .Number("Damage", &WeaponSO::Damage, 0.0f, 10000.0f)
//           .TemplateReference("Prefab", &WeaponSO::Prefab, AssetType::Null::Refused)
//           .Type();
//   }
//
// T has a `std::string name` member, which receives the file stem. A file must carry every field
// of the table and no other. An abstract T lists its classes, each a struct derived from T:
//
//   AssetFields<ScrollSO>("Scrolls").Class<ScrollHyperspeed>("ScrollHyperspeed")...
//
// and each file then names its class in the field "Class".
//
// Bytes are written as text: LettersAndDigits keeps a text of exactly N ASCII letters and digits
// as its N bytes, Hexadecimal keeps N bytes written as 2N hexadecimal digits; any other text is
// refused with the reason.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "AssetType.h"
#include "engine/core/Template.h"

namespace content {

template <class T>
class AssetFields {
public:
    explicit AssetFields(std::string folder)
        : _type(std::move(folder), typeid(T), MakeDefault(),
                [](void* asset, const std::string& name) { Of(asset).name = name; }) {}

    // A class of an abstract T, named in each file's "Class" field.
    template <class C>
    requires std::is_base_of_v<T, C> AssetFields& Class(std::string className) {
        // The pointer kept is the T inside the C, which every field writes through.
        _type.AddClass(std::move(className),
                       [] { return std::shared_ptr<void>(std::shared_ptr<T>(std::make_shared<C>())); });
        return *this;
    }

    AssetFields& Text(std::string field, std::string T::*member) {
        return Add(std::move(field), AssetType::Kind::Text,
                   [member](void* a, const AssetType::Value& v) { Of(a).*member = v.text; });
    }
    // A text that no other asset carries in a field of the same uniqueness group.
    AssetFields& UniqueText(std::string field, std::string T::*member, std::string group) {
        Text(std::move(field), member);
        _type.LastField().uniqueGroup = std::move(group);
        return *this;
    }
    // A text, one of choices, stored as the value it stands for.
    template <class E>
    AssetFields& Choice(std::string field, std::type_identity_t<E T::*> member,
                        std::vector<std::pair<std::string, E>> choices) {
        std::vector<std::string> names;
        for (const auto& [name, value] : choices) names.push_back(name);
        AssetType::Field f = Made(std::move(field), AssetType::Kind::Choice,
                                  [member, choices](void* a, const AssetType::Value& v) {
                                      for (const auto& [name, value] : choices)
                                          if (name == v.text) Of(a).*member = value;
                                  });
        f.choices = std::move(names);
        _type.Add(std::move(f));
        return *this;
    }
    // A list of texts, each one of choices, stored as the values they stand for.
    template <class E>
    AssetFields& Choices(std::string field, std::type_identity_t<std::vector<E> T::*> member,
                         std::vector<std::pair<std::string, E>> choices) {
        std::vector<std::string> names;
        for (const auto& [name, value] : choices) names.push_back(name);
        AssetType::Field f = Made(std::move(field), AssetType::Kind::Choices,
                                  [member, choices](void* a, const AssetType::Value& v) {
                                      std::vector<E>& out = Of(a).*member;
                                      out.clear();
                                      for (const std::string& text : v.texts)
                                          for (const auto& [name, value] : choices)
                                              if (name == text) out.push_back(value);
                                  });
        f.choices = std::move(names);
        _type.Add(std::move(f));
        return *this;
    }
    AssetFields& Integer(std::string field, int T::*member, int min, int max) {
        return Add(
            std::move(field), AssetType::Kind::Integer,
            [member](void* a, const AssetType::Value& v) { Of(a).*member = static_cast<int>(v.integer); },
            min, max);
    }
    AssetFields& Number(std::string field, float T::*member, float min, float max) {
        return Add(
            std::move(field), AssetType::Kind::Number,
            [member](void* a, const AssetType::Value& v) { Of(a).*member = static_cast<float>(v.number); },
            min, max);
    }
    template <std::size_t N>
    AssetFields& LettersAndDigits(std::string field, std::array<std::uint8_t, N> T::*member) {
        AssetType::Field f = Made(std::move(field), AssetType::Kind::Text,
                                  [member](void* a, const AssetType::Value& v) { KeepBytes(Of(a).*member, v.text); });
        f.textRule = [](const std::string& text) -> std::string {
            const std::string wanted = "must be " + std::to_string(N) + " letters or digits";
            if (text.size() != N) return wanted + ", not a text of " + std::to_string(text.size()) + " bytes";
            for (const char c : text)
                if (!IsLetterOrDigit(c)) return wanted + ", with no other character";
            return {};
        };
        _type.Add(std::move(f));
        return *this;
    }
    template <std::size_t N>
    AssetFields& Hexadecimal(std::string field, std::array<std::uint8_t, N> T::*member) {
        AssetType::Field f = Made(std::move(field), AssetType::Kind::Text, [member](void* a, const AssetType::Value& v) {
            std::array<std::uint8_t, N>& out = Of(a).*member;
            for (std::size_t i = 0; i < N; ++i)
                out[i] = static_cast<std::uint8_t>(HexDigit(v.text[2 * i]) * 16 + HexDigit(v.text[2 * i + 1]));
        });
        f.textRule = [](const std::string& text) -> std::string {
            const std::string wanted = "must be " + std::to_string(N) + " bytes as " + std::to_string(2 * N) +
                                       " hexadecimal digits";
            if (text.size() != 2 * N) return wanted + ", not a text of " + std::to_string(text.size()) + " bytes";
            for (const char c : text)
                if (HexDigit(c) < 0) return wanted + ", with no other character";
            return {};
        };
        _type.Add(std::move(f));
        return *this;
    }
    AssetFields& Flag(std::string field, bool T::*member) {
        return Add(std::move(field), AssetType::Kind::Flag,
                   [member](void* a, const AssetType::Value& v) { Of(a).*member = v.flag; });
    }
    // A reference to an asset of the type kept in targetFolder, whose assets are structs R.
    template <class R>
    AssetFields& Reference(std::string field, const R* T::*member, std::string targetFolder,
                           AssetType::Null null) {
        AssetType::Field f = Made(
            std::move(field), AssetType::Kind::Reference,
            [member](void* a, const AssetType::Value& v) { Of(a).*member = static_cast<const R*>(v.asset); });
        f.null = null;
        f.targetFolder = std::move(targetFolder);
        f.targetType = typeid(R);
        _type.Add(std::move(f));
        return *this;
    }
    // A reference to one of the library's templates, by its name; an unset template for null.
    AssetFields& TemplateReference(std::string field, engine::Template T::*member, AssetType::Null null) {
        AssetType::Field f = Made(std::move(field), AssetType::Kind::TemplateReference,
                                  [member](void* a, const AssetType::Value& v) {
                                      Of(a).*member = v.templ ? *v.templ : engine::Template();
                                  });
        f.null = null;
        _type.Add(std::move(f));
        return *this;
    }

    AssetType Type() const { return _type; }

private:
    static T& Of(void* asset) { return *static_cast<T*>(asset); }
    static bool IsLetterOrDigit(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    }
    // The value of a hexadecimal digit, -1 for any other character.
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    }
    template <std::size_t N>
    static void KeepBytes(std::array<std::uint8_t, N>& out, const std::string& text) {
        for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<std::uint8_t>(text[i]);
    }
    static AssetType::Create MakeDefault() {
        if constexpr (std::is_abstract_v<T>)
            return nullptr;  // made only as one of its classes
        else
            return [] { return std::make_shared<T>(); };
    }

    template <class Store>
    static AssetType::Field Made(std::string field, AssetType::Kind kind, Store store, double min = 0.0,
                                 double max = 0.0) {
        AssetType::Field f;
        f.name = std::move(field);
        f.kind = kind;
        f.min = min;
        f.max = max;
        f.store = std::move(store);
        return f;
    }
    template <class Store>
    AssetFields& Add(std::string field, AssetType::Kind kind, Store store, double min = 0.0,
                     double max = 0.0) {
        _type.Add(Made(std::move(field), kind, std::move(store), min, max));
        return *this;
    }

    AssetType _type;
};

}  // namespace content

#include "services/PreferenceTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

namespace {

constexpr const char* kQuickCheck = "PRAGMA quick_check";
constexpr const char* kListSchema =
    "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name";
constexpr const char* kColumns =
    "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo('prefs')";
constexpr const char* kIndexes = "SELECT name, \"unique\", partial FROM pragma_index_list('prefs')";
constexpr const char* kIndexColumns = "SELECT cid, name, coll FROM pragma_index_xinfo(?1) WHERE key = 1";

// A default longer than this is no setting's: every new key would copy it into its row.
constexpr std::size_t kMaxDefaultBytes = 256;

constexpr const char* kUnexpected = "unexpected schema";

using Rows = std::vector<std::vector<std::string>>;

// Runs a statement with at most one text parameter and collects its rows as text. Returns an
// SQLite result code.
int Query(sqlite3* db, const char* sql, Rows& rows, const std::string* parameter = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementPtr statement(raw);
    if (rc != SQLITE_OK) return rc;
    if (parameter != nullptr) {
        rc = sqlite3_bind_text64(raw, 1, parameter->data(), parameter->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (rc != SQLITE_OK) return rc;
    }
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(raw); ++c) row.push_back(PreferenceColumnText(raw, c));
        rows.push_back(std::move(row));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite's names, type names and keywords are not case-sensitive.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The pieces of an SQL text, enough to find keywords outside quotes and to recognise a constant.
struct Token {
    enum class Kind { Word, QuotedName, String, Blob, Number, Mark };
    Kind kind;
    std::string_view text;
};

// The index just past a quoted piece that opens at `open`; a doubled closing quote stays inside.
std::size_t QuotedEnd(std::string_view sql, std::size_t open, char close) {
    std::size_t i = open + 1;
    while (i < sql.size()) {
        if (sql[i] != close) {
            ++i;
        } else if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
            i += 2;
        } else {
            return i + 1;
        }
    }
    return sql.size();
}

bool IsWordByte(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

std::size_t NumberEnd(std::string_view sql, std::size_t start) {
    const bool hex = sql.substr(start, 2) == "0x" || sql.substr(start, 2) == "0X";
    std::size_t i = start;
    while (i < sql.size()) {
        const auto c = static_cast<unsigned char>(sql[i]);
        const bool exponentSign = !hex && (c == '+' || c == '-') && (sql[i - 1] == 'e' || sql[i - 1] == 'E');
        if (!std::isalnum(c) && c != '.' && c != '_' && !exponentSign) break;
        ++i;
    }
    return i;
}

std::vector<Token> Tokens(std::string_view sql) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    const auto add = [&](Token::Kind kind, std::size_t end) {
        tokens.push_back({kind, sql.substr(i, end - i)});
        i = end;
    };
    while (i < sql.size()) {
        const auto c = static_cast<unsigned char>(sql[i]);
        const auto next = static_cast<unsigned char>(i + 1 < sql.size() ? sql[i + 1] : '\0');
        if (std::isspace(c)) {
            ++i;
        } else if (c == '-' && next == '-') {
            i = std::min(sql.find('\n', i), sql.size());
        } else if (c == '/' && next == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if ((c == 'x' || c == 'X') && next == '\'') {
            add(Token::Kind::Blob, QuotedEnd(sql, i + 1, '\''));
        } else if (c == '\'') {
            add(Token::Kind::String, QuotedEnd(sql, i, '\''));
        } else if (c == '"' || c == '`' || c == '[') {
            add(Token::Kind::QuotedName, QuotedEnd(sql, i, c == '[' ? ']' : static_cast<char>(c)));
        } else if (std::isdigit(c) || (c == '.' && std::isdigit(next))) {
            add(Token::Kind::Number, NumberEnd(sql, i));
        } else if (IsWordByte(c)) {
            std::size_t end = i;
            while (end < sql.size() && IsWordByte(static_cast<unsigned char>(sql[end]))) ++end;
            add(Token::Kind::Word, end);
        } else {
            add(Token::Kind::Mark, i + 1);
        }
    }
    return tokens;
}

bool IsWord(const Token& token, std::string_view word) {
    return token.kind == Token::Kind::Word && Lower(token.text) == word;
}

// A column default that a new row may copy: a short constant, maybe in parentheses, never an
// expression (zeroblob(100000000) would make every new key's row 100 MB).
bool IsShortConstant(std::string_view expression) {
    if (expression.size() > kMaxDefaultBytes) return false;
    const std::vector<Token> tokens = Tokens(expression);
    std::size_t first = 0;
    std::size_t last = tokens.size();
    while (last - first >= 3 && tokens[first].text == "(" && tokens[last - 1].text == ")") {
        ++first;
        --last;
    }
    if (last - first == 2 && (tokens[first].text == "-" || tokens[first].text == "+")) {
        return tokens[first + 1].kind == Token::Kind::Number;
    }
    if (last - first != 1) return false;
    const Token& token = tokens[first];
    switch (token.kind) {
        case Token::Kind::Number:
        case Token::Kind::String:
        case Token::Kind::Blob:
            return true;
        case Token::Kind::Word:
            for (const char* word :
                 {"null", "true", "false", "current_time", "current_date", "current_timestamp"})
                if (IsWord(token, word)) return true;
            return false;
        default:
            return false;
    }
}

// The table's own text: a plain table (not a virtual one) with no CHECK constraint, which could
// refuse the game's writes.
bool IsPlainTable(std::string_view sql) {
    const std::vector<Token> tokens = Tokens(sql);
    if (tokens.size() < 2 || !IsWord(tokens[0], "create") || !IsWord(tokens[1], "table")) return false;
    return std::none_of(tokens.begin(), tokens.end(), [](const Token& t) { return IsWord(t, "check"); });
}

// Indexes and other tables do not change what the game's statements do; triggers could. Gives the
// table's text, or nothing when the schema is not the game's.
bool FindGameTable(const Rows& schema, std::string& sql) {
    bool found = false;
    for (const auto& entry : schema) {  // type, name, sql
        if (entry.size() != 3 || entry[0] == "trigger") return false;
        if (entry[0] == "table" && Lower(entry[1]) == "prefs") {
            found = true;
            sql = entry[2];
        }
    }
    return found;
}

// The four columns, with key the one primary key, in any order. Columns added beside them are
// fine when a row can be written without them.
bool HasGameColumns(const Rows& columns) {
    struct Expected {
        const char* name;
        const char* type;
        bool key;
        bool mayRefuseNull;  // the game never writes null there
    };
    static constexpr Expected kExpected[] = {{"key", "text", true, true},
                                             {"kind", "integer", false, true},
                                             {"ivalue", "integer", false, false},
                                             {"svalue", "text", false, false}};
    std::size_t found = 0;
    for (const auto& column : columns) {  // name, type, notnull, dflt_value, pk, hidden
        if (column.size() != 6 || column[5] != "0") return false;  // hidden: a generated column
        const bool primaryKey = column[4] != "0";
        const bool notNull = column[2] != "0";
        const auto expected = std::find_if(std::begin(kExpected), std::end(kExpected),
                                           [&](const Expected& e) { return Lower(column[0]) == e.name; });
        if (expected == std::end(kExpected)) {
            const bool defaulted = !column[3].empty();
            if (primaryKey || (notNull && !defaulted) || (defaulted && !IsShortConstant(column[3])))
                return false;
            continue;
        }
        if (Lower(column[1]) != expected->type || primaryKey != expected->key) return false;
        if (notNull && !expected->mayRefuseNull) return false;
        ++found;
    }
    return found == std::size(kExpected);
}

// Only plain indexes of columns; the only unique one is on the key alone, compared byte for byte.
int CheckIndexes(sqlite3* db, bool& fine) {
    Rows indexes;
    int rc = Query(db, kIndexes, indexes);
    if (rc != SQLITE_OK) return rc;
    fine = false;
    for (const auto& index : indexes) {  // name, unique, partial
        if (index.size() != 3 || index[2] != "0") return SQLITE_OK;
        Rows keyColumns;
        rc = Query(db, kIndexColumns, keyColumns, &index[0]);
        if (rc != SQLITE_OK) return rc;
        for (const auto& column : keyColumns)  // cid, name, coll
            if (column.size() != 3 || column[0] == "-2") return SQLITE_OK;
        const bool unique = index[1] != "0";
        if (unique && (keyColumns.size() != 1 || Lower(keyColumns[0][1]) != "key" ||
                       Lower(keyColumns[0][2]) != "binary"))
            return SQLITE_OK;
    }
    fine = true;
    return SQLITE_OK;
}

}  // namespace

std::string PreferenceColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    if (text == nullptr || bytes <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

PreferenceFileInspection InspectPreferenceFile(sqlite3* db) {
    PreferenceFileInspection inspection;
    const auto other = [&inspection](std::string reason) {
        inspection.content = PreferenceFileInspection::Content::Other;
        inspection.reason = std::move(reason);
        return inspection;
    };
    Rows check;
    if ((inspection.rc = Query(db, kQuickCheck, check)) != SQLITE_OK) return inspection;
    if (check.empty() || check[0].empty() || check[0][0] != "ok")
        return other(check.empty() || check[0].empty() ? "integrity check failed" : check[0][0]);

    Rows schema;
    if ((inspection.rc = Query(db, kListSchema, schema)) != SQLITE_OK) return inspection;
    if (schema.empty()) return inspection;
    std::string sql;
    if (!FindGameTable(schema, sql) || !IsPlainTable(sql)) return other(kUnexpected);

    Rows columns;
    if ((inspection.rc = Query(db, kColumns, columns)) != SQLITE_OK) return inspection;
    if (!HasGameColumns(columns)) return other(kUnexpected);

    bool indexesFine = false;
    if ((inspection.rc = CheckIndexes(db, indexesFine)) != SQLITE_OK) return inspection;
    if (!indexesFine) return other(kUnexpected);
    inspection.content = PreferenceFileInspection::Content::GameTable;
    return inspection;
}

}  // namespace engine

/*
 * Runs SQLite prepared statements that are compiled once and then used many times. A Use borrows
 * the statement's handle for one run: bind, step, read columns, and its destructor readies the
 * handle for the next run. SQLite's result codes pass through unchanged, for the caller to judge.
 */
#include "platform/store/sqlite/SqliteStatement.h"

#include <cassert>

#include <sqlite3.h>

namespace rb {

SqliteStatement::~SqliteStatement() {
    finalize();
}

void SqliteStatement::finalize() {
    sqlite3_finalize(stmt_);
    // SQLite ignores a null handle, so clearing it lets the destructor call this again after the
    // connection has already finalized the statement.
    stmt_ = nullptr;
}

int SqliteStatement::prepare(sqlite3* db, std::string_view sql) {
    assert(stmt_ == nullptr && "statement prepared twice");
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    return rc;
}

SqliteStatement::Use::Use(SqliteStatement& statement) : stmt_(statement.stmt_) {
    assert(stmt_ != nullptr && "statement used before it was prepared");
}

SqliteStatement::Use::~Use() {
    // A statement left at SQLITE_ROW would keep its read transaction open. The reset ends that but
    // keeps the bindings, hence the second call.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::Use::bindText(int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(stmt_, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int SqliteStatement::Use::bindInt(int index, std::int64_t value) {
    return sqlite3_bind_int64(stmt_, index, static_cast<sqlite3_int64>(value));
}

int SqliteStatement::Use::bindReal(int index, double value) {
    return sqlite3_bind_double(stmt_, index, value);
}

int SqliteStatement::Use::step() {
    return sqlite3_step(stmt_);
}

int SqliteStatement::Use::columnType(int column) const {
    return sqlite3_column_type(stmt_, column);
}

std::int64_t SqliteStatement::Use::columnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::Use::columnReal(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::Use::columnText(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    // Asked after the text, because fetching the text may convert the value and change its byte
    // count.
    const int size = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr || size <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

}  // namespace rb

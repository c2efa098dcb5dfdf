#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace rb {

// One prepared statement, kept for the life of its connection. Values are bound as parameters, never
// spliced into the SQL. Each use runs between bind and reset; Use resets it on every exit path.
class SqliteStatement {
  public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Returns the SQLite result code; on failure the statement stays empty.
    int prepare(sqlite3* db, std::string_view sql);
    bool ready() const { return stmt_ != nullptr; }
    void finalize();

    // Binds and steps this statement; the destructor resets it and drops the bindings, so text bound
    // without copying (it must outlive the Use) is never read afterwards.
    class Use {
      public:
        explicit Use(SqliteStatement& statement);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

        int bindText(int index, std::string_view text);
        int bindInt(int index, std::int64_t value);
        int bindReal(int index, double value);
        // SQLITE_ROW, SQLITE_DONE or an error code.
        int step();

        int columnType(int column) const;
        std::int64_t columnInt(int column) const;
        double columnReal(int column) const;
        std::string columnText(int column) const;

      private:
        sqlite3_stmt* stmt_ = nullptr;
    };

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace rb

#include "QiroCore/Persistence/StoreSchema.h"

#include <vector>

namespace qiro::StoreSchema {

namespace {

// A column and the schema version that first had it. Upgrades add the newer
// columns at the end of their table, so each table lists them last, in the
// order the upgrade steps add them.
struct ColumnDef {
    const char* definition;
    int since = 1;
};

struct TableDef {
    const char* name;
    std::vector<ColumnDef> columns;
    const char* options;  // after the closing parenthesis
};

const std::vector<TableDef>& tableDefs() {
    static const std::vector<TableDef> defs{
        {"meta", {{"key TEXT PRIMARY KEY"}, {"value ANY"}}, "STRICT, WITHOUT ROWID"},
        {"project",
         {{"pos INTEGER PRIMARY KEY"}, {"id BLOB NOT NULL UNIQUE"}, {"name TEXT NOT NULL"}, {"color TEXT NOT NULL"},
          {"ord REAL NOT NULL"}, {"parent_id BLOB"}, {"collapsed INTEGER"}, {"is_inbox INTEGER NOT NULL DEFAULT 0"},
          {"favorite INTEGER NOT NULL DEFAULT 0"}, {"archived INTEGER"}, {"board_view INTEGER"}, {"layout TEXT"},
          {"brief TEXT"}},
         "STRICT"},
        {"section",
         {{"pos INTEGER PRIMARY KEY"}, {"id BLOB NOT NULL UNIQUE"}, {"project_id BLOB NOT NULL"},
          {"name TEXT NOT NULL"}, {"ord REAL NOT NULL"}, {"collapsed INTEGER"}, {"archived INTEGER"},
          {"is_done INTEGER NOT NULL DEFAULT 0", 2}},
         "STRICT"},
        {"task",
         {{"pos INTEGER PRIMARY KEY"},
          {"id BLOB NOT NULL UNIQUE"},
          {"project_id BLOB NOT NULL"},
          {"parent_id BLOB"},
          {"section_id BLOB"},
          {"content TEXT NOT NULL"},
          {"description TEXT NOT NULL DEFAULT ''"},
          {"priority INTEGER NOT NULL DEFAULT 4"},
          {"labels TEXT"},
          {"due_at REAL"},
          {"due_day INTEGER"},
          {"due_string TEXT NOT NULL DEFAULT ''"},
          {"due_recurring INTEGER NOT NULL DEFAULT 0"},
          {"start_day INTEGER"},
          {"created_at REAL NOT NULL"},
          {"completed_at REAL"},
          {"completed_by_kiv INTEGER"},
          {"unread INTEGER"},
          {"child_order REAL NOT NULL DEFAULT 0"},
          {"day_order REAL NOT NULL DEFAULT 0"},
          {"collapsed INTEGER NOT NULL DEFAULT 0"},
          {"status TEXT NOT NULL DEFAULT 'open'"},
          {"result TEXT"},
          {"question TEXT"},
          {"assignee TEXT"},
          {"origin TEXT"},
          {"due_offset REAL", 2},
          {"start_offset REAL", 2},
          {"direct_run TEXT", 3},
          {"kiv_note_block TEXT", 4}},
         "STRICT"},
        {"comment",
         {{"pos INTEGER PRIMARY KEY"}, {"id BLOB NOT NULL UNIQUE"}, {"task_id BLOB NOT NULL"}, {"body TEXT NOT NULL"},
          {"author TEXT NOT NULL"}, {"actor TEXT NOT NULL"}, {"at REAL NOT NULL"}, {"draft TEXT"}, {"draft_to TEXT"},
          {"system INTEGER"}, {"learned TEXT"}, {"explicit_actor TEXT", 2}, {"result_receipt TEXT", 4}},
         "STRICT"},
        {"completion",
         {{"pos INTEGER PRIMARY KEY"}, {"id BLOB NOT NULL UNIQUE"}, {"task_id BLOB NOT NULL"},
          {"content TEXT NOT NULL"}, {"project_id BLOB NOT NULL"}, {"at REAL NOT NULL"}},
         "STRICT"},
        {"reminder",
         {{"pos INTEGER PRIMARY KEY"}, {"id BLOB NOT NULL UNIQUE"}, {"task_id BLOB NOT NULL"}, {"fire_at REAL"},
          {"minutes_before INTEGER"}, {"is_snooze INTEGER"}},
         "STRICT"},
        {"day_block",
         {{"pos INTEGER PRIMARY KEY"}, {"id BLOB NOT NULL UNIQUE"}, {"day INTEGER NOT NULL"},
          {"start_min INTEGER NOT NULL"}, {"end_min INTEGER NOT NULL"}, {"task_id BLOB"}, {"ghost TEXT"},
          {"day_offset REAL", 2}},
         "STRICT"},
        {"label", {{"pos INTEGER PRIMARY KEY"}, {"name TEXT NOT NULL UNIQUE"}}, "STRICT"},
        {"event",
         {{"seq INTEGER PRIMARY KEY"}, {"step INTEGER NOT NULL"}, {"at REAL NOT NULL"}, {"actor TEXT NOT NULL"},
          {"run_id BLOB"}, {"kind TEXT NOT NULL"}, {"tbl TEXT NOT NULL"}, {"row_id BLOB"}, {"before TEXT"},
          {"after TEXT"}, {"undoes INTEGER"}},
         "STRICT"},
        // Reserved for assistant runs and access rules: present, never read or written.
        {"run",
         {{"id BLOB PRIMARY KEY"}, {"task_id BLOB NOT NULL"}, {"door TEXT NOT NULL"}, {"actor TEXT NOT NULL"},
          {"started_by TEXT NOT NULL"}, {"status TEXT NOT NULL"}, {"sequence INTEGER NOT NULL DEFAULT 0"},
          {"turn INTEGER NOT NULL DEFAULT 0"}, {"spent_micros INTEGER NOT NULL DEFAULT 0"}, {"session TEXT"},
          {"created_at REAL NOT NULL"}, {"updated_at REAL NOT NULL"}},
         "STRICT, WITHOUT ROWID"},
        {"access",
         {{"project_id BLOB NOT NULL"}, {"party TEXT NOT NULL"}, {"tools TEXT NOT NULL"},
          {"fields TEXT NOT NULL DEFAULT 'owner'"}, {"PRIMARY KEY(project_id, party)"}},
         "STRICT, WITHOUT ROWID"},
    };
    return defs;
}

const char* const kIndexes =
    "CREATE INDEX event_row ON event(row_id, seq);\n"
    "CREATE INDEX event_step ON event(step);\n"
    "CREATE INDEX run_task ON run(task_id);\n";

}  // namespace

const char* connectionSettings() {
    return "PRAGMA journal_mode=WAL;"
           "PRAGMA synchronous=FULL;"
           "PRAGMA fullfsync=ON;"
           "PRAGMA checkpoint_fullfsync=ON;"
           "PRAGMA cache_size=-512;"
           "PRAGMA mmap_size=0;"
           "PRAGMA journal_size_limit=1048576;"
           "PRAGMA temp_store=MEMORY;";
}

std::string creationScript(int version) {
    std::string sql;
    for (const TableDef& table : tableDefs()) {
        sql += "CREATE TABLE ";
        sql += table.name;
        sql += "(";
        bool first = true;
        for (const ColumnDef& column : table.columns) {
            if (column.since > version) continue;
            if (!first) sql += ", ";
            sql += column.definition;
            first = false;
        }
        sql += ") ";
        sql += table.options;
        sql += ";\n";
    }
    sql += kIndexes;
    sql += "PRAGMA user_version=" + std::to_string(version) + ";\n";
    return sql;
}

std::string upgradeScript(int version) {
    std::string sql;
    if (version <= 1)
        sql += "ALTER TABLE section ADD COLUMN is_done INTEGER NOT NULL DEFAULT 0;"
               "ALTER TABLE task ADD COLUMN due_offset REAL;"
               "ALTER TABLE task ADD COLUMN start_offset REAL;"
               "ALTER TABLE comment ADD COLUMN explicit_actor TEXT;"
               "ALTER TABLE day_block ADD COLUMN day_offset REAL;"
               "PRAGMA user_version=2;";
    if (version <= 2) sql += "ALTER TABLE task ADD COLUMN direct_run TEXT;";
    if (version <= 3)
        sql += "ALTER TABLE task ADD COLUMN kiv_note_block TEXT;"
               "ALTER TABLE comment ADD COLUMN result_receipt TEXT;";
    return sql;
}

}  // namespace qiro::StoreSchema


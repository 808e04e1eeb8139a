#include "QiroCore/Persistence/Table.h"

#include "QiroCore/Foundation/JsonText.h"

#include <algorithm>
#include <stdexcept>

namespace qiro {

Table::Table(std::string name, std::vector<std::string> columns) : name(std::move(name)), columns(std::move(columns)) {
    if (this->columns.size() > kMostColumns) throw std::invalid_argument("a table of more than 64 columns");
    positionsByName.resize(this->columns.size());
    for (std::size_t i = 0; i < positionsByName.size(); ++i) positionsByName[i] = static_cast<int>(i);
    std::sort(positionsByName.begin(), positionsByName.end(),
              [this](int a, int b) { return this->columns[a] < this->columns[b]; });
    jsonKeys.reserve(this->columns.size());
    for (const std::string& column : this->columns) {
        std::string key;
        jsontext::appendUtf8(key, column);
        jsonKeys.push_back(key + ':');
    }
}

int Table::columnIndex(const std::string& column) const {
    const auto it = std::find(columns.begin(), columns.end(), column);
    return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
}

namespace tables {

const Table project{"project",
                    {"id", "name", "color", "ord", "parent_id", "collapsed", "is_inbox", "favorite", "archived",
                     "board_view", "layout", "brief"}};
const Table section{"section", {"id", "project_id", "name", "ord", "collapsed", "archived", "is_done"}};
const Table task{"task",
                 {"id", "project_id", "parent_id", "section_id", "content", "description", "priority", "labels",
                  "due_at", "due_day", "due_string", "due_recurring", "start_day", "created_at", "completed_at",
                  "completed_by_kiv", "unread", "child_order", "day_order", "collapsed", "status", "result",
                  "question", "assignee", "origin", "due_offset", "start_offset", "direct_run", "kiv_note_block"}};
const Table comment{"comment",
                    {"id", "task_id", "body", "author", "actor", "at", "draft", "draft_to", "system", "learned",
                     "explicit_actor", "result_receipt"}};
const Table completion{"completion", {"id", "task_id", "content", "project_id", "at"}};
const Table reminder{"reminder", {"id", "task_id", "fire_at", "minutes_before", "is_snooze"}};
const Table dayBlock{"day_block", {"id", "day", "start_min", "end_min", "task_id", "ghost", "day_offset"}};
const Table label{"label", {"name"}};
const Table meta{"meta", {"key", "value"}};

const std::vector<const Table*>& recordTables() {
    static const std::vector<const Table*> all{&project, &section,  &task,     &comment,
                                               &completion, &reminder, &dayBlock, &label};
    return all;
}

}  // namespace tables

}  // namespace qiro

#include "QiroCore/Handoff/HandedOffTasks.h"

#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentFiles.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include "QiroCore/Foundation/Json.h"

#include <QFileInfo>

namespace qiro {

QString HandedOffTasks::besideJournal(const QString& journalFile) {
    return QFileInfo(journalFile).absolutePath() + QLatin1Char('/') + fileName;
}

HandedOffTasks::HandedOffTasks(QString file) : m_file(std::move(file)) {
    TestDataIsolation::require(m_file);
}

HandedOffTasks::State HandedOffTasks::load() {
    m_tasks = RunIdSet();
    QByteArray bytes;
    try {
        bytes = agentfiles::readFile(m_file);
    } catch (const AgentError& e) {
        m_state = e.code() == AgentError::Code::fileReadNoSuchFile ? State::missing : State::unreadable;
        return m_state;
    }
    RunIdSet tasks;
    try {
        const Json document = parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
        if (!document.is_object() || !document.contains("tasks") || !document["tasks"].is_array())
            throw JsonError("tasks", "not a list");
        for (const Json& id : document["tasks"]) {
            if (!id.is_string())
                throw JsonError("tasks", "not text");
            tasks.insert(QString::fromStdString(id.get<std::string>()).toLower());
        }
    } catch (const std::exception&) {
        m_state = State::unreadable;
        return m_state;
    }
    m_tasks = std::move(tasks);
    m_state = State::known;
    return m_state;
}

void HandedOffTasks::replace(const QStringList& tasks) {
    RunIdSet record;
    for (const QString& id : tasks)
        record.insert(id.toLower());
    write(record);
    m_tasks = std::move(record);
    m_state = State::known;
}

void HandedOffTasks::add(const QString& taskId) {
    const QString id = taskId.toLower();
    if (m_tasks.contains(id))
        return;
    RunIdSet record = m_tasks;
    record.insert(id);
    write(record);
    m_tasks = std::move(record);
}

void HandedOffTasks::write(const RunIdSet& tasks) {
    Json record = Json::object();
    record["tasks"] = Json::array();
    for (const QString& id : tasks.values())
        record["tasks"].push_back(toJson(id));
    const QByteArray bytes = QByteArray::fromStdString(writeJson(record));
    agentfiles::makePrivateFolder(QFileInfo(m_file).absolutePath());
    agentfiles::writePrivateFile(bytes, m_file);
}

}  // namespace qiro

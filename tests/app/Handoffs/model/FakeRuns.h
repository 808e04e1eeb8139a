#pragma once
// Run routes set by a test: the connection, the server switch, server runs
// and jobs; records what was started, stopped and cancelled.

#include "Qiro/Handoffs/HandoffRuns.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace qiro::test {

class FakeRuns final : public HandoffRuns {
public:
    HandoffRoute routeState{.hasRouterKey = true};
    bool toServer = false;
    QSet<QUuid> serverRuns;
    QSet<QUuid> jobs;
    QList<QUuid> started;
    QStringList ownerWords;                    // the owner words of each started run that had some
    QList<std::pair<QUuid, qint64>> answers;   // server answers by index
    QList<std::pair<QUuid, QString>> wordAnswers;
    QList<std::pair<QUuid, QString>> serverComments;
    QList<QUuid> stopped;
    QList<std::pair<QUuid, bool>> cancelled;  // (task, forget)
    QStringList savedKeys;                    // attempts stay open until the test ends them
    QList<std::pair<QString, QString>> enrolments;  // (address, code)

    HandoffRoute route() const override { return routeState; }
    bool sendsHandoffsToServer() const override { return toServer; }
    void startDirectRun(const QUuid& taskID, const std::optional<QString>& words) override {
        started << taskID;
        if (words)
            ownerWords << *words;
    }
    void answerHandoff(const QUuid& taskID, qint64 index) override { answers.append({taskID, index}); }
    void answerHandoff(const QUuid& taskID, const QString& words) override { wordAnswers.append({taskID, words}); }
    void commentOnHandoff(const QUuid& taskID, const QString& words) override {
        serverComments.append({taskID, words});
    }
    void stopServerHandoff(const QUuid& taskID) override { stopped << taskID; }
    bool hasServerRun(const QUuid& taskID) const override { return serverRuns.contains(taskID); }
    bool hasJob(const QUuid& taskID) const override { return jobs.contains(taskID); }
    void saveRouterKey(Handoffs&, const QString& key) override { savedKeys << key; }
    void enrollWithServer(Handoffs&, const QString& address, const QString& code) override {
        enrolments.append({address, code});
    }
    void cancelJob(const QUuid& taskID, bool forget) override {
        cancelled.append({taskID, forget});
        if (forget)
            jobs.remove(taskID);
    }
};

}  // namespace qiro::test

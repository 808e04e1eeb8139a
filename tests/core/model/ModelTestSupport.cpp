#include "ModelTestSupport.h"

namespace qiro::modeltest {

TaskFields fullTaskFields() {
    TaskFields f(kTaskID, QStringLiteral("Call \"Dad\"\n\tsunday"), QStringLiteral("notes · 😀"), Priority::p2,
                 kProjectID, kOtherID, {QStringLiteral("home"), QStringLiteral("errand")},
                 Due(Instant{760000000.5}, true, QStringLiteral("sunday 6pm"), true), Instant{750000000.25}, 2.5,
                 -1.125);
    f.startDate = Instant{759000000};
    f.sectionID = kOtherID;
    f.completedByOrlo = false;
    f.unread = true;
    f.completedAt = Instant{761000000};
    f.isCollapsed = true;
    TaskResult r(TaskResult::Kind::draft, QStringLiteral("Reply ready"), QStringLiteral("Hi,\nyes."),
                 QStringLiteral("Send"), QStringLiteral("a@b.c"), Instant{761000001.75},
                 AgentHandoff::Outcome::ready(QStringLiteral("Send"), QStringLiteral("Draft ready")),
                 OpenRouterFailure::timeout);
    r.handoffStopped = false;
    r.sources = OpenRouterSources{{QUrl(QStringLiteral("https://example.com/a?b=1")), QStringLiteral("Example")}};
    f.setResult(r);
    DirectRun run(kOtherID, kTaskID, DirectRun::Mode::localModel, QStringLiteral("llama3"));
    run.turns = 2;
    f.setDirectRun(run);
    f.setKivNoteBlock(KivNoteBlock(QStringLiteral("line one\nline two"), 42));
    f.setQuestion(AgentQuestion(QStringLiteral("Which day?"), {QStringLiteral("Mon"), QStringLiteral("Tue")}, true,
                               std::nullopt));
    f.status = TaskStatus::needsApproval;
    f.setAssignee(QStringLiteral("someone"));
    f.setOrigin(QStringLiteral("somewhere"));
    return f;
}

}  // namespace qiro::modeltest

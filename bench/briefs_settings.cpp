// The account, brief and settings work, on realistic sizes:
//
//   BM_ActivityRows        the activity log's rows of 10,000 tasks, 5,000
//                          completions and 20,000 comments (build, filter, sort).
//   BM_BriefKeystroke      one typed character at the end of an 8,000-character
//                          brief in the field's document: restyling and the
//                          limit check of the field, and the delayed save's
//                          bookkeeping (then the character is taken away again;
//                          the counter gives one edit).
//   BM_AdoptText           taking in an 8,000-character brief changed elsewhere
//                          (one undo step of the field).
//   BM_AccountPanel        the account panel's texts, store sums included;
//   BM_AccountPanelSums    the two store sums alone (today's progress, the
//                          month's spend), to subtract.
//   BM_SettingsFirstFrame  the settings page made in an offscreen window and
//                          its first frame rendered.

#include "app/support/doubles/ManualScheduler.h"
#include "BenchProjects.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/ActivityLog/ActivityRows.h"
#include "Qiro/Briefs/BriefFieldController.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Design.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <QUrl>
#include <QVariant>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    QUuid project;

    Fixture() {
        std::mt19937 rng(20261214);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        Snapshot s;
        bench::addInboxAndFiftyProjects(s);
        project = s.projects.at(1).id;
        for (int i = 0; i < 10'000; ++i) {
            const Project& p = s.projects.at(pick(int(s.projects.size())));
            s.tasks.append(TaskItem(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(), Priority::p4,
                                    p.id, std::nullopt, {}, std::nullopt, Instant{790'000'000.0 + pick(100'000)}, i, i));
        }
        for (int i = 0; i < 5'000; ++i) {
            const TaskItem& t = s.tasks.at(pick(10'000));
            s.completions.append({QUuid::createUuid(), t.id(), t.content(), t.projectID(),
                                  Instant{795'000'000.0 + pick(100'000)}});
        }
        for (int i = 0; i < 20'000; ++i)
            s.comments.append(Comment(QUuid::createUuid(), s.tasks.at(pick(10'000)).id(), QStringLiteral("A comment"),
                                      pick(2) ? Comment::Author::agent : Comment::Author::user,
                                      Instant{796'000'000.0 + pick(100'000)}));
        disk->put(kFile, s);
        store = std::make_unique<Store>(kFile, CivilCalendar(QStringLiteral("UTC")), std::make_shared<InMemoryOpener>(disk),
                                        nullptr, [] { return Instant{800'000'000}; });
        AppModel::Services services;
        services.scheduler = scheduler;
        services.readSetting = [](const QString&) { return QVariant(); };
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

QString longBrief(QChar fill) {
    QString text;
    for (int line = 0; line < 100; ++line)
        text += (line % 10 == 0 ? QStringLiteral("## Part ") : QStringLiteral("- item ")) + QString(70, fill) + u'\n';
    return text.left(8000);
}

// The field's document and controller, as the view makes them.
struct Field {
    QQmlEngine engine;
    std::unique_ptr<QObject> edit;
    BriefFieldController controller;

    Field() {
        Fixture& f = fixture();
        f.store->setBrief(longBrief(u'a'), f.project);
        QQmlComponent component(&engine);
        // As the brief field makes it: plain text, wrapped at the pane's width.
        component.setData("import QtQuick\nTextEdit { textFormat: TextEdit.PlainText; wrapMode: TextEdit.Wrap; width: 420 }", QUrl());
        edit.reset(component.create());
        controller.setBriefs(f.model->briefs());
        controller.setProjectIDText(idText(f.project));
        controller.setDocument(edit->property("textDocument").value<QQuickTextDocument*>());
        controller.setMarkColor(Qt::gray);
    }
};

void BM_ActivityRows(benchmark::State& state) {
    const Snapshot snapshot = fixture().store->snapshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(activityRows(snapshot, ActivityScope::all()));
}
BENCHMARK(BM_ActivityRows)->Unit(benchmark::kMillisecond);

void BM_BriefKeystroke(benchmark::State& state) {
    Field field;
    QTextDocument* doc = field.controller.textDocument();
    for (auto _ : state) {
        QTextCursor cursor(doc);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("x"));
        cursor.deletePreviousChar();
    }
    state.counters["edits"] = benchmark::Counter(2 * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_BriefKeystroke)->Unit(benchmark::kMicrosecond);

void BM_AdoptText(benchmark::State& state) {
    Field field;
    const QString texts[2] = {longBrief(u'b'), longBrief(u'c')};
    int n = 0;
    for (auto _ : state)
        field.controller.adoptText(texts[n++ % 2]);
}
BENCHMARK(BM_AdoptText)->Unit(benchmark::kMillisecond);

void BM_AccountPanel(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.model->accountMenu()->accountPanel());
}
BENCHMARK(BM_AccountPanel)->Unit(benchmark::kMicrosecond);

void BM_AccountPanelSums(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.store->todayProgress());
        benchmark::DoNotOptimize(f.store->monthRunSpend(f.store->now()));
    }
}
BENCHMARK(BM_AccountPanelSums)->Unit(benchmark::kMicrosecond);

void BM_SettingsFirstFrame(benchmark::State& state) {
    Fixture& f = fixture();
    QQmlEngine engine;
    installDesign(engine);
    AppModel::attach(engine, *f.model);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Qiro\nWindow { width: 480; height: 600; SettingsView { anchors.fill: parent } }",
                      QUrl(QStringLiteral("qrc:/bench/Settings.qml")));
    for (auto _ : state) {
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        if (!window) {
            state.SkipWithError(qPrintable(component.errorString()));
            break;
        }
        window->show();
        benchmark::DoNotOptimize(window->grabWindow());
    }
}
BENCHMARK(BM_SettingsFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

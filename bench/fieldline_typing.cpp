// One keystroke in a field line of 200 characters, on a store with 40
// labels and 12 projects, offscreen (a real TextEdit and its document):
//
//   BM_KeystrokeRestyle   a letter typed into the text edit's document and
//                         everything it sets off: the exact edit, the literal
//                         ranges shifted, the quick-add parse, the field at
//                         the caret, the suggestion rows with their default
//                         highlight, and the styling pass (highlighter and
//                         pills) with the text laid out again. Alternately a
//                         letter is typed and deleted, so the line stays 200.
//   BM_ChoiceRows         the suggestion rows and the default highlight alone,
//                         for a date being typed at the end of the line.

#include "GuiBenchmarkMain.h"
#include "Qiro/FieldEdits/FieldChoice.h"
#include "Qiro/FieldEdits/FieldLineCoordinator.h"
#include "Qiro/FieldEdits/FieldLineEditor.h"
#include "Qiro/QuickAdd/SingleLineTextView.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Design.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace qiro;

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store;
    Store::FieldContext context;
    std::unique_ptr<FieldLineEditor> editor;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> edit;
    SingleLineTextView view;
    FieldLineCoordinator coordinator;

    Fixture() {
        text::setCollationLocale(QStringLiteral("en_US"));
        store = std::make_unique<Store>(QStringLiteral("/bench/store.json"), CivilCalendar(QStringLiteral("UTC")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{799'934'400}; });
        for (int i = 0; i < 40; ++i)
            store->createLabel(QStringLiteral("label%1").arg(i));
        for (int i = 0; i < 12; ++i)
            store->addProject(QStringLiteral("Project %1").arg(i), ProjectColor::blue);
        context = store->fieldContext();
        // About 200 characters of field words with a literal word in them.
        const QString line = QStringLiteral(
            "tomorrow 3pm p2 @label1 @label2 @label3 remind 30m before 1h30 starts mon @label4 @label5 "
            "@label6 @label7 @label8 plain @label9 @label10 @label11 @label12 @label13 @label14 @label15 fri @label16 @l17");
        editor = std::make_unique<FieldLineEditor>(
            QUuid::createUuid(), line, context, store->labels(),
            [this](const QString& t, const QList<TextRange>& literal) { return store->parseFieldLine(t, context, literal); });
        const qsizetype plain = line.indexOf(QStringLiteral("plain"));
        editor->setLiteral({TextRange{plain, plain + 5}});
        installDesign(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nTextEdit { textFormat: TextEdit.PlainText; width: 2000; font.pixelSize: 12 }",
                          QUrl());
        edit.reset(qobject_cast<QQuickItem*>(component.create()));
        view.setTarget(edit.get());
        coordinator.setView(&view);
        coordinator.setEditor(editor.get());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_KeystrokeRestyle(benchmark::State& state) {
    Fixture& f = fixture();
    QTextDocument* document = f.view.document();
    bool typed = false;
    for (auto _ : state) {
        QTextCursor cursor(document);
        cursor.setPosition(10);  // inside the words, before the literal one
        if (typed)
            cursor.deleteChar();
        else
            cursor.insertText(QStringLiteral("x"));
        typed = !typed;
        f.editor->setSelection(TextRange{int(f.editor->text().size()), int(f.editor->text().size())});
        const FieldLineEditor::ActiveField active = f.editor->activeField();
        const QList<FieldChoice> rows = FieldChoice::rows(active.kind, *f.editor, *f.store, active.word);
        benchmark::DoNotOptimize(FieldChoice::defaultHighlight(rows, active.word));
        benchmark::DoNotOptimize(document->documentLayout()->documentSize());
    }
    if (f.editor->text().size() < 195 || f.editor->literal().size() != 1)
        state.SkipWithError(QStringLiteral("the line did not keep its length or its literal word: %1 %2 %3").arg(f.editor->text().size()).arg(f.editor->literal().size()).arg(f.view.text().size()).toStdString().c_str());
}
BENCHMARK(BM_KeystrokeRestyle)->Unit(benchmark::kMicrosecond);

void BM_ChoiceRows(benchmark::State& state) {
    Fixture& f = fixture();
    f.editor->setSelection(TextRange{int(f.editor->text().size()), int(f.editor->text().size())});
    const FieldLineEditor::ActiveField active = f.editor->activeField();
    for (auto _ : state) {
        const QList<FieldChoice> rows = FieldChoice::rows(active.kind, *f.editor, *f.store, active.word);
        benchmark::DoNotOptimize(FieldChoice::defaultHighlight(rows, active.word));
    }
}
BENCHMARK(BM_ChoiceRows)->Unit(benchmark::kMicrosecond);

}  // namespace

QIRO_GUI_BENCHMARK_MAIN()

// A project board wider than the window, in the main window as main() builds
// it: only the columns in view (and a little beyond) are made, scrolling to
// the last shows its cards, the keyboard reaches a card in a column not yet
// made, and a board left for another page keeps its columns but lets go of
// their cards, which come back as the store is now. Pictures of a crowded
// and an empty board with QIRO_SHOTS_DIR.

#include "app/Page/shell/PagesShell.h"

#include "Qiro/Base/Destination.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Selection/Selection.h"

#include <QPointer>

namespace qiro {
namespace {

constexpr int kColumns = 14;

class BoardColumnsShellTest : public test::PagesShell {
protected:
    void SetUp() override {
        PagesShell::SetUp();
        if (HasFatalFailure())
            return;
        window->resize(1280, 800);
        QQuickItem* content = waitFor(QStringLiteral("pageContent"));
        ASSERT_NE(content, nullptr);
        // Hidden pages kept however slowly the machine runs.
        content->setProperty("keepHiddenMs", 3'600'000);
    }

    // A project of kColumns sections with two long-titled cards each, shown as a board.
    void makeCrowdedBoard() {
        project = store->addProject(QStringLiteral("Birch"), ProjectColor::sage).id;
        for (int s = 0; s < kColumns; ++s) {
            const QUuid section =
                store->addSection(project, QStringLiteral("Section %1 with a name too long for its column").arg(s + 1),
                                  std::nullopt)
                    ->id;
            sections << section;
            QList<QUuid> column;
            for (int t = 0; t < 2; ++t) {
                const QUuid id = store->addTask(QStringLiteral("Column %1 card %2: a title long enough to wrap over "
                                                               "several lines of a narrow card")
                                                    .arg(s + 1)
                                                    .arg(t + 1),
                                                project, std::nullopt, Priority::p4, {})
                                     .id();
                store->update(id, [&](TaskItem& task) { task.setSectionID(section); });
                column << id;
            }
            cards << column;
        }
        model->page()->setPageLayout(ProjectLayout::board, Destination::project(project));
    }

    QQuickItem* strip() const { return item(QStringLiteral("boardStrip")); }
    // The card of a task, shown or not.
    QQuickItem* card(const QUuid& id) const { return item(QStringLiteral("boardCard_") + idText(id)); }
    // Every column made under the board, shown or not.
    QList<QQuickItem*> columnsMade() const {
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (it->objectName().startsWith(QStringLiteral("boardColumn_")))
                found << it;
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(window->contentItem());
        return found;
    }
    QQuickItem* columnMade(const QUuid& section) const {
        for (QQuickItem* column : columnsMade()) {
            if (column->objectName() == QStringLiteral("boardColumn_") + idText(section))
                return column;
        }
        return nullptr;
    }
    // The items named `name` under `root`, shown or not.
    static int madeUnder(QQuickItem* root, const QString& name) {
        int made = root->objectName() == name ? 1 : 0;
        for (QQuickItem* child : root->childItems())
            made += madeUnder(child, name);
        return made;
    }
    // The cards made under `root`, shown or not (those kept for reuse too).
    static int cardsMadeUnder(QQuickItem* root) {
        int made = 0;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (it->objectName().startsWith(QStringLiteral("boardCard_")))
                ++made;
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(root);
        return made;
    }
    // Wholly inside the board's visible strip, across.
    bool inView(const QQuickItem* it) const {
        QQuickItem* s = strip();
        if (!s || !it)
            return false;
        const QRectF bounds = onScreen(s);
        const QRectF at = onScreen(it);
        return at.left() >= bounds.left() - 0.5 && at.right() <= bounds.right() + 0.5;
    }

    QUuid project;
    QList<QUuid> sections;
    QList<QList<QUuid>> cards;
};

TEST_F(BoardColumnsShellTest, OnlyTheColumnsInViewAreMadeAndTheLastShowsItsCardsScrolledTo) {
    makeCrowdedBoard();
    go(QStringLiteral("projectRow_Birch"));
    ASSERT_NE(waitFor(QStringLiteral("projectBoard")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card(cards.first().first()) != nullptr; }, 5000));
    settle();
    shoot(*shell, QStringLiteral("board-crowded"));

    const QList<QQuickItem*> made = columnsMade();
    EXPECT_NE(columnMade(sections.first()), nullptr);
    EXPECT_EQ(columnMade(sections.last()), nullptr) << "a column far out of view was made";
    EXPECT_LT(made.size(), kColumns / 2) << made.size() << " of " << kColumns << " columns made";

    // Scrolled to its end, as the scroll bar takes it.
    QQuickItem* s = strip();
    ASSERT_NE(s, nullptr);
    const qreal end = s->property("originX").toDouble() + s->property("contentWidth").toDouble() +
                      s->property("rightMargin").toDouble() - s->width();
    s->setProperty("contentX", end);
    EXPECT_EVENTUALLY_TRUE(card(cards.last().last()) != nullptr && inView(card(cards.last().last())));
    EXPECT_NE(card(cards.last().first()), nullptr);
    EXPECT_LT(columnsMade().size(), kColumns / 2) << "scrolling made the columns it passed and kept them";
    shoot(*shell, QStringLiteral("board-crowded-end"));
}

TEST_F(BoardColumnsShellTest, TheArrowsBringACardAndItsColumnIntoViewMadeOrNot) {
    makeCrowdedBoard();
    go(QStringLiteral("projectRow_Birch"));
    ASSERT_NE(waitFor(QStringLiteral("projectBoard")), nullptr);
    QQuickItem* first = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (first = card(cards.first().first())) != nullptr; }, 5000));
    ASSERT_EQ(columnMade(sections.last()), nullptr);
    click(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->isAncestorOf(window->activeFocusItem()); }, 5000));

    // On to a card whose column is made but not wholly in view, then to one
    // whose column is not made yet, then back to the first.
    qsizetype cut = 1;
    while (cut < kColumns && columnMade(sections.at(cut)) && inView(columnMade(sections.at(cut))))
        ++cut;
    ASSERT_NE(columnMade(sections.at(cut)), nullptr) << "no column is made but cut by the window's edge";
    const QUuid partly = cards.at(cut).first();
    const QList<QUuid> targets = {partly, cards.last().last(), cards.first().first()};
    QUuid from = cards.first().first();
    for (const QUuid& target : targets) {
        SCOPED_TRACE(qPrintable(store->task(target)->content()));
        const QList<QUuid> order = model->selection()->pageTaskOrder();
        const qsizetype steps = order.indexOf(target) - order.indexOf(from);
        ASSERT_NE(steps, 0);
        for (qsizetype i = 0; i < std::abs(steps); ++i)
            key(steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(model->selection()->selectedTask(), std::optional<QUuid>(target));
        EXPECT_EVENTUALLY_TRUE(card(target) && card(target)->isAncestorOf(window->activeFocusItem()));
        // Its column scrolled into view.
        EXPECT_EVENTUALLY_TRUE(inView(card(target)));
        from = target;
    }
}

TEST_F(BoardColumnsShellTest, ABoardLeftKeepsItsColumnsButNotTheirCardsAndShowsTheStoreAsItIsNow) {
    makeCrowdedBoard();
    go(QStringLiteral("projectRow_Birch"));
    const QPointer<QQuickItem> board = waitFor(QStringLiteral("projectBoard"));
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card(cards.at(1).first()) != nullptr; }, 5000));
    // Scrolled a column across, as a person leaves it.
    QQuickItem* s = strip();
    ASSERT_NE(s, nullptr);
    s->setProperty("contentX", s->property("contentX").toDouble() + 240);
    settle();
    const qreal left = s->property("contentX").toDouble();
    const QList<QPointer<QQuickItem>> kept = [&] {
        QList<QPointer<QQuickItem>> out;
        for (QQuickItem* column : columnsMade())
            out << column;
        return out;
    }();
    ASSERT_FALSE(kept.isEmpty());
    const QPointer<QQuickItem> second = columnMade(sections.at(1));
    ASSERT_NE(second, nullptr);

    go(QStringLiteral("sidebarInbox"));
    ASSERT_NE(waitFor(QStringLiteral("listPage")), nullptr);
    ASSERT_FALSE(board.isNull()) << "the board was not kept";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !board->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { settle(); return cardsMadeUnder(board) == 0; }, 5000))
        << cardsMadeUnder(board) << " cards kept while hidden";
    for (const QPointer<QQuickItem>& column : kept)
        EXPECT_FALSE(column.isNull()) << "a column was let go while hidden";

    // Changed meanwhile: one card added to the second column, one completed.
    const QUuid added = store->addTask(QStringLiteral("Added while away"), project, std::nullopt, Priority::p4, {}).id();
    store->update(added, [&](TaskItem& task) { task.setSectionID(sections.at(1)); });
    store->complete(cards.at(1).first());
    settle();

    go(QStringLiteral("projectRow_Birch"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->isVisible(); }, 5000));
    EXPECT_EVENTUALLY_TRUE(card(added) != nullptr);
    settle();
    EXPECT_EQ(card(cards.at(1).first()), nullptr) << "a completed card came back";
    EXPECT_NE(card(cards.at(1).last()), nullptr);
    EXPECT_EQ(columnMade(sections.at(1)), second.data()) << "the column was made anew";
    EXPECT_EQ(s->property("contentX").toDouble(), left) << "the board did not come back where it was left";
    ASSERT_FALSE(second.isNull()) << "the column was let go";
    EXPECT_EQ(cardsMadeUnder(second), 2) << "a card kept back came to light";
}

TEST_F(BoardColumnsShellTest, AnEmptyBoardShowsItsOneColumnAndTheAddSectionButton) {
    project = store->addProject(QStringLiteral("Empty"), ProjectColor::rose).id;
    model->page()->setPageLayout(ProjectLayout::board, Destination::project(project));
    go(QStringLiteral("projectRow_Empty"));
    ASSERT_NE(waitFor(QStringLiteral("projectBoard")), nullptr);
    EXPECT_EVENTUALLY_TRUE(columnsMade().size() == 1 && item(QStringLiteral("addSectionButton")) != nullptr);
    settle();
    shoot(*shell, QStringLiteral("board-empty"));
    EXPECT_EQ(cardsMadeUnder(columnsMade().first()), 0);
}

TEST_F(BoardColumnsShellTest, ACardsDragOutlineAndAColumnsAddEditorAreMadeAtFirstUseAndWork) {
    makeCrowdedBoard();
    go(QStringLiteral("projectRow_Birch"));
    QQuickItem* board = waitFor(QStringLiteral("projectBoard"));
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card(cards.first().first()) != nullptr; }, 5000));
    settle();
    EXPECT_EQ(madeUnder(board, QStringLiteral("draggedOutline")), 0) << "an outline made for a card not dragged";
    EXPECT_EQ(madeUnder(board, QStringLiteral("inlineAddField")), 0) << "an editor made for an add line not opened";

    // The first column's add line opens its editor, which adds to the column.
    QQuickItem* first = columnMade(sections.first());
    ASSERT_NE(first, nullptr);
    QQuickItem* add = test::findVisibleItem(first, QStringLiteral("inlineAddButton"));
    ASSERT_NE(add, nullptr);
    click(add);
    QQuickItem* field = waitFor(QStringLiteral("inlineAddField"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(first->isAncestorOf(field));
    EXPECT_EVENTUALLY_TRUE(field->hasActiveFocus());
    EXPECT_EQ(madeUnder(board, QStringLiteral("inlineAddField")), 1) << "only the opened line made its editor";
    type(QStringLiteral("Water the ferns"));
    key(Qt::Key_Return);
    EXPECT_EVENTUALLY_TRUE([&] {
        for (const TaskItem& task : store->everyTaskInProject(project)) {
            if (task.content() == QStringLiteral("Water the ferns"))
                return task.sectionID() == sections.first();
        }
        return false;
    }());
    EXPECT_EQ(field->property("text").toString(), QString()) << "the field empties for the next task";
}

}  // namespace
}  // namespace qiro

// The page components: caller text is shown as plain text (a title that
// looks like markup with a remote image shows literally and fetches
// nothing), and the measures of the header, section header, empty state
// and project dot.

#include "design/support/DesignTestSupport.h"

#include <QAccessible>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlNetworkAccessManagerFactory>

#include <gmock/gmock.h>

#include <atomic>

namespace qiro {
namespace {

// Counts every request the engine's network access would make; answers none.
class CountingNetwork : public QQmlNetworkAccessManagerFactory {
public:
    class Manager : public QNetworkAccessManager {
    public:
        explicit Manager(std::atomic<int>* count, QObject* parent) : QNetworkAccessManager(parent), m_count(count) {}

    protected:
        QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
            ++*m_count;
            QNetworkRequest refused(request);
            refused.setUrl(QUrl(QStringLiteral("http://0.0.0.0:0/")));
            return QNetworkAccessManager::createRequest(op, refused, data);
        }

    private:
        std::atomic<int>* m_count;
    };

    QNetworkAccessManager* create(QObject* parent) override { return new Manager(&requests, parent); }

    std::atomic<int> requests{0};
};

const char* kMarkup = R"(<img src=\"http://127.0.0.1:9/x\"><b>Groceries</b>)";

TEST(PageComponents, CallerTextIsPlainAndFetchesNothing) {
    CountingNetwork network;
    const QByteArray body = QByteArray(R"(
        Column {
            ViewHeader { objectName: "header"; width: 600; title: ")") + kMarkup + R"("; subtitle: ")" + kMarkup + R"(" }
            EmptyState { objectName: "empty"; width: 600; title: ")" + kMarkup + R"("; detail: ")" + kMarkup + R"(" }
            SectionHeader { width: 600; title: ")" + kMarkup + R"("; detail: ")" + kMarkup + R"(" }
        })";
    test::KitWindow w(body, {640, 480}, [&](QQmlEngine& engine) { engine.setNetworkAccessManagerFactory(&network); });
    ASSERT_TRUE(w.ready);
    const QString literal = QStringLiteral(R"(<img src="http://127.0.0.1:9/x"><b>Groceries</b>)");
    for (const char* name : {"viewHeaderTitle", "viewHeaderSubtitle", "emptyStateTitle", "emptyStateDetail",
                             "sectionHeaderTitle", "sectionHeaderDetail"}) {
        SCOPED_TRACE(name);
        QQuickItem* text = w.item(QString::fromLatin1(name));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->property("text").toString(), literal);
        EXPECT_EQ(text->property("textFormat").toInt(), 0) << "Text.PlainText";
        // Shown literally: as wide as the whole string, markup included.
        EXPECT_GT(text->property("implicitWidth").toReal(), text->property("font").value<QFont>().pixelSize() * 10);
    }
    w.settle();
    QTest::qWait(50);
    EXPECT_EQ(network.requests, 0);
}

// The detector itself: the same text as rich text does ask the network.
TEST(PageComponents, RichTextWouldHaveFetchedTheImage) {
    CountingNetwork network;
    test::KitWindow w(QByteArray(R"(Text { textFormat: Text.RichText; text: ")") + kMarkup + R"(" })", {200, 200},
                      [&](QQmlEngine& engine) { engine.setNetworkAccessManagerFactory(&network); });
    ASSERT_TRUE(w.ready);
    EXPECT_TRUE(test::eventually([&] { return network.requests > 0; }));
}

TEST(PageComponents, Measures) {
    test::KitWindow w(R"(
        ViewHeader { objectName: "header"; width: 600; title: "Upcoming" }
        SectionHeader { objectName: "section"; y: 100; width: 400; title: "Monday" }
        EmptyState { objectName: "empty"; y: 160; width: 600; title: "Nothing here"
                     detail: "A detail long enough to wrap over several lines when the readable width of the block is reached by it, centred." }
        Item { objectName: "dotBox"; y: 400; width: 20; height: 20; Accessible.role: Accessible.Grouping; Accessible.name: "Box"
            ProjectDot { objectName: "dot"; projectColor: "rose" } }
        Item { objectName: "textBox"; y: 440; width: 20; height: 20; Accessible.role: Accessible.Grouping; Accessible.name: "Box"
            Text { text: "read"; Accessible.name: "read"; Accessible.role: Accessible.StaticText } })");
    ASSERT_TRUE(w.ready);
    w.settle();
    QQuickItem* header = w.item(QStringLiteral("header"));
    QQuickItem* title = w.item(QStringLiteral("viewHeaderTitle"));
    EXPECT_EQ(header->height(), title->height() + 28) << "28 below the title belong to the header";
    EXPECT_FALSE(w.item(QStringLiteral("viewHeaderSubtitle"))->isVisible());

    QQuickItem* section = w.item(QStringLiteral("section"));
    QQuickItem* sectionTitle = w.item(QStringLiteral("sectionHeaderTitle"));
    // The rule: 1 high, the full width, 8 below the row.
    const int ruleY = int(section->mapToScene(QPointF(0, sectionTitle->height() + 8)).y());
    const QImage frame = w.grab();
    EXPECT_TRUE(test::near(frame.pixel(200, ruleY), w.tokens().hairline().rgb(), 6));
    EXPECT_FALSE(test::near(frame.pixel(200, ruleY - 1), w.tokens().hairline().rgb(), 6));

    QQuickItem* detail = w.item(QStringLiteral("emptyStateDetail"));
    EXPECT_GT(detail->property("lineCount").toInt(), 1);
    EXPECT_EQ(detail->property("horizontalAlignment").toInt(), Qt::AlignHCenter);
    EXPECT_LE(detail->width(), 560);
    QQuickItem* empty = w.item(QStringLiteral("empty"));
    EXPECT_NEAR(detail->mapToItem(empty, QPointF(detail->width() / 2, 0)).x(), 300, 1) << "centred";
    EXPECT_EQ(w.item(QStringLiteral("emptyStateTitle"))->mapToItem(empty, QPointF(0, 0)).y(), 48);

    QQuickItem* dot = w.item(QStringLiteral("dot"));
    EXPECT_EQ(dot->width(), 6);
    EXPECT_EQ(dot->height(), 6);
    EXPECT_EQ(dot->property("color").value<QColor>().rgb(), qRgb(0xD9, 0x8C, 0x95));
    // Not read by assistive technology: its group has no accessible child
    // (unlike a group holding a text).
    QAccessibleInterface* dotBox = QAccessible::queryAccessibleInterface(w.item(QStringLiteral("dotBox")));
    QAccessibleInterface* textBox = QAccessible::queryAccessibleInterface(w.item(QStringLiteral("textBox")));
    ASSERT_TRUE(dotBox && textBox);
    EXPECT_EQ(dotBox->childCount(), 0);
    EXPECT_EQ(textBox->childCount(), 1);
}

}  // namespace
}  // namespace qiro

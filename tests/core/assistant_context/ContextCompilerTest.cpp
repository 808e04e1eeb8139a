// The context sent with a request: cleaning, budgets, fingerprints, layers,
// the difference finder and the ordered JSON object.

#include "QiroCore/Assistant/ContextCompiler.h"
#include "QiroCore/Model/ContextReceipt.h"

#include <gtest/gtest.h>

#include <limits>

namespace qiro {
namespace {

using Kind = KivContext::Kind;
namespace CC = ContextCompiler;

Project project(const QString& name, std::optional<QString> brief, bool inbox = false) {
    Project p(inbox ? Project::inboxID() : QUuid::createUuid(), name, ProjectColor::sage, 1, inbox, false);
    p.brief = std::move(brief);
    return p;
}

KivContext::Layer layer(Kind kind, const QString& name, const QString& text) {
    return *CC::makeLayer(kind, name, text);
}

TEST(ContextCompiler, CleaningKeepsTabsLineFeedsAndC1) {
    EXPECT_EQ(CC::clean(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
    EXPECT_EQ(CC::clean(QStringLiteral("a\u0007b\u007F\tc")), QStringLiteral("ab\tc"));
    EXPECT_EQ(CC::clean(QStringLiteral("x\u0085y")), QStringLiteral("x\u0085y"));
    const QString clean = QString::fromLatin1("nothing to drop");
    EXPECT_TRUE(CC::clean(clean).isSharedWith(clean));  // no copy when nothing goes
}

TEST(ContextCompiler, ClippingWalksCharactersAgainstBothBudgets) {
    struct Row {
        const char* name;
        Kind kind;
        QString text;
        int keptCharacters;
    };
    const QString emoji = QStringLiteral("\U0001F600");
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // 18 bytes, 8 units
    const Row rows[] = {
        {"600 ASCII letters", Kind::about, QString(600, QLatin1Char('a')), 500},
        {"600 two-byte letters", Kind::about, QString(600, QChar(0xE9)), 500},
        {"600 four-byte emoji", Kind::about, emoji.repeated(600), 250},
        {"about at its limit", Kind::about, QString(500, QLatin1Char('a')), 500},
        {"three-byte letters in about", Kind::about, QString(700, QChar(0x20AC)), 500},
        {"7,999 ASCII", Kind::brief, QString(7999, QLatin1Char('a')), 7999},
        {"8,000 ASCII", Kind::brief, QString(8000, QLatin1Char('a')), 8000},
        {"8,001 ASCII", Kind::notes, QString(8001, QLatin1Char('a')), 8000},
        {"3,000 three-byte letters", Kind::brief, QString(3000, QChar(0x20AC)), 2666},
        {"clusters never split", Kind::brief, family.repeated(445), 444},
        {"decomposed accents", Kind::brief, QStringLiteral("e\u0301").repeated(2700), 2666},
        {"3,000 three-byte dashes", Kind::brief, QString(3000, QChar(0x2014)), 2666},
        {"dashes held by joiners", Kind::brief, QStringLiteral("\u2014\u200D").repeated(1400), 1333},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString kept = CC::clip(r.text, r.kind);
        EXPECT_TRUE(r.text.startsWith(kept));
        const std::optional<KivContext::Layer> l = CC::makeLayer(r.kind, QStringLiteral("n"), r.text);
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->text, kept);
        EXPECT_LE(kept.toUtf8().size(), CC::limit(r.kind));
        if (r.kind == Kind::about) {
            EXPECT_LE(kept.size(), CC::aboutUnitLimit);
        }
        const std::optional<int> clipped = CC::clippedCount(r.kind, r.text);
        if (kept.size() == r.text.size()) {
            EXPECT_EQ(clipped, std::nullopt);
        } else {
            EXPECT_EQ(clipped, r.keptCharacters);
        }
    }
    EXPECT_EQ(CC::clip(QString(600, QLatin1Char('a')), Kind::about).size(), 500);
    EXPECT_EQ(CC::clip(QString(3000, QChar(0x20AC)), Kind::brief).toUtf8().size(), 7998);
    EXPECT_EQ(CC::clippedCount(Kind::brief, QString(9000, QLatin1Char('a'))), 8000);
    EXPECT_EQ(CC::clippedCount(Kind::brief, QString(7999, QLatin1Char('a'))), std::nullopt);
    // Punctuation counts one character per unit unless a joiner holds it to the next.
    EXPECT_EQ(CC::makeLayer(Kind::brief, QStringLiteral("n"), QStringLiteral("a — b… “c”"))->characters, 10);
    EXPECT_EQ(CC::makeLayer(Kind::brief, QStringLiteral("n"), QStringLiteral("\u2014\u200D").repeated(3))->characters, 3);
    EXPECT_EQ(CC::limit(Kind::about), 2000);
    EXPECT_EQ(CC::limit(Kind::notes), 8000);
}

TEST(ContextCompiler, Fingerprints) {
    EXPECT_EQ(CC::fingerprint(QString()), QStringLiteral("e3b0c44298fc1c14"));
    EXPECT_EQ(CC::fingerprint(QStringLiteral("abc")), QStringLiteral("ba7816bf8f01cfea"));
    EXPECT_EQ(CC::fingerprint(QStringLiteral("a\u0007b")), CC::fingerprint(QStringLiteral("ab")));
    EXPECT_NE(CC::fingerprint(QStringLiteral("ab ")), CC::fingerprint(QStringLiteral("ab")));
    EXPECT_EQ(CC::fingerprint(QStringLiteral("a\r\nb")), CC::fingerprint(QStringLiteral("a\nb")));
    // Of the whole text: an edit past the clipped part still changes it.
    const QString longBrief(9000, QLatin1Char('a'));
    EXPECT_NE(layer(Kind::brief, "b", longBrief).fingerprint, layer(Kind::brief, "b", longBrief + "!").fingerprint);
}

TEST(ContextCompiler, Layers) {
    EXPECT_EQ(CC::makeLayer(Kind::about, QStringLiteral("About me"), QStringLiteral(" \t\n \r")), std::nullopt);
    const KivContext::Layer about = layer(Kind::about, QStringLiteral("About me"), QStringLiteral("  I run\n"));
    EXPECT_EQ(about.text, QStringLiteral("  I run\n"));  // blanks inside the budget stay
    EXPECT_EQ(about.characters, 8);
    const KivContext::Layer crlf = layer(Kind::notes, QStringLiteral("Description"), QStringLiteral("a\r\nb"));
    EXPECT_EQ(crlf.text, QStringLiteral("a\nb"));
    EXPECT_EQ(crlf.characters, 3);
    EXPECT_EQ(crlf.fingerprint, CC::fingerprint(QStringLiteral("a\nb")));
    const KivContext::Layer emoji =
        layer(Kind::about, QStringLiteral("About me"), QStringLiteral("\U0001F600").repeated(600));
    EXPECT_EQ(emoji.characters, 600);
    EXPECT_EQ(emoji.text.size(), 500);
}

TEST(ContextCompiler, CompileGivesLayersInOrder) {
    const KivContext only = CC::compile(QString(), std::nullopt, QStringLiteral("Pay the rent"));
    ASSERT_EQ(only.layers.size(), 1);
    EXPECT_EQ(only.layers.front().name, QStringLiteral("Description"));
    EXPECT_EQ(only.layers.front().kind, Kind::notes);

    const KivContext inbox =
        CC::compile(QStringLiteral("Me"), project(QStringLiteral("Inbox"), QStringLiteral("Brief"), true), QString());
    ASSERT_EQ(inbox.layers.size(), 1);
    EXPECT_EQ(inbox.layers.front().kind, Kind::about);

    const Project home = project(QStringLiteral("Home"), QStringLiteral("Keep it tidy."));
    const KivContext all = CC::compile(QStringLiteral("Me"), home, QStringLiteral("Notes"));
    ASSERT_EQ(all.layers.size(), 3);
    EXPECT_EQ(all.layers[0].name, QStringLiteral("About me"));
    EXPECT_EQ(all.layers[1].name, QStringLiteral("Home brief"));
    EXPECT_EQ(all.layers[1].kind, Kind::brief);
    EXPECT_EQ(all.layers[2].kind, Kind::notes);
    EXPECT_EQ(CC::compile(QString(), project(QStringLiteral("P"), std::nullopt), QString()).layers.size(), 0);

    // The receipt made from it names each layer's source.
    const QUuid taskID = QUuid::createUuid();
    const ContextReceipt receipt(all, ContextReceipt::Route::localModel, home.id, taskID, QStringLiteral("m"),
                                 Instant{100});
    ASSERT_EQ(receipt.layers.size(), 3);
    EXPECT_EQ(receipt.layers[1].source, home.id);
    EXPECT_EQ(receipt.layers[2].source, taskID);
    EXPECT_EQ(receipt.compiler, CC::version);
}

TEST(ContextCompiler, PreferenceProfiles) {
    EXPECT_TRUE(CC::dimensions(QStringLiteral("buy milk")).isEmpty());
    const QMap<int, QSet<int>> p = CC::dimensions(QStringLiteral("In-depth MORNINGS, not evening; casual"));
    EXPECT_EQ(p.value(0), (QSet<int>{0, 2}));
    EXPECT_EQ(p.value(2), QSet<int>{1});
    EXPECT_EQ(p.value(3), QSet<int>{1});
    EXPECT_FALSE(p.contains(1));
    EXPECT_TRUE(CC::dimensions(QStringLiteral("morning2")).contains(0));  // digits separate
    EXPECT_FALSE(CC::dimensions(QStringLiteral("mornings-ish")).contains(0));
}

TEST(ContextCompiler, DifferenceFinder) {
    const KivContext::Layer about =
        layer(Kind::about, QStringLiteral("About me"), QStringLiteral("Short answers, please.\n- Mornings are best"));
    const auto found = CC::difference(QStringLiteral("send the detailed version"), {about});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found,
              (ContextDifference{Kind::about, QStringLiteral("About me"), QStringLiteral("Short answers, please.")}));
    EXPECT_EQ(CC::difference(QStringLiteral("short and formal please"), {about}), std::nullopt);

    const KivContext::Layer brief =
        layer(Kind::brief, QStringLiteral("Home brief"), QStringLiteral("## Evenings only"));
    const auto evening = CC::difference(QStringLiteral("an evening slot"), {about, brief});
    ASSERT_TRUE(evening.has_value());
    EXPECT_EQ(evening->line, QStringLiteral("Mornings are best"));  // the layers in the order given
    EXPECT_EQ(evening->kind, Kind::about);
    const auto fromBrief = CC::difference(QStringLiteral("a morning slot"), {about, brief});
    ASSERT_TRUE(fromBrief.has_value());
    EXPECT_EQ(fromBrief->line, QStringLiteral("Evenings only"));
    EXPECT_EQ(fromBrief->name, QStringLiteral("Home brief"));

    const KivContext::Layer both =
        layer(Kind::about, QStringLiteral("About me"), QStringLiteral("mornings and evenings"));
    EXPECT_EQ(CC::difference(QStringLiteral("evening"), {both}), std::nullopt);
    EXPECT_EQ(CC::difference(QStringLiteral("nothing here"), {about}), std::nullopt);
    EXPECT_EQ(CC::difference(QStringLiteral("short"), {}), std::nullopt);
}

TEST(ContextCompiler, RenderKeepsPairOrderAndSortsNestedKeys) {
    EXPECT_EQ(CC::render({{QStringLiteral("title"), Json("A/B")}, {QStringLiteral("count"), Json(2)}}),
              QByteArray(R"({"title":"A\/B","count":2})"));
    EXPECT_EQ(CC::render({{QStringLiteral("b"), Json(1)}, {QStringLiteral("a"), Json(2)}}),
              QByteArray(R"({"b":1,"a":2})"));
    Json nested = Json::object();
    nested["z"] = 1;
    nested["a"] = Json::array({true, nullptr, "x\ny"});
    EXPECT_EQ(CC::render({{QStringLiteral("n"), nested}}), QByteArray(R"({"n":{"a":[true,null,"x\ny"],"z":1}})"));
    EXPECT_EQ(CC::render({{QStringLiteral("k"), Json("caf\u00E9 \"q\"")}, {QStringLiteral("k"), Json(1.5)}}),
              QByteArray("{\"k\":\"caf\xC3\xA9 \\\"q\\\"\",\"k\":1.5}"));
    EXPECT_EQ(CC::render({}), QByteArray("{}"));
    EXPECT_THROW(CC::render({{QStringLiteral("x"), Json(std::numeric_limits<double>::infinity())}}), JsonError);
}

TEST(ContextCompiler, PolicyText) {
    EXPECT_EQ(CC::policy().size(), 295);
    EXPECT_TRUE(CC::policy().startsWith(QStringLiteral("about is what the owner says")));
    EXPECT_EQ(CC::briefName(QStringLiteral("Home")), QStringLiteral("Home brief"));
}

}  // namespace
}  // namespace qiro

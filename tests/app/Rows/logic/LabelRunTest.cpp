// A card's labels as one StyledText line: names are the owner's plain text.

#include "Qiro/Rows/LabelRun.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

#include <gtest/gtest.h>

namespace qiro {
namespace {

TEST(LabelRun, EscapesEveryNameKeepsEachWholeAndSpacesThemByAnEm) {
    struct Case {
        const char* name;
        QStringList labels;
        const char* run;
    } cases[] = {
        {"none", {}, ""},
        {"one", {QStringLiteral("home")}, "home"},
        {"two", {QStringLiteral("home"), QStringLiteral("errand")}, "home&#8195;errand"},
        {"spaces stay with their name", {QStringLiteral("next week"), QStringLiteral("a")}, "next&nbsp;week&#8195;a"},
        {"markup is shown, not obeyed",
         {QStringLiteral("<b>bold</b>"), QStringLiteral("<img src=\"http://127.0.0.1/x.png\">")},
         "&lt;b&gt;bold&lt;/b&gt;&#8195;&lt;img&nbsp;src=&quot;http://127.0.0.1/x.png&quot;&gt;"},
        {"entities are shown, not read", {QStringLiteral("&emsp;"), QStringLiteral("R&D")},
         "&amp;emsp;&#8195;R&amp;D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labelRun(c.labels), QString::fromLatin1(c.run));
    }
}

// A Qt Quick StyledText shows the names literally, each kept whole, with an
// em space between them: as wide as the same characters set as plain text.
TEST(LabelRun, AStyledTextShowsTheNamesThemselves) {
    const QStringList labels = {QStringLiteral("<b>x</b> & y"), QStringLiteral("second")};
    const QString shown = QStringLiteral("<b>x</b>\u00A0&\u00A0y\u2003second");
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nItem {\n"
                      "  property alias styled: styled\n  property alias plain: plain\n"
                      "  Text { id: styled; textFormat: Text.StyledText; font.pixelSize: 12 }\n"
                      "  Text { id: plain; textFormat: Text.PlainText; font.pixelSize: 12 }\n}",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    auto* styled = root->property("styled").value<QQuickItem*>();
    auto* plain = root->property("plain").value<QQuickItem*>();
    styled->setProperty("text", labelRun(labels));
    plain->setProperty("text", shown);
    EXPECT_NEAR(styled->implicitWidth(), plain->implicitWidth(), 0.5);
    plain->setProperty("text", QStringLiteral("<b>x</b> & y second"));
    EXPECT_GT(styled->implicitWidth(), plain->implicitWidth()) << "the gap is wider than a space";
}

}  // namespace
}  // namespace qiro

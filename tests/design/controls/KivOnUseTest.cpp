// The kit's parts made from their file at first use (KivOnUse.js), called as
// the kit and the program call it: from a file of the caller's own, with the
// component asked for there. A good file gives the object with its
// properties (and bindings) set, made in the caller's context; a missing or
// broken one gives null and one warning naming the file and why, however
// often it is asked for.

#include "design/support/DesignTestSupport.h"

#include "support/LogCapture.h"

#include <QFile>
#include <QPointer>
#include <QQmlContext>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using ::testing::HasSubstr;

// A caller file in a folder of its own, beside the part files the test
// writes: names resolve against the caller's folder, as they do in the program.
class KivOnUse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        write("Good.qml", "import QtQml\nQtObject { property int size: 0; property string label;"
                          " readonly property int twice: size * 2 }\n");
        write("Broken.qml", "import QtQml\nQtObject { property int size: }\n");
        write("Caller.qml", R"(import QtQml
import "qrc:/qt/qml/QiroDesign/Controls/KivOnUse.js" as KivOnUse
QtObject {
    id: caller
    property int size: 3
    function make(name) {
        return KivOnUse.make(Qt.createComponent(name), caller, {size: Qt.binding(() => caller.size), label: "made"})
    }
    function shape(name) { return KivOnUse.ready(Qt.createComponent(name, Component.PreferSynchronous, caller)) }
})");
        installDesign(engine);
        QQmlComponent component(&engine, url("Caller.qml"));
        caller.reset(component.create());
        ASSERT_NE(caller, nullptr) << component.errorString().toStdString();
    }

    void write(const char* name, const QByteArray& text) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QUrl url(const char* name) const { return QUrl::fromLocalFile(folder.filePath(QString::fromLatin1(name))); }

    QObject* call(const char* function, const char* name) {
        QVariant result;
        QMetaObject::invokeMethod(caller.get(), function, Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, QString::fromLatin1(name)));
        return result.value<QObject*>();
    }

    // The warnings among `lines` that name `file`.
    static QStringList warningsAbout(const QList<testsupport::LogCapture::Line>& lines, const QUrl& file) {
        QStringList found;
        for (const auto& line : lines)
            if (line.type == QtWarningMsg && line.message.contains(file.toString()))
                found.append(line.message);
        return found;
    }

    QTemporaryDir folder;
    QQmlEngine engine;
    std::unique_ptr<QObject> caller;
};

TEST_F(KivOnUse, AGoodFileIsMadeInTheParentWithItsPropertiesAndBindings) {
    QObject* made = call("make", "Good.qml");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), caller.get());
    EXPECT_EQ(made->property("label").toString(), QStringLiteral("made"));
    EXPECT_EQ(made->property("size").toInt(), 3);
    EXPECT_EQ(made->property("twice").toInt(), 6) << "the part's own bindings run";
    // In the caller's context, the part's bindings stop with the caller's when
    // the caller is torn down (its children, the part among them, go after).
    ASSERT_NE(qmlContext(made), nullptr);
    EXPECT_EQ(qmlContext(made)->parentContext(), qmlContext(caller.get()));

    caller->setProperty("size", 5);
    EXPECT_EQ(made->property("size").toInt(), 5) << "a Qt.binding given stays a binding";
    EXPECT_EQ(made->property("twice").toInt(), 10);

    EXPECT_NE(call("make", "Good.qml"), made) << "each call makes a new part; keeping one is the caller's";
}

TEST_F(KivOnUse, AMissingOrBrokenFileGivesNullAndOneWarningNamingItAndWhy) {
    struct Case {
        const char* file;
        const char* why;  // a fragment of Qt's own reason
    };
    const Case cases[] = {
        {"Missing.qml", "No such file or directory"},
        {"Broken.qml", "Expected token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::LogCapture log;
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_EQ(call("make", c.file), nullptr);
            EXPECT_EQ(call("shape", c.file), nullptr);
        }
        const QStringList warnings = warningsAbout(log.lines(), url(c.file));
        ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
        EXPECT_THAT(warnings.first().toStdString(), HasSubstr(c.why));
        EXPECT_THAT(warnings.first().toStdString(), HasSubstr("did not load"));
    }
    // A failed file leaves no component behind in the owner it was asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(caller->findChildren<QQmlComponent*>().isEmpty());
}

// A ready component comes back as it was asked for: one with an owner (as a
// slot that makes the part later holds it) outlives the script's garbage
// collection.
TEST_F(KivOnUse, AReadyComponentIsHandedBackAndKeptByItsOwner) {
    QPointer<QObject> shape = call("shape", "Good.qml");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->parent(), caller.get());
    engine.collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(qobject_cast<QQmlComponent*>(shape.data())->status(), QQmlComponent::Ready);
}

}  // namespace
}  // namespace qiro

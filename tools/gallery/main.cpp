// qiro-gallery: shows the design kit. With --out DIR it renders every page
// to DIR/gallery-<page>-<theme>.png and quits (exit 1 when a page fails to
// load or a file cannot be written).

#include "QiroCore/Foundation/Text.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <memory>

void qml_register_types_QiroGallery();

namespace {

// Lets layout, pop-ups and image loading settle before a page is grabbed.
void settle(QQuickWindow& window) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 400) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The page that was replaced goes away (with its pop-ups) only here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.update();
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("qiro-gallery"));
    qiro::configureDesignStyle();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Qiro design kit"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("theme"), QStringLiteral("light or dark"), QStringLiteral("theme"),
                      QStringLiteral("light")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Write one PNG per page to DIR and quit."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("crop"), QStringLiteral("Keep only X,Y,W,H (logical pixels) of each page."),
                      QStringLiteral("X,Y,W,H")});
    parser.addOption({QStringLiteral("page"), QStringLiteral("Render only this page."), QStringLiteral("page")});
    parser.process(app);

    const QString theme = parser.value(QStringLiteral("theme"));
    if (theme != QLatin1String("light") && theme != QLatin1String("dark")) {
        std::fprintf(stderr, "qiro-gallery: --theme must be light or dark\n");
        return 2;
    }
    // Dates and words look the same on every machine.
    qiro::text::setCollationLocale(QStringLiteral("en_US"));

    volatile auto keep = &qml_register_types_QiroGallery;
    Q_UNUSED(keep);
    QQmlEngine engine;
    qiro::installDesign(engine);
    qiro::tokens(engine)->setDark(theme == QLatin1String("dark"));
    QObject::connect(&engine, &QQmlEngine::quit, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    QStringList glyphs = QDir(QStringLiteral(":/qt/qml/QiroDesign/Glyphs")).entryList({QStringLiteral("*.svg")});
    for (QString& name : glyphs)
        name.chop(4);
    engine.rootContext()->setContextProperty(QStringLiteral("galleryGlyphNames"), glyphs);

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/QiroGallery/Gallery.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        std::fprintf(stderr, "qiro-gallery: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    window->show();

    if (!parser.isSet(QStringLiteral("out")))
        return QGuiApplication::exec();

    // Pages open their pop-ups as they load: the window must be on screen first.
    QElapsedTimer exposing;
    exposing.start();
    while (!window->isExposed() && exposing.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    settle(*window);

    const QString out = parser.value(QStringLiteral("out"));
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "qiro-gallery: cannot make %s\n", qPrintable(out));
        return 1;
    }
    QStringList pages = root->property("pages").toStringList();
    if (parser.isSet(QStringLiteral("page")))
        pages = {parser.value(QStringLiteral("page"))};
    QRect crop;
    if (parser.isSet(QStringLiteral("crop"))) {
        const QStringList parts = parser.value(QStringLiteral("crop")).split(u',');
        if (parts.size() == 4)
            crop = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    }
    for (const QString& page : pages) {
        root->setProperty("page", page);
        settle(*window);
        const QString file = QDir(out).filePath(QStringLiteral("gallery-%1-%2.png").arg(page, theme));
        QImage image = window->grabWindow();
        if (!crop.isNull()) {
            const qreal ratio = image.devicePixelRatio();
            image = image.copy(QRect(crop.topLeft() * ratio, crop.size() * ratio));
        }
        if (!image.save(file)) {
            std::fprintf(stderr, "qiro-gallery: cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}

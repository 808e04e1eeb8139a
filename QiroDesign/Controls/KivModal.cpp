#include "QiroDesign/Controls/KivModal.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace qiro {

namespace {

Q_LOGGING_CATEGORY(lcModal, "com.fernwick.qiro.design")

const char* const kPanelUrl = "qrc:/qt/qml/QiroDesign/Controls/KivModalPanel.qml";
const char* const kProgressUrl = "qrc:/qt/qml/QiroDesign/Controls/KivProgressPanel.qml";

int clampAxis(int start, int length, int low, int span) {
    if (length >= span)
        return low;
    return std::clamp(start, low, low + span - length);
}

}  // namespace

QPoint KivModal::centredPosition(const QRect& over, const QSize& size, const QRect& screen) {
    const QRect anchor = over.isNull() ? screen : over;
    const QPoint centre = anchor.topLeft() + QPoint(anchor.width() / 2, anchor.height() / 2);
    const QPoint origin = centre - QPoint(size.width() / 2, size.height() / 2);
    if (screen.isNull())
        return origin;
    return {clampAxis(origin.x(), size.width(), screen.left(), screen.width()),
            clampAxis(origin.y(), size.height(), screen.top(), screen.height())};
}

KivModal* KivModal::signalSource(QQmlEngine& engine) {
    const int typeId = qmlTypeId("QiroDesign", 1, 0, "KivModal");
    return engine.singletonInstance<KivModal*>(typeId);
}

int KivModal::run(QQmlEngine& engine, QWindow* over, const QString& title, const QString& detail,
                  const QStringList& buttonTitles) {
    if (!over)
        over = QGuiApplication::focusWindow();
    QQmlComponent component(&engine, QUrl(QString::fromLatin1(kPanelUrl)), QQmlComponent::PreferSynchronous);
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("dialogTitle"), title},
         {QStringLiteral("detail"), detail},
         {QStringLiteral("buttonTitles"), buttonTitles}}));
    auto* panel = qobject_cast<QQuickWindow*>(root.get());
    if (!panel) {
        qCWarning(lcModal) << "Couldn't make the dialog window" << component.errors();
        return 0;
    }
    panel->setTransientParent(over);
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    panel->setPosition(centredPosition(over ? over->frameGeometry() : QRect(), panel->size(), available));

    QPointer<QQuickWindow> guard(panel);
    QEventLoop loop;
    // `finished` is declared in QML: connect by signature. Closing the window
    // answers 0 through the same signal.
    QObject::connect(panel, SIGNAL(finished(int)), &loop, SLOT(quit()));
    panel->show();
    panel->requestActivate();
    if (KivModal* source = signalSource(engine))
        Q_EMIT source->shown(panel);
    if (guard && !guard->property("answered").toBool())
        loop.exec(QEventLoop::DialogExec);
    if (!guard)
        return 0;
    const int answer = guard->property("answer").toInt();
    guard->hide();
    return answer;
}

bool KivModal::runProgress(QQmlEngine& engine, QWindow* over, const QString& title,
                           const std::function<Progress()>& poll, int quietMs) {
    QEventLoop loop;
    QTimer ticks;
    ticks.setInterval(15);
    QElapsedTimer since;
    since.start();
    Progress now = poll();
    if (now.done)
        return true;
    if (!over)
        over = QGuiApplication::focusWindow();
    std::unique_ptr<QObject> root;
    QPointer<QQuickWindow> panel;
    bool cancelled = false;
    const auto show = [&] {
        QQmlComponent component(&engine, QUrl(QString::fromLatin1(kProgressUrl)), QQmlComponent::PreferSynchronous);
        root.reset(component.createWithInitialProperties({{QStringLiteral("dialogTitle"), title},
                                                          {QStringLiteral("detail"), now.detail},
                                                          {QStringLiteral("fraction"), now.fraction},
                                                          {QStringLiteral("cancellable"), now.cancellable}}));
        panel = qobject_cast<QQuickWindow*>(root.get());
        if (!panel) {
            qCWarning(lcModal) << "Couldn't make the progress window" << component.errors();
            return;
        }
        panel->setTransientParent(over);
        QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        panel->setPosition(centredPosition(over ? over->frameGeometry() : QRect(), panel->size(), available));
        QObject::connect(panel, SIGNAL(cancelRequested()), &loop, SLOT(quit()));
        panel->show();
        panel->requestActivate();
        if (KivModal* source = signalSource(engine))
            Q_EMIT source->progressShown(panel);
    };
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        now = poll();
        if (now.done) {
            loop.quit();
            return;
        }
        if (!root && since.elapsed() >= quietMs)
            show();
        if (panel) {
            panel->setProperty("detail", now.detail);
            panel->setProperty("fraction", now.fraction);
            panel->setProperty("cancellable", now.cancellable);
        }
    });
    ticks.start();
    // One run of the loop: it ends when the work is done or cancelled, or at
    // once when the application is quitting (then as cancelled).
    loop.exec(QEventLoop::DialogExec);
    cancelled = !now.done || (panel && panel->property("cancelled").toBool());
    ticks.stop();
    if (panel)
        panel->hide();
    return now.done && !cancelled;
}

int KivModal::run(const QString& title, const QString& detail, const QStringList& buttonTitles) {
    QQmlEngine* engine = qmlEngine(this);
    return engine ? run(*engine, nullptr, title, detail, buttonTitles) : 0;
}

}  // namespace qiro

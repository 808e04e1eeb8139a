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

KivModal::~KivModal() {
    delete m_question.window.data();
    delete m_progress.window.data();
}

QQuickWindow* KivModal::takePanel(QQmlEngine& engine, Kind kind, const QVariantMap& properties,
                                  std::unique_ptr<QObject>& own) {
    KivModal* modal = signalSource(engine);
    KeptPanel* kept = modal ? (kind == Kind::question ? &modal->m_question : &modal->m_progress) : nullptr;
    if (kept && kept->window && !kept->inUse) {
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            kept->window->setProperty(it.key().toUtf8().constData(), it.value());
        kept->inUse = true;
        return kept->window;
    }
    QQmlComponent component(&engine, QUrl(QString::fromLatin1(kind == Kind::question ? kPanelUrl : kProgressUrl)),
                            QQmlComponent::PreferSynchronous);
    std::unique_ptr<QObject> root(component.createWithInitialProperties(properties));
    auto* panel = qobject_cast<QQuickWindow*>(root.get());
    if (!panel) {
        qCWarning(lcModal) << "Couldn't make the dialog window" << component.errors();
        return nullptr;
    }
    if (kept && !kept->window) {
        kept->window = panel;
        kept->inUse = true;
        root.release();
    } else {
        own = std::move(root);
    }
    return panel;
}

void KivModal::releaseKeptPanels(QQmlEngine& engine) {
    KivModal* modal = signalSource(engine);
    if (!modal)
        return;
    for (KeptPanel* kept : {&modal->m_question, &modal->m_progress}) {
        if (kept->window && !kept->inUse)
            delete kept->window.data();
    }
}

void KivModal::returnPanel(QQmlEngine& engine, Kind kind, QQuickWindow* panel) {
    if (!panel)
        return;
    panel->hide();
    if (KivModal* modal = signalSource(engine)) {
        KeptPanel& kept = kind == Kind::question ? modal->m_question : modal->m_progress;
        if (kept.window == panel)
            kept.inUse = false;
    }
}

int KivModal::run(QQmlEngine& engine, QWindow* over, const QString& title, const QString& detail,
                  const QStringList& buttonTitles) {
    if (!over)
        over = QGuiApplication::focusWindow();
    std::unique_ptr<QObject> own;
    QQuickWindow* const panel = takePanel(engine, Kind::question,
                                          {{QStringLiteral("dialogTitle"), title},
                                           {QStringLiteral("detail"), detail},
                                           {QStringLiteral("buttonTitles"), buttonTitles},
                                           {QStringLiteral("answer"), 0},
                                           {QStringLiteral("answered"), false}},
                                          own);
    if (!panel)
        return 0;
    panel->setTransientParent(over);
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    panel->setPosition(centredPosition(over ? over->frameGeometry() : QRect(), panel->size(), available));

    QPointer<QQuickWindow> guard(panel);
    QEventLoop loop;
    // `finished` is declared in QML: connect by signature. Closing the window
    // answers 0 through the same signal.
    const QMetaObject::Connection answered = QObject::connect(panel, SIGNAL(finished(int)), &loop, SLOT(quit()));
    panel->show();
    panel->requestActivate();
    // The keys go to button 0 again (a panel shown before kept its focus).
    QMetaObject::invokeMethod(panel, "focusFirst");
    if (KivModal* source = signalSource(engine))
        Q_EMIT source->shown(panel);
    if (guard && !guard->property("answered").toBool())
        loop.exec(QEventLoop::DialogExec);
    if (!guard)
        return 0;
    QObject::disconnect(answered);
    const int answer = guard->property("answer").toInt();
    returnPanel(engine, Kind::question, guard);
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
    std::unique_ptr<QObject> own;
    QPointer<QQuickWindow> panel;
    QMetaObject::Connection cancelling;
    bool cancelled = false;
    bool shown = false;
    const auto show = [&] {
        shown = true;
        panel = takePanel(engine, Kind::progress,
                          {{QStringLiteral("dialogTitle"), title},
                           {QStringLiteral("detail"), now.detail},
                           {QStringLiteral("fraction"), now.fraction},
                           {QStringLiteral("cancellable"), now.cancellable},
                           {QStringLiteral("cancelled"), false}},
                          own);
        if (!panel)
            return;
        panel->setTransientParent(over);
        QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        panel->setPosition(centredPosition(over ? over->frameGeometry() : QRect(), panel->size(), available));
        cancelling = QObject::connect(panel, SIGNAL(cancelRequested()), &loop, SLOT(quit()));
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
        if (!shown && since.elapsed() >= quietMs)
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
    QObject::disconnect(cancelling);
    returnPanel(engine, Kind::progress, panel);
    return now.done && !cancelled;
}

int KivModal::run(const QString& title, const QString& detail, const QStringList& buttonTitles) {
    QQmlEngine* engine = qmlEngine(this);
    return engine ? run(*engine, nullptr, title, detail, buttonTitles) : 0;
}

}  // namespace qiro

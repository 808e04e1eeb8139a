#pragma once
// The metrics of the task chat's pieces in the task detail (the sources of an
// answer), in points before the text scale. QML singleton `TaskChatStyle`;
// constants only.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class TaskChatStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(qreal sourcesTop MEMBER sourcesTop CONSTANT)            // space above the source block
    Q_PROPERTY(qreal sourceButtonSpacing MEMBER sourceButtonSpacing CONSTANT)
    Q_PROPERTY(qreal sourceRowSpacing MEMBER sourceRowSpacing CONSTANT)
    Q_PROPERTY(qreal sourceRowHeight MEMBER sourceRowHeight CONSTANT)  // at least
    Q_PROPERTY(qreal sourceNumberWidth MEMBER sourceNumberWidth CONSTANT)
    Q_PROPERTY(qreal sourceTitleFontSize MEMBER sourceTitleFontSize CONSTANT)
    Q_PROPERTY(qreal sourceSmallFontSize MEMBER sourceSmallFontSize CONSTANT)
    Q_PROPERTY(qreal receiptSpacing MEMBER receiptSpacing CONSTANT)  // between the sources and the used receipt
    Q_PROPERTY(qreal recordButtonFontSize MEMBER recordButtonFontSize CONSTANT)      // a plain record button
    Q_PROPERTY(qreal recordDisclosureFontSize MEMBER recordDisclosureFontSize CONSTANT)  // with its chevron
    Q_PROPERTY(qreal recordButtonMinHeight MEMBER recordButtonMinHeight CONSTANT)
    Q_PROPERTY(qreal recordButtonSpacing MEMBER recordButtonSpacing CONSTANT)

public:
    explicit TaskChatStyle(QObject* parent = nullptr) : QObject(parent) {}

    qreal sourcesTop = 4;
    qreal sourceButtonSpacing = 4;
    qreal sourceRowSpacing = 10;
    qreal sourceRowHeight = 32;
    qreal sourceNumberWidth = 14;
    qreal sourceTitleFontSize = 13;
    qreal sourceSmallFontSize = 12;
    qreal receiptSpacing = 2;
    qreal recordButtonFontSize = 14;
    qreal recordDisclosureFontSize = 12;
    qreal recordButtonMinHeight = 24;
    qreal recordButtonSpacing = 4;
};

}  // namespace qiro

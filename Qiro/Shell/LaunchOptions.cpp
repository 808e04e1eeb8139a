#include "Qiro/Shell/LaunchOptions.h"

#include "QiroCore/Foundation/Error.h"

#include <QCommandLineParser>

namespace qiro {

LaunchOptions LaunchOptions::parse(const QStringList& arguments) {
    const QCommandLineOption background(QStringLiteral("background"),
                                        QStringLiteral("Open the window without bringing it forward."));
    const QCommandLineOption measureLaunch(QStringLiteral("measure-launch"),
                                           QStringLiteral("Run a launch measurement."));

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(background);
    parser.addOption(measureLaunch);
    if (!parser.parse(arguments))
        throw Error(parser.errorText());

    LaunchOptions options;
    options.background = parser.isSet(background);
    options.measureLaunch = parser.isSet(measureLaunch);
    return options;
}

}  // namespace qiro

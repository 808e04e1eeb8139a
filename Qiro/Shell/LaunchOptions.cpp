#include "Qiro/Shell/LaunchOptions.h"

#include "QiroCore/Foundation/Error.h"

#include <QCommandLineParser>

namespace qiro {

LaunchOptions LaunchOptions::parse(const QStringList& arguments) {
    const QCommandLineOption background(QStringLiteral("background"),
                                        QStringLiteral("Open the window without bringing it forward."));
    const QCommandLineOption measureLaunch(QStringLiteral("measure-launch"),
                                           QStringLiteral("Run a launch measurement."));
    const QCommandLineOption togglePalette(QStringLiteral("toggle-palette"),
                                           QStringLiteral("Show or hide the capture palette."));

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(background);
    parser.addOption(measureLaunch);
    parser.addOption(togglePalette);
    parser.addPositionalArgument(QStringLiteral("link"), QStringLiteral("A task link (kiv://task/<id>) to open."));
    if (!parser.parse(arguments))
        throw Error(parser.errorText());

    LaunchOptions options;
    options.background = parser.isSet(background);
    options.measureLaunch = parser.isSet(measureLaunch);
    options.togglePalette = parser.isSet(togglePalette);
    options.links = parser.positionalArguments();
    return options;
}

}  // namespace qiro

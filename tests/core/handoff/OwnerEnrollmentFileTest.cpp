// The owner-enrolment ticket: what the code file must be, what the code and the
// address may hold, and consuming the code once it was used.

#include "HandoffTestSupport.h"

#include "QiroCore/Handoff/AgentEndpoint.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentOwnerEnrollmentFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace qiro {
namespace {

using test::ScratchFolder;
using test::writeFile;

const QString kCode = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789-_AB");  // 40 characters

QString address() { return "https://kiv" + agentDomainSuffix(); }

std::optional<AgentError::Code> failureOf(const AgentOwnerEnrollmentFile& file) {
    return test::failureCode([&] { file.readTicket(); });
}

TEST(OwnerEnrollmentFile, ReadsATicket) {
    ScratchFolder folder;
    AgentOwnerEnrollmentFile file(folder.path());
    EXPECT_FALSE(file.readTicket().has_value());  // no code file, no server.txt: no ticket, no error

    writeFile(folder.file("enrollment-code"), (" \n" + kCode + "\r\n").toUtf8());
    writeFile(folder.file("server.txt"), address().toUtf8(), 0644);
    const auto ticket = file.readTicket();
    ASSERT_TRUE(ticket.has_value());
    EXPECT_EQ(ticket->code, kCode);
    EXPECT_EQ(ticket->endpoint, address());
}

TEST(OwnerEnrollmentFile, TheCodeFileMustBePrivateAndSmall) {
    struct Case {
        const char* name;
        std::function<void(const QString& path, const QString& folder)> make;
    };
    const Case cases[] = {
        {"mode 0644", [](const QString& p, const QString&) { writeFile(p, kCode.toUtf8(), 0644); }},
        {"mode 0400", [](const QString& p, const QString&) { writeFile(p, kCode.toUtf8(), 0400); }},
        {"mode 0700", [](const QString& p, const QString&) { writeFile(p, kCode.toUtf8(), 0700); }},
        {"4,097 bytes", [](const QString& p, const QString&) { writeFile(p, kCode.toUtf8() + QByteArray(4097 - kCode.size(), ' ')); }},
        {"symbolic link to a good file",
         [](const QString& p, const QString& folder) {
             writeFile(folder + "/real-code", kCode.toUtf8());
             ASSERT_EQ(::symlink(QFile::encodeName(folder + "/real-code").constData(), QFile::encodeName(p).constData()), 0);
         }},
        {"FIFO", [](const QString& p, const QString&) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
        {"folder",
         [](const QString& p, const QString&) {
             ASSERT_TRUE(QDir().mkpath(p));
             ::chmod(QFile::encodeName(p).constData(), 0600);
         }},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        writeFile(folder.file("server.txt"), address().toUtf8());
        c.make(folder.file("enrollment-code"), folder.path());
        EXPECT_EQ(failureOf(AgentOwnerEnrollmentFile(folder.path())), AgentError::Code::noPermissionsToReadFile) << c.name;
    }
    // Exactly 4,096 bytes is still read.
    ScratchFolder folder;
    writeFile(folder.file("server.txt"), address().toUtf8());
    writeFile(folder.file("enrollment-code"), kCode.toUtf8() + QByteArray(4096 - kCode.size(), '\n'));
    EXPECT_EQ(AgentOwnerEnrollmentFile(folder.path()).readTicket()->code, kCode);
}

TEST(OwnerEnrollmentFile, CodeAndAddressRules) {
    struct Case {
        QByteArray code;
        QString endpoint;
        bool accepted;
    };
    const QString good = address();
    const Case cases[] = {
        {QByteArray(31, 'a'), good, false},
        {QByteArray(32, 'a'), good, true},
        {QByteArray(128, 'a'), good, true},
        {QByteArray(129, 'a'), good, false},
        {QByteArray(20, 'a') + " " + QByteArray(20, 'b'), good, false},
        {QByteArray(40, 'a') + ".", good, false},
        {QByteArray(31, 'a') + "\xc3\xa9", good, false},  // 33 bytes, but "é" is not allowed
        {kCode.toUtf8(), good + "\n", false},              // the address is not trimmed
        {kCode.toUtf8(), good + "/", true},
        {kCode.toUtf8(), good + ":8443", false},
        {kCode.toUtf8(), good + "/?x=1", false},
        {kCode.toUtf8(), good + "/v1", false},
        {kCode.toUtf8(), good + "#f", false},
        {kCode.toUtf8(), "http://kiv" + agentDomainSuffix(), false},
        {kCode.toUtf8(), "https://ada@kiv" + agentDomainSuffix(), false},
        {kCode.toUtf8(), "https://example.com", false},
        {kCode.toUtf8(), "", false},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        writeFile(folder.file("enrollment-code"), c.code);
        writeFile(folder.file("server.txt"), c.endpoint.toUtf8());
        const auto failure = failureOf(AgentOwnerEnrollmentFile(folder.path()));
        if (c.accepted) {
            EXPECT_FALSE(failure.has_value()) << c.code.toStdString() << " " << c.endpoint.toStdString();
        } else {
            EXPECT_EQ(failure, AgentError::Code::cannotParseResponse) << c.code.toStdString() << " " << c.endpoint.toStdString();
        }
    }
}

TEST(OwnerEnrollmentFile, UnreadableFilesAreFileErrors) {
    ScratchFolder missingServer;
    writeFile(missingServer.file("enrollment-code"), kCode.toUtf8());
    EXPECT_EQ(failureOf(AgentOwnerEnrollmentFile(missingServer.path())), AgentError::Code::fileReadNoSuchFile);

    ScratchFolder notText;
    writeFile(notText.file("enrollment-code"), "\xff\xfe" + kCode.toUtf8());
    writeFile(notText.file("server.txt"), address().toUtf8());
    EXPECT_EQ(failureOf(AgentOwnerEnrollmentFile(notText.path())), AgentError::Code::fileReadUnknown);

    ScratchFolder fifoServer;
    writeFile(fifoServer.file("enrollment-code"), kCode.toUtf8());
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoServer.file("server.txt")).constData(), 0600), 0);
    EXPECT_EQ(failureOf(AgentOwnerEnrollmentFile(fifoServer.path())), AgentError::Code::fileReadUnknown);
}

TEST(OwnerEnrollmentFile, ConsumeRemovesOnlyTheUsedCode) {
    ScratchFolder folder;
    AgentOwnerEnrollmentFile file(folder.path());
    writeFile(folder.file("enrollment-code"), kCode.toUtf8());
    writeFile(folder.file("server.txt"), address().toUtf8());

    // The setup left a new code meanwhile: it stays.
    const QString newer = QString(kCode).replace('a', 'z');
    writeFile(folder.file("enrollment-code"), newer.toUtf8());
    file.consume(address(), kCode);
    EXPECT_TRUE(test::exists(folder.file("enrollment-code")));

    // Another address: stays too.
    file.consume(address() + "/", newer);
    EXPECT_TRUE(test::exists(folder.file("enrollment-code")));

    file.consume(address(), newer);
    EXPECT_FALSE(test::exists(folder.file("enrollment-code")));
    EXPECT_TRUE(test::exists(folder.file("server.txt")));
    file.consume(address(), newer);  // nothing left: nothing happens
}

}  // namespace
}  // namespace qiro

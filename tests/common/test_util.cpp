/*
 * Tests the shared helpers of the program: failure reports and their log, rounding and number
 * texts, amounts in words, dates, folders, pictures and the company header. The reporter tests
 * record the message boxes instead of showing them and compare each box with what output.log
 * holds. A failure already told is muted until the event loop runs, so processEvents stands in
 * these tests for the start of the next user action. Number formats are process-wide, which is why
 * the tests that depend on them call resetFormats first. Most helpers are checked with tables of
 * input and expected result, where a new case is one more row.
 */
#include "common/Util.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedMessages.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

using namespace k7;

namespace {

// ---------------------------------------------------------------- error log and reporter

class Reporter : public k7test::ProgramFolderTest
{
protected:
    // Raw bytes, because the tests check the line ends and the Windows-1250 encoding as well as
    // the words.
    QByteArray log() const { return folder.readFile(QStringLiteral("output.log")); }

    // The record with its time stamp checked and replaced by "<T>".
    QByteArray logWithoutStamp() const
    {
        QByteArray bytes = log();
        // The label is 11 characters long and the stamp after it 24, as in "Wed Mar 05 09:05:03
        // 2014"; a change to either in the record must be followed here.
        const int at = int(bytes.indexOf("DATE/TIME: "));
        EXPECT_GE(at, 0);
        // EXPECT_GE only notes the failure and goes on, so a record without a stamp has to leave
        // here before the offsets are used.
        if (at < 0)
            return bytes;
        const QString stamp = QString::fromLatin1(bytes.mid(at + 11, 24));
        // The C locale reads the English day and month names whatever language the machine is set
        // to.
        const QDateTime t = QLocale::c().toDateTime(stamp, QStringLiteral("ddd MMM dd HH:mm:ss yyyy"));
        EXPECT_TRUE(t.isValid()) << stamp.toStdString();
        // Five seconds leave room for a slow run while still proving that the stamp is the current
        // time.
        EXPECT_LE(std::abs(t.secsTo(QDateTime::currentDateTime())), 5);
        return bytes.replace(at + 11, 24, "<T>");
    }

    // Records the boxes that the reports show, so the tests run without anyone to close them.
    k7test::ScriptedMessages boxes;
};

// The line of 44 dashes that opens and closes a record.
const QByteArray kDashes(44, '-');

// Failure classes declared once, as a new one would be, and given no text anywhere.
using k7::db::ERowConflict;
// The first descends from an engine failure and the second from the general base. The table of
// cases further down expects the lock conflict text for the first and the exception's own message
// for the second.
K7_DECLARE_EXCEPTION(ENowaBlokada, ERowConflict)
K7_DECLARE_EXCEPTION(ENowyWlasny, Exception)

TEST_F(Reporter, ReportOnBehalfOfAFormGivesTheBoxAndOneRecord)
{
    // The last argument asks for a box. The table name in the message has to reach the log but not
    // the box.
    ObslugaWyjatku(QStringLiteral("TForm_MainFaktury"), QStringLiteral("btnZapiszClick()"),
                   EDatabaseError(QStringLiteral("brak tabeli FAKTURY")), true);

    const auto shown = boxes->messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Obsługa wyjątków programu"));
    EXPECT_EQ(shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(shown[0].buttons, MessageButtons(MessageButton::Ok));
    // The expected text is built from another EDatabaseError that does not name the table, which
    // shows that the box does not quote the message.
    EXPECT_EQ(shown[0].text, failureText(EDatabaseError(QString())));

    // The whole file is compared, so the line ends, the order of the lines and the blank line
    // after the closing dashes are all part of the expected format.
    EXPECT_EQ(logWithoutStamp(), kDashes +
                                     "\r\nDATE/TIME: <T>\r\n From: TForm_MainFaktury::btnZapiszClick()\r\n"
                                     "MESSAGE: EDatabaseError:brak tabeli FAKTURY\r\nVersionStamp: 7.40\r\n" +
                                     kDashes + "\r\n\r\n");
}

// An engine failure the user can meet shows one box in Polish, once while one event is handled (a save
// whose later steps meet the same failure); the engine's own text is in the log only.
TEST_F(Reporter, EngineFailuresShowOnePolishBoxAndLogTheEngineText)
{
    // A conflict over a row comes as the class the engine's codes gave it, the rest by the engine's text.
    const std::pair<const char*, const char*> teksty[] = {
        {"EDatabaseError", "arithmetic exception, numeric overflow, or string truncation - string right "
                           "truncation - expected length 50, actual 100"},
        {"EDatabaseError", "I/O error during \"write\" operation for file \"k.fdb\" - No space left on device"},
        {"EDatabaseError", "Error reading data from the connection."},
        {"ERowConflict", "lock conflict on no wait transaction - deadlock"},
        {"EDatabaseError", "arithmetic exception, numeric overflow, or string truncation - Cannot "
                           "transliterate character between character sets"},
    };
    // Gathers the text of each box, so that the end of the test can tell whether two failures
    // share one wording.
    QStringList polskie;
    for (const auto& [klasa, t] : teksty) {
        const QString tekst = QString::fromUtf8(t);
        // The "class:text" form in which the log names a failure; both reports below start from
        // the same string.
        const QString zapis = QLatin1String(klasa) + QLatin1Char(':') + tekst;
        boxes->clear();
        try {
            // Rebuilds an exception from its logged form and throws it, so that ObslugaWyjatku
            // gets it through a catch as it would in a handler.
            std::rethrow_exception(k7::exceptionFromLog(zapis));
        } catch (const std::exception& e) {
            ObslugaWyjatku(QStringLiteral("TForm_MainFaktury"), QStringLiteral("btnZapiszClick()"), e, true);
        }
        // The same failure reported again, by the other function and before the event loop has
        // run: the record is written, but no second box may appear.
        ZapiszLog(QStringLiteral("btnZapiszClick() Zapis pozycji faktury"), zapis, true);
        ASSERT_EQ(boxes->texts().size(), 1) << t;
        const QString box = boxes->texts()[0];
        // Neither the engine's wording nor the name of the form may show.
        EXPECT_FALSE(box.contains(tekst) || box.contains("TForm_MainFaktury")) << t;
        polskie << box;
        EXPECT_TRUE(QString::fromLocal8Bit(log()).contains(QStringLiteral("MESSAGE: ") + zapis)) << t;
        // The next action may meet it again and is told again, by whichever way it reports.
        QCoreApplication::processEvents();
        // The event loop has run since the first box, so this counts as a new action and the box
        // appears again with the same text.
        ZapiszLog(QStringLiteral("connected"), zapis, true);
        ASSERT_EQ(boxes->texts().size(), 2) << t;
        EXPECT_EQ(boxes->texts()[1], polskie.last()) << t;
        // Ends the muting before the next row; a mark left over from this one would blur what the
        // next row proves.
        QCoreApplication::processEvents();
    }
    // Five classes, five texts.
    polskie.removeDuplicates();
    // removeDuplicates would shorten the list if two failures shared a sentence.
    EXPECT_EQ(polskie.size(), 5);
    // Any other failure of the engine is told in general words, each time.
    boxes->clear();
    // No processEvents stands between these two calls and still two boxes are expected: the muting
    // covers the recognised failures, not the general one.
    ZapiszLog(QStringLiteral("connected"), QStringLiteral("EDatabaseError:Table unknown"), true);
    ZapiszLog(QStringLiteral("connected"), QStringLiteral("EDatabaseError:Table unknown"), true);
    EXPECT_EQ(boxes->texts(), QStringList(2, failureText(EDatabaseError(QString()))));
}

// A lost link reaches the user in Polish whichever way it is reported: the exception itself, its logged
// text, or that text after lines of context; the engine's text and the class name go to the log only.
// After a stored document (a follow-up) the same failure says what was done and what could not be.
TEST_F(Reporter, ALostLinkIsToldInPolishByEveryReportAndAsAFollowUpAfterASave)
{
    // The message carries a host and English words, which the checks below look for in the box and
    // in the log.
    const EConnectionLost utracone(QStringLiteral(
        "Unable to complete network request to host \"127.0.0.1\". - Failed to establish a connection."));
    const QString polski = k7::db::engineFailureMessage(k7::db::EngineFailure::ConnectionLost);
    // Four ways to report the same exception. Each is a callable, so that the loop can run it both
    // inside and outside a follow-up.
    const std::pair<const char*, std::function<void()>> raporty[] = {
        {"exception", [&] { ZapiszLog(QStringLiteral("TForm_Faktury::FiltrujPozycje"), utracone, true); }},
        {"logged text", [&] { ZapiszLog(QStringLiteral("x"), TekstWyjatku(utracone), true); }},
        {"after context lines",
         [&] {
             ZapiszLog(QStringLiteral("x"),
                       QStringLiteral("TQR_Zestawienie::Wczytaj()\nSELECT 1\n") + TekstWyjatku(utracone),
                       true);
         }},
        {"reporter", [&] { ObslugaWyjatku(QString(), QStringLiteral("x()"), utracone, true); }},
    };
    // Two contexts times four reports give eight runs; the trace names the one that failed.
    for (const bool poZapisie : {false, true})
        for (const auto& [nazwa, raport] : raporty) {
            SCOPED_TRACE(std::string(nazwa) + (poZapisie ? ", after a save" : ""));
            boxes->clear();
            {
                // The follow-up acts for as long as its object lives. The optional creates it only
                // for the runs after a save, and the closing brace ends it before the next run.
                std::optional<k7::db::FollowUp> kontekst;
                if (poZapisie)
                    kontekst.emplace(
                        QStringLiteral("Dokument został zapisany, ale nie udało się odświeżyć."));
                raport();
            }
            // Without this the next run would meet the same failure still marked as told, and its
            // box would be missing.
            QCoreApplication::processEvents();
            ASSERT_EQ(boxes->texts().size(), 1);
            const QString box = boxes->texts()[0];
            EXPECT_FALSE(box.contains("EConnectionLost") || box.contains("network request"))
                << box.toStdString();
            if (poZapisie) {
                EXPECT_TRUE(box.contains("Dokument został zapisany, ale nie udało się odświeżyć.\nUtracono "
                                         "połączenie z serwerem bazy danych."))
                    << box.toStdString();
                // The usual sentence says that the operation was not carried out, which would be
                // false once the document has been stored.
                EXPECT_FALSE(box.contains("nie została wykonana")) << box.toStdString();
            } else {
                // Only the end is compared, which leaves room for words ahead of the sentence.
                EXPECT_TRUE(box.endsWith(polski)) << box.toStdString();
            }
            // The log keeps the class and the engine's text in both contexts.
            EXPECT_TRUE(log().contains("EConnectionLost:Unable to complete network request")) << log().data();
        }
    // Outside a follow-up again, the ordinary text.
    boxes->clear();
    // The last run above had a follow-up, so this proves that nothing of it outlives the object.
    ZapiszLog(QStringLiteral("x"), utracone, true);
    EXPECT_EQ(boxes->texts(), QStringList{polski});
}

// A box runs an event loop of its own while it is open; a report of the same failure that the loop runs
// meanwhile (a deferred step of the failed action) shows no second box, by either reporter. A clear left
// from an earlier box does not cut the mark of the open one short.
TEST(ReporterModal, TheSameFailureMetWhileItsBoxIsOpenShowsNoSecondBox)
{
    // The fixture's boxes are not modal, so this test sets up its own folder and a service whose
    // boxes run an event loop while open.
    k7test::ProgramFolder folder;
    k7test::ScriptedMessages boxes(k7test::ScriptedMessages::Boxes::Modal);
    const EDatabaseError dysk(
        QStringLiteral("I/O error during \"write\" operation for file \"k.fdb\" - No space left on device"));
    // Queues two further reports of the full disk, one through each reporter. A zero timer fires
    // only when an event loop runs, here the loop of the box that is opened next.
    const auto pozniej = [&] {
        QTimer::singleShot(0, [&] {
            ObslugaWyjatku(QStringLiteral("TForm_MainFaktury"), QStringLiteral("btnZapiszClick()"), dysk,
                           true);
            ZapiszLog(QStringLiteral("Zapisz()"), TekstWyjatku(dysk), true);
        });
    };
    // Has to come before the report: the timer must already be waiting when the box starts its
    // loop.
    pozniej();
    ObslugaWyjatku(QStringLiteral("TForm_MainFaktury"), QStringLiteral("Zapisz()"), dysk, true);
    // Three reports were made, one directly and two from inside the box, and only the first may
    // show.
    ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join("\n---\n").toStdString();
    const QString pelnyDysk = k7::db::engineFailureMessage(k7::db::EngineFailure::DiskFull);
    EXPECT_EQ(boxes->texts()[0], pelnyDysk);

    // Back in the event loop: the next action is told again. There a lock conflict comes first; its
    // clear, still pending when the full disk's box opens, does not clear the full disk's mark.
    QCoreApplication::processEvents();
    boxes->clear();
    // Another failure, so it gets a box and a mark of its own. The event loop is not run before
    // the next report, which keeps its clear pending.
    ZapiszLog(QStringLiteral("Zapisz()"),
              QStringLiteral("ERowConflict:lock conflict on no wait transaction"), true);
    pozniej();
    ObslugaWyjatku(QStringLiteral("TForm_MainFaktury"), QStringLiteral("Zapisz()"), dysk, true);
    // One box for the lock conflict and one for the full disk. A third would mean that the older
    // clear had removed the mark while the second box was open.
    ASSERT_EQ(boxes->texts().size(), 2) << boxes->texts().join("\n---\n").toStdString();
    EXPECT_EQ(boxes->texts()[1], pelnyDysk);
    // Runs what is still queued while the objects that the timers refer to exist.
    QCoreApplication::processEvents();
}

TEST_F(Reporter, SenderClassComesFromTheObject)
{
    QTimer sender;
    // The origin in the log starts with the class name of the sender. A standard exception is
    // logged under the program's own name for its kind, here ERangeError, and false keeps the box
    // away.
    ObslugaWyjatku(&sender, QStringLiteral("FormClose()"), std::out_of_range("index"), false);
    EXPECT_TRUE(boxes->records().isEmpty());
    EXPECT_TRUE(log().contains(" From: QTimer::FormClose()\r\nMESSAGE: ERangeError:index\r\n"));
}

TEST_F(Reporter, NullSenderDropsTheOrigin)
{
    // The cast selects the overload that takes an object. Without a sender the handler's name is
    // dropped too, leaving the From line blank after its label.
    ObslugaWyjatku(static_cast<QObject*>(nullptr), QStringLiteral("btnZapiszClick()"),
                   EConvertError(QStringLiteral("'x' is not a valid integer value")), true);
    EXPECT_TRUE(log().contains("\r\n From: \r\nMESSAGE: EConvertError:'x' is not a valid integer value\r\n"));
    EXPECT_FALSE(log().contains("btnZapiszClick"));
}

// Whichever way a failure is reported, its box speaks Polish: any engine text of no class the user can meet
// and a fault of the program in general words, the program's own message as it stands, an abort not at all.
// No box names a class or a handler, or shows the engine's or a library's English: that is in the log.
TEST_F(Reporter, NoBoxShowsAClassNameOrEnglishTextOnlyTheLogDoes)
{
    // The two general texts that the table below expects, one for engine failures and one for
    // faults of the program.
    const QString bladBazy = failureText(EDatabaseError(QString()));
    const QString bladProgramu = failureText(std::runtime_error("x"));
    // Their openings are checked literally, because the table compares failureText with the boxes
    // and would not notice a wrong wording shared by both.
    EXPECT_TRUE(bladBazy.startsWith(QStringLiteral("Baza danych zgłosiła błąd"))) << bladBazy.toStdString();
    EXPECT_TRUE(bladProgramu.startsWith(QStringLiteral("Wystąpił nieoczekiwany błąd programu.")))
        << bladProgramu.toStdString();
    QString liczba;
    try {
        // Takes a real message of the program from its source. If nothing were thrown, liczba
        // would stay empty and the check below would fail.
        strToFloat(QStringLiteral("12,3x"));
    } catch (const EConvertError& e) {
        liczba = e.message();
    }
    EXPECT_EQ(liczba, QStringLiteral("„12,3x” nie jest poprawną liczbą."));
    struct Przypadek
    {
        const char* nazwa;
        // Held as exception_ptr, so that rethrowing gives back the concrete class; a
        // std::exception copy would lose it and with it the choice of text.
        std::exception_ptr blad;
        QString box;     // empty: no box
        const char* log; // what the record holds
    };
    // The rows differ in who wrote the text: the engine, the standard library or the program. Only
    // the program's own messages are expected in the box unchanged. For std::bad_alloc the log is
    // matched up to the class name, since the words after it come from the library.
    const Przypadek przypadki[] = {
        {"engine text of no class",
         std::make_exception_ptr(EDatabaseError(QStringLiteral("Table unknown\n-FAKTURY"))), bladBazy,
         "EDatabaseError:Table unknown"},
        {"standard exception", std::make_exception_ptr(std::out_of_range("vector::_M_range_check")),
         bladProgramu, "ERangeError:vector::_M_range_check"},
        {"no memory", std::make_exception_ptr(std::bad_alloc()), failureText(std::bad_alloc()),
         "EOutOfMemory:"},
        {"program message", std::make_exception_ptr(EConvertError(liczba)), liczba, "EConvertError:„12,3x”"},
        {"abort", std::make_exception_ptr(EAbort(QStringLiteral("Przerwano."))), QString(),
         "EAbort:Przerwano."},
        // A class declared once reaches every path with the text of its kind.
        {"new engine class",
         std::make_exception_ptr(ENowaBlokada(QStringLiteral("lock time-out on wait transaction"))),
         k7::db::engineFailureMessage(k7::db::EngineFailure::LockConflict),
         "ENowaBlokada:lock time-out on wait transaction"},
        {"new engine class, any text: the class decides",
         std::make_exception_ptr(ENowaBlokada(QStringLiteral("Table unknown\n-FAKTURY"))),
         k7::db::engineFailureMessage(k7::db::EngineFailure::LockConflict), "ENowaBlokada:Table unknown"},
        {"new program class", std::make_exception_ptr(ENowyWlasny(QStringLiteral("Brak pliku „x”."))),
         QStringLiteral("Brak pliku „x”."), "ENowyWlasny:Brak pliku „x”."},
    };
    for (const Przypadek& p : przypadki) {
        try {
            std::rethrow_exception(p.blad);
        } catch (const std::exception& e) {
            // Five ways by which a failure can reach the user; all of them have to agree on the
            // text.
            const std::pair<const char*, std::function<void()>> raporty[] = {
                {"reporter",
                 [&] {
                     ObslugaWyjatku(QStringLiteral("TForm_MainFaktury"), QStringLiteral("x()"), e, true);
                 }},
                {"log of the exception", [&] { ZapiszLog(QStringLiteral("x"), e, true); }},
                {"logged text", [&] { ZapiszLog(QStringLiteral("x"), TekstWyjatku(e), true); }},
                {"with a heading",
                 [&] {
                     ObslugaWyjatkuZNaglowkiem(nullptr, QStringLiteral("x()"), e,
                                               QStringLiteral("Błąd zapisu"));
                 }},
                {"standard box", [&] { showException(e); }},
            };
            for (const auto& [nazwa, raport] : raporty) {
                SCOPED_TRACE(std::string(p.nazwa) + ", " + nazwa);
                // Removes the box of the previous way, so that the comparison below sees one
                // report only.
                boxes->clear();
                raport();
                QCoreApplication::processEvents();
                // The heading adds its own line before the text. An abort has no box at all, so
                // the heading alone must not produce one.
                const QString box = p.box.isEmpty() || QByteArray(nazwa) != "with a heading"
                                        ? p.box
                                        : QStringLiteral("Błąd zapisu\n") + p.box;
                EXPECT_EQ(boxes->texts(), box.isEmpty() ? QStringList() : QStringList{box});
                // The standard box is left out of the log check, because only the other four ways
                // are expected to write a record.
                if (QByteArray(nazwa) != "standard box")
                    EXPECT_TRUE(QStringDecoder("windows-1250")
                                    .decode(log())
                                    .
                                    operator QString()
                                    .contains(QString::fromUtf8(p.log)))
                        << log().toStdString();
            }
            // A failure's text logged after lines of context reads the same in its box.
            if (p.box.isEmpty())
                continue;
            boxes->clear();
            // The two lines of context, a function name and a query, may not show up in the box.
            // Aborts were skipped above because they have no box to compare.
            ZapiszLog(QStringLiteral("x"), QStringLiteral("Wczytaj()\nSELECT 1\n") + TekstWyjatku(e), true);
            QCoreApplication::processEvents();
            EXPECT_EQ(boxes->texts(), QStringList{p.box}) << p.nazwa;
        }
    }
}

TEST_F(Reporter, LogHoldsOnlyTheLatestRecordInWindows1250)
{
    ZapiszLog(QStringLiteral("WINMAIN function"), QStringLiteral("pierwszy"), false);
    // The second record replaces the first, which the comparison of the whole file below confirms.
    ZapiszLog(QStringLiteral("Script_Ksiega()"), QStringLiteral("Błąd: zażółć\nlinia 2"), false);
    EXPECT_TRUE(boxes->records().isEmpty());
    // The Polish letters are given as Windows-1250 bytes: B3 and B9 are the second and third
    // letters of the first word. The d after them is written as \x64 because a plain d would be
    // read as part of the hex escape. The line break inside the message stays a single \n, while
    // the record's own lines end in \r\n.
    EXPECT_EQ(logWithoutStamp(),
              kDashes +
                  "\r\nDATE/TIME: <T>\r\n From: Script_Ksiega()\r\n"
                  "MESSAGE: B\xB3\xB9\x64: za\xBF\xF3\xB3\xE6\nlinia 2\r\nVersionStamp: 7.40\r\n" +
                  kDashes + "\r\n\r\n");
}

TEST_F(Reporter, ZapiszLogShowsTheMessageAloneBeforeWriting)
{
    // The record is written only after the box has been closed.
    struct Watcher : ScriptedMessageService
    {
        // What the log held at the moment the box was shown, or "none" when it could not be
        // opened.
        QByteArray logWhileShown;
        QString path;
        MessageButton message(const QString& c, const QString& t, MessageIcon i, MessageButtons b,
                              MessageButton d) override
        {
            QFile f(path);
            logWhileShown = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("none");
            // The base class records the box and supplies the answer, so texts() works here as in
            // the other tests.
            return ScriptedMessageService::message(c, t, i, b, d);
        }
    } watcher;
    watcher.path = folder.filePath(QStringLiteral("output.log"));
    // The watcher takes the place of the fixture's service. It is a local object, so the previous
    // service has to be put back before this test ends.
    MessageService* previous = MessageService::install(&watcher);
    ZapiszLog(QStringLiteral("connected"), QStringLiteral("EDatabaseError:x"), true);
    MessageService::install(previous);

    // The file did not exist while the box was up, although the record is there afterwards.
    EXPECT_EQ(watcher.logWhileShown, QByteArray("none"));
    EXPECT_EQ(watcher.texts(), QStringList{failureText(EDatabaseError(QString()))});
    EXPECT_TRUE(log().contains(" From: connected\r\nMESSAGE: EDatabaseError:x\r\n"));
}

TEST_F(Reporter, ReadOnlyLogKeepsItsContentAndNothingEscapes)
{
    folder.writeFile(QStringLiteral("output.log"), "old");
    // Only reading is allowed now, so the write of the record is refused.
    QFile::setPermissions(folder.filePath(QStringLiteral("output.log")), QFileDevice::ReadOwner);
    EXPECT_NO_THROW(ZapiszLog(QStringLiteral("x"), QStringLiteral("y"), true));
    // The box is still shown although the record cannot be written. The text has no class name in
    // front and appears as it stands.
    EXPECT_EQ(boxes->texts(), QStringList{"y"});
    EXPECT_EQ(log(), QByteArray("old"));

    // A program folder that does not exist: still no failure.
    UstawKatalogProgramu(folder.filePath(QStringLiteral("missing/deeper")));
    // Reports are made while another failure is being handled, and an exception from here would
    // take its place.
    EXPECT_NO_THROW(ObslugaWyjatku(QStringLiteral("T"), QStringLiteral("o()"), EAbort(QString()), false));
}

TEST(ZnacznikCzasu, EnglishNamesAndLeadingZeros)
{
    // A one-digit day, hour, minute and second each keep a leading zero, which holds the stamp at
    // 24 characters.
    EXPECT_EQ(ZnacznikCzasu(QDateTime(QDate(2014, 3, 5), QTime(9, 5, 3))),
              QStringLiteral("Wed Mar 05 09:05:03 2014"));
    EXPECT_EQ(ZnacznikCzasu(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))),
              QStringLiteral("Sun Dec 31 23:59:59 2023"));
}

// ---------------------------------------------------------------- numbers and texts

TEST(Zaokraglij, HalfAwayFromZeroOnTheVisibleDecimal)
{
    // 1.005 is stored slightly below its written value, yet the written digits decide and it
    // becomes 1.01. 123.4549 gives 123.45, because only the third decimal counts and the 49 is not
    // first rounded up to 5. Nine decimals are honoured, while a request for 12 falls back to two,
    // so 1.23456 gives 1.23.
    const std::tuple<double, unsigned, double> cases[] = {
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {0.125, 2, 0.13},
        {1.45, 1, 1.5},
        {123.4549, 2, 123.45},
        {-0.005, 2, -0.01},
        {0.049999, 1, 0},
        {0.285, 2, 0.29},
        {1.255, 2, 1.26},
        {2.675, 2, 2.68},
        {1.005, 2, 1.01},
        {1.015, 2, 1.02},
        {-1.005, 2, -1.01},
        {1.23456, 12, 1.23},
        {7.123456789, 9, 7.123456789},
        {0.1 + 0.2, 2, 0.3},
        {1e-12, 2, 0},
        {19.999, 4, 19.999},
        {123456.785, 2, 123456.79},
    };
    // Compared exactly and not within a tolerance: the result has to be the same double as the
    // literal in the table.
    for (const auto& [v, n, r] : cases)
        EXPECT_EQ(Zaokraglij(v, n), r) << v << " to " << n;
    // A negative count passed as unsigned rounds to 2 decimals.
    EXPECT_EQ(Zaokraglij(3.14159, static_cast<unsigned>(-1)), 3.14);
}

TEST(LiczbaNaTekst, ThousandSeparatorsAndTheNextDigitDecides)
{
    // An earlier test may have changed the process-wide separators on which these texts depend.
    resetFormats();
    // Rounding may carry into the whole part, as 9.995 to 10,00. A negative amount that rounds to
    // zero loses its minus, as -0.001 does.
    const std::pair<double, const char*> cases[] = {
        {1234.5678, "1 234,57"},     {9.995, "10,00"}, {999.994, "999,99"}, {-1.235, "-1,24"}, {0, "0,00"},
        {1234567.1, "1 234 567,10"}, {-0.001, "0,00"}, {0.005, "0,01"},
    };
    for (const auto& [v, s] : cases)
        EXPECT_EQ(LiczbaNaTekst(v, 2), QString::fromUtf8(s)) << v;
}

TEST(FormatKwoty, EveryPrecisionPrintsTheAmountAloneWithItsDecimals)
{
    resetFormats();
    // The amount columns are right-aligned: a blank after the digits would move them off the column's edge.
    const std::pair<int, const char*> cases[] = {{0, "1235"},     {1, "1234,6"},    {2, "1234,57"},
                                                 {3, "1234,568"}, {4, "1234,5679"}, {-1, "1234,5679"},
                                                 {7, "1234,5679"}};
    for (const auto& [n, s] : cases)
        EXPECT_EQ(k7::formatFloat(FormatKwoty(n), 1234.56789), QString::fromLatin1(s)) << n;
}

TEST(CzyLiczbaCzyPusty, Texts)
{
    resetFormats();
    // The check looks at characters, digits and commas, and not at whether the text converts: a
    // lone comma and "1,2,3" pass. A minus, a blank or a point fails, and so does a single "0",
    // although "00" passes.
    for (const char* yes : {"00", "15", "1,5", ",", "1,2,3"})
        EXPECT_TRUE(CzyLiczba(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"", "0", "-5", "1 000", "1a", "1.5"})
        EXPECT_FALSE(CzyLiczba(QString::fromLatin1(no))) << no;
    EXPECT_TRUE(CzyPusty(QString()));
    EXPECT_TRUE(CzyPusty(QStringLiteral("   ")));
    // Only blanks count as empty; a tab is content.
    EXPECT_FALSE(CzyPusty(QStringLiteral("\t")));
    EXPECT_FALSE(CzyPusty(QStringLiteral(" a ")));
}

TEST(TekstNaLiczbe, LenientNumbers)
{
    resetFormats();
    // A comma or a point may mark the decimals, and blanks and a trailing currency are ignored.
    // Text with both a point and a comma, such as "1.234,56", gives 0 and not an error, so a
    // caller cannot tell it from a real zero.
    const std::pair<const char*, double> cases[] = {
        {"12,50 zł", 12.5}, {"12.50", 12.5}, {"1 234,56", 1234.56}, {"-3,5", -3.5},
        {"abc", 0},         {"", 0},         {"1.234,56", 0},       {"-", 0},
        {"7", 7},           {"0,1", 0.1},
    };
    for (const auto& [t, v] : cases)
        EXPECT_DOUBLE_EQ(TekstNaLiczbe(QString::fromUtf8(t)), v) << t;
}

TEST(TekstNaCalkowita, LenientIntegers)
{
    // Characters other than digits are dropped before the conversion, so "12,5" becomes 125 and
    // "0x1F" becomes 01, which is 1. A minus is accepted in front only, and a number too large for
    // int gives 0.
    const std::pair<const char*, int> cases[] = {
        {"7 dni", 7}, {"-7", -7},  {"12,5", 125}, {"1-2", 0},
        {"", 0},      {"0x1F", 1}, {"$FF", 0},    {"99999999999", 0},
    };
    for (const auto& [t, v] : cases)
        EXPECT_EQ(TekstNaCalkowita(QString::fromUtf8(t)), v) << t;
}

// ---------------------------------------------------------------- amount in words

class Slownie : public ::testing::Test
{
protected:
    // Reset on both sides of each test: before it for a known currency, after it because some
    // tests change the process-wide one.
    void SetUp() override { resetFormats(); }
    void TearDown() override { resetFormats(); }
};

TEST_F(Slownie, AmountsInZloty)
{
    // The forms of thousand, million and milliard follow the last digits: 22 takes "tysiące",
    // while 12, 21 and 101 take "tysięcy". A whole part of zero has no words and no currency, only
    // the hundredths. Twelve digits are the limit; one more leaves the positive amount without
    // words and the negative one with "minus" alone.
    const std::pair<const char*, const char*> cases[] = {
        {"0,00", "00/100"},
        {"0,50", "50/100"},
        {"1,00", "jeden zł 00/100"},
        {"2,00", "dwa zł 00/100"},
        {"5,00", "pięć zł 00/100"},
        {"12,00", "dwanaście zł 00/100"},
        {"22,00", "dwadzieścia dwa zł 00/100"},
        {"115,07", "sto piętnaście zł 07/100"},
        {"1000,00", "jeden tysiąc zł 00/100"},
        {"1234,56", "jeden tysiąc dwieście trzydzieści cztery zł 56/100"},
        {"12000,00", "dwanaście tysięcy zł 00/100"},
        {"21000,00", "dwadzieścia jeden tysięcy zł 00/100"},
        {"22000,00", "dwadzieścia dwa tysiące zł 00/100"},
        {"101000,00", "sto jeden tysięcy zł 00/100"},
        {"1000000,00", "jeden milion zł 00/100"},
        {"1001000,00", "jeden milion jeden tysiąc zł 00/100"},
        {"1000001,00", "jeden milion jeden zł 00/100"},
        {"2000000,00", "dwa miliony zł 00/100"},
        {"101000000,00", "sto jeden milionów zł 00/100"},
        {"5000000000,00", "pięć miliardów zł 00/100"},
        {"-15,50", "minus piętnaście zł 50/100"},
        {"-0,50", "minus 50/100"},
        {"1000000000000,00", ""},
        {"-1000000000000,00", "minus"},
        // beyond the table
        {"999999999,99",
         "dziewięćset dziewięćdziesiąt dziewięć milionów dziewięćset dziewięćdziesiąt dziewięć "
         "tysięcy dziewięćset dziewięćdziesiąt dziewięć zł 99/100"},
        {"999999999999,99",
         "dziewięćset dziewięćdziesiąt dziewięć miliardów dziewięćset dziewięćdziesiąt dziewięć "
         "milionów dziewięćset dziewięćdziesiąt dziewięć tysięcy dziewięćset dziewięćdziesiąt "
         "dziewięć zł 99/100"},
        {"11,01", "jedenaście zł 01/100"},
        {"110,10", "sto dziesięć zł 10/100"},
        {"1002003,00", "jeden milion dwa tysiące trzy zł 00/100"},
        {"114000,00", "sto czternaście tysięcy zł 00/100"},
        {"1234.56", "jeden tysiąc dwieście trzydzieści cztery zł 56/100"}, // a point works too
        {"-0,00", "00/100"}, // a negative zero is no negative amount
        {"0001,00", "jeden zł 00/100"},
        {"12,5", "dwanaście zł 50/100"},
        {"12", "dwanaście zł 00/100"},
        {"3,999", "trzy zł 99/100"}, // the hundredths as written, never rounded here
    };
    // With false the currency comes from the process formats, which SetUp has put back to zł.
    for (const auto& [kwota, slowa] : cases)
        EXPECT_EQ(KwotaSlownie(QString::fromUtf8(kwota), false), QString::fromUtf8(slowa)) << kwota;
}

TEST_F(Slownie, ForeignCurrencyComesFromTheProcessCurrencyString)
{
    formats().currencyString = QStringLiteral("EUR");
    EXPECT_EQ(KwotaSlownie(QStringLiteral("3,10"), false), QStringLiteral("trzy EUR 10/100"));
    // True names zł even though the process currency is EUR.
    EXPECT_EQ(KwotaSlownie(QStringLiteral("3,10"), true), QStringLiteral("trzy zł 10/100"));
    // Below one unit the currency is not named at all.
    EXPECT_EQ(KwotaSlownie(QStringLiteral("0,10"), false), QStringLiteral("10/100"));
}

TEST_F(Slownie, AGivenCurrencyIsNamedWhateverTheProcessCurrencyString)
{
    // The process currency is set against the given one in each row, so a result that used the
    // wrong source would show. PLN is written as zł, and blanks around a code are trimmed.
    const struct
    {
        const char* proces;
        const char* waluta;
        const char* slowa;
    } cases[] = {
        {"EUR", "zł", "trzy zł 10/100"},  {"EUR", "PLN", "trzy zł 10/100"},   {"EUR", "", "trzy zł 10/100"},
        {"zł", "EUR", "trzy EUR 10/100"}, {"zł", " USD ", "trzy USD 10/100"},
    };
    for (const auto& c : cases) {
        formats().currencyString = QString::fromUtf8(c.proces);
        EXPECT_EQ(KwotaSlownieWaluty(QStringLiteral("3,10"), QString::fromUtf8(c.waluta)),
                  QString::fromUtf8(c.slowa))
            << c.waluta;
    }
    // The last process currency was zł and the given one is EUR; neither appears when there is no
    // whole unit.
    EXPECT_EQ(KwotaSlownieWaluty(QStringLiteral("0,10"), QStringLiteral("EUR")), QStringLiteral("10/100"));
}

TEST_F(Slownie, AmountsFormattedFromDoublesAreExact)
{
    // What the totals do: a sum of doubles formatted with two decimals, then turned into words.
    const double suma = 0.1 + 0.2 + 999999.7;
    // Formatting to 15 significant digits hides the tiny error that adding doubles can leave, so
    // the words start from a round million.
    const QString tekst = floatToStrF(suma, FloatFormat::Fixed, 15, 2);
    EXPECT_EQ(tekst, QStringLiteral("1000000,00"));
    EXPECT_EQ(KwotaSlownie(tekst, false), QStringLiteral("jeden milion zł 00/100"));
    EXPECT_EQ(KwotaSlownie(floatToStrF(123456789.99, FloatFormat::Fixed, 15, 2), false),
              QStringLiteral("sto dwadzieścia trzy miliony czterysta pięćdziesiąt sześć tysięcy siedemset "
                             "osiemdziesiąt dziewięć zł 99/100"));
}

TEST_F(Slownie, NotANumberThrows)
{
    // Letters are an error here, unlike in TekstNaLiczbe, which turns unreadable text into 0.
    EXPECT_THROW(KwotaSlownie(QStringLiteral("12a,00"), false), EConvertError);
    EXPECT_EQ(KwotaSlownie(QString(), false), QString());
}

TEST_F(Slownie, Trojki)
{
    // Each word brings its own leading blank, so the groups can be joined without separators, and
    // a group of zeros adds nothing. The last two digits from 10 to 19 form one word, as in 919.
    EXPECT_EQ(SlownieTrojki(QStringLiteral("000")), QString());
    EXPECT_EQ(SlownieTrojki(QStringLiteral("919")), QStringLiteral(" dziewięćset dziewiętnaście"));
    EXPECT_EQ(SlownieTrojki(QStringLiteral("010")), QStringLiteral(" dziesięć"));
    EXPECT_EQ(SlownieTrojki(QStringLiteral("405")), QStringLiteral(" czterysta pięć"));
    // A minus in the middle of the group counts as no digit, and the 7 after it is still read.
    EXPECT_EQ(SlownieTrojki(QStringLiteral("0-7")), QStringLiteral(" siedem"));
}

// ---------------------------------------------------------------- folders, dates, version

TEST(Daty, MonthNamesAndDatePatterns)
{
    resetFormats();
    // Months are counted from 1; a number outside 1 to 12 gives no text and no failure.
    EXPECT_EQ(NazwaMiesiaca(4), QStringLiteral("kwiecień"));
    EXPECT_EQ(NazwaMiesiaca(12), QStringLiteral("grudzień"));
    EXPECT_EQ(NazwaMiesiaca(0), QString());
    EXPECT_EQ(NazwaMiesiaca(13), QString());

    const QDate d(2014, 3, 5);
    // A single d has no leading zero, mm does, and the letters work in either case.
    EXPECT_EQ(FormatujDate(d, QStringLiteral("d/mm/yyyy")), QStringLiteral("5/03/2014"));
    EXPECT_EQ(FormatujDate(d, QStringLiteral("DD-MM-YY")), QStringLiteral("05-03-14"));
    // Letters of an inserted name are not taken for later tokens.
    EXPECT_EQ(FormatujDate(d, QStringLiteral("d mmmm yyyy")), QStringLiteral("5 marzec 2014"));
    EXPECT_EQ(FormatujDate(d, QStringLiteral("dddd, d.mm")), QStringLiteral("środa, 5.03"));
    // Only the first occurrence of each token.
    EXPECT_EQ(FormatujDate(d, QStringLiteral("d d")), QStringLiteral("5 d"));
}

TEST(Katalogi, ProgramFolderAndVersion)
{
    k7test::ProgramFolder folder;
    // Callers can add a file name directly because the folder ends in a slash.
    EXPECT_TRUE(KatalogProgramu().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(KatalogProgramu()).isDir());
    // The version is written out here and in the expected log records above, so all of them change
    // together with the program's version.
    EXPECT_EQ(WersjaProgramu(), QStringLiteral("7.40"));
}

class Wspolne : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The variable is pointed at a temporary folder, so that the folders created by the tests
        // do not land in the machine's shared profile.
        previous = qgetenv("ALLUSERSPROFILE");
        qputenv("ALLUSERSPROFILE", profile.path().toUtf8());
    }
    // The environment belongs to the whole process, and later tests would otherwise see a folder
    // that has been deleted.
    void TearDown() override { qputenv("ALLUSERSPROFILE", previous); }
    QString under(const QString& rel) const { return profile.path() + QLatin1Char('/') + rel; }

    QTemporaryDir profile;
    QByteArray previous;
};

TEST_F(Wspolne, SharedFolderIsCreated)
{
    // Asking for the path also creates the folder, as the next check shows.
    EXPECT_EQ(KatalogWspolny(), under(QStringLiteral("Merivane/Kalvento/")));
    EXPECT_TRUE(QFileInfo(under(QStringLiteral("Merivane/Kalvento"))).isDir());
}

TEST_F(Wspolne, DocumentsFolderTakesTheFirstThatExists)
{
    // None of the four: the shared folder.
    EXPECT_EQ(KatalogDokumentow(), under(QStringLiteral("Merivane/Kalvento/")));
    // The folders are made from the lowest rank upwards, so each later answer proves that the new
    // one wins over those already there: "Dokumenty" over "Moje Dokumenty", then "Documents" over
    // both.
    QDir(profile.path()).mkdir(QStringLiteral("Moje Dokumenty"));
    QDir(profile.path()).mkdir(QStringLiteral("Dokumenty"));
    EXPECT_EQ(KatalogDokumentow(), under(QStringLiteral("Dokumenty/Merivane/Kalvento/")));
    EXPECT_TRUE(QFileInfo(under(QStringLiteral("Dokumenty/Merivane/Kalvento"))).isDir());
    QDir(profile.path()).mkdir(QStringLiteral("Documents"));
    EXPECT_EQ(KatalogDokumentow(), under(QStringLiteral("Documents/Merivane/Kalvento/")));
}

// ---------------------------------------------------------------- pictures

class Obrazy : public k7test::ProgramFolderTest
{
protected:
    // Writes a small picture of one colour. The format is given apart from the name, so a test can
    // store PNG data under an extension that does not match.
    QString save(const QString& name, const char* format, QColor color = Qt::red)
    {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(color);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
};

TEST_F(Obrazy, WczytajObrazByExtension)
{
    // The extension is in capitals to show that its case does not matter.
    const auto jpg = WczytajObraz(save(QStringLiteral("logo.JPG"), "JPEG", Qt::blue));
    ASSERT_TRUE(jpg.has_value());
    ASSERT_EQ(jpg->size(), QSize(8, 6));
    const QColor c = jpg->pixelColor(4, 3);
    // JPEG is lossy, so the colour is checked with a margin; the PNG below has to match exactly.
    EXPECT_LT(c.red(), 30);
    EXPECT_GT(c.blue(), 220);

    const auto bmp = WczytajObraz(save(QStringLiteral("uwagi.bmp"), "BMP"));
    ASSERT_TRUE(bmp.has_value());
    EXPECT_EQ(bmp->size(), QSize(8, 6));

    // PNG, the common format of logos today, loads too; any other extension gives an empty picture.
    const auto png = WczytajObraz(save(QStringLiteral("logo.png"), "PNG", Qt::darkGreen));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->size(), QSize(8, 6));
    EXPECT_EQ(png->pixelColor(4, 3), QColor(Qt::darkGreen));
    // The content is a valid PNG, so it is the extension alone that decides.
    const auto inny = WczytajObraz(save(QStringLiteral("obraz.tif"), "PNG"));
    ASSERT_TRUE(inny.has_value());
    EXPECT_TRUE(inny->isNull());

    // A missing file gives no value, while a file that exists but cannot be used as a JPEG gives a
    // value holding a null picture. Callers have to test both.
    EXPECT_FALSE(WczytajObraz(folder.filePath(QStringLiteral("brak.jpg"))).has_value());

    folder.writeFile(QStringLiteral("zepsuty.jpg"), "not a jpeg at all");
    const auto broken = WczytajObraz(folder.filePath(QStringLiteral("zepsuty.jpg")));
    ASSERT_TRUE(broken.has_value());
    EXPECT_TRUE(broken->isNull());

    folder.writeFile(QStringLiteral("zepsuty.bmp"), "not a bitmap");
    // A broken BMP throws, unlike the broken JPEG above, so callers that load a BMP need a
    // handler.
    EXPECT_THROW(WczytajObraz(folder.filePath(QStringLiteral("zepsuty.bmp"))), EInvalidGraphic);
}

TEST_F(Obrazy, SignatureIsCopiedBesideTheProgram)
{
    // The program folder starts without a signature.
    EXPECT_FALSE(PobierzPodpis().has_value());
    UstawPodpis(save(QStringLiteral("skan.jpg"), "JPEG"));
    // A JPEG was given, and the copy is stored as BMP under a fixed name whatever the source was
    // called.
    const QString copy = folder.filePath(QStringLiteral("Podpis.bmp"));
    ASSERT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(QImage(copy).size(), QSize(8, 6));
    ASSERT_TRUE(PobierzPodpis().has_value());

    // Next run: the copy is found in the program folder; the bare name saves nothing.
    const QDateTime written = QFileInfo(copy).lastModified();
    const auto loaded = PobierzPodpis();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->size(), QSize(8, 6));
    // This name is the copy itself; the unchanged time of the file shows that it was not written
    // again.
    UstawPodpis(QStringLiteral("Podpis.bmp"));
    EXPECT_EQ(QFileInfo(copy).lastModified(), written);
}

// ---------------------------------------------------------------- company header

struct Wiersz
{
    // Stands in for a database row: called with a field name, it returns the value, or empty text
    // for a field that the case does not list.
    std::map<QString, QString> pola;
    QString operator()(const QString& n) const
    {
        auto it = pola.find(n);
        return it == pola.end() ? QString() : it->second;
    }
};

TEST(NaglowekFirmy, LinesLeaveOutEmptyParts)
{
    // Ten fields give six lines, as the address, the two registration numbers and the two phone
    // numbers are each joined on one line.
    const Wiersz pelny{{{"Firma", "Merkury Sp. z o.o."},
                        {"Ulica", "ul. Długa 5"},
                        {"Kod", "00-950"},
                        {"Miejscowosc", "Warszawa"},
                        {"NIP", "123-456-32-18"},
                        {"REGON", "012345678"},
                        {"Telefon", "22 123 45 67"},
                        {"Faks", "22 123 45 68"},
                        {"Email", "biuro@merkury.pl"},
                        {"www", "www.merkury.pl"}}};
    EXPECT_EQ(NaglowekFirmy(pelny),
              (QStringList{"Merkury Sp. z o.o.", "ul. Długa 5, 00-950 Warszawa",
                           "NIP: 123-456-32-18 • REGON: 012345678", "tel. 22 123 45 67 • fax: 22 123 45 68",
                           "e-mail: biuro@merkury.pl", "www.merkury.pl"}));

    // A separator appears only between two parts that are present: a street and a town without a
    // postcode are joined by the comma alone, and a single number keeps its label but no bullet. A
    // line with no parts is left out entirely.
    const std::pair<Wiersz, QStringList> cases[] = {
        {Wiersz{{{"Ulica", "Polna 1"}, {"Miejscowosc", "Kraków"}}}, {"Polna 1, Kraków"}},
        {Wiersz{{{"Kod", "30-001"}, {"Miejscowosc", "Kraków"}}}, {"30-001 Kraków"}},
        {Wiersz{{{"REGON", "1"}}}, {"REGON: 1"}},
        {Wiersz{{{"NIP", "2"}}}, {"NIP: 2"}},
        {Wiersz{{{"Faks", "3"}}}, {"fax: 3"}},
        {Wiersz{{{"Telefon", "4"}, {"www", "x.pl"}}}, {"tel. 4", "x.pl"}},
        {Wiersz{}, {}},
    };
    // The expected lines are printed on a failure, since the rows have no name of their own.
    for (const auto& [w, lines] : cases)
        EXPECT_EQ(NaglowekFirmy(w), lines) << lines.join('|').toStdString();
}

} // namespace

// The Administracja tab of the main window, used as a person uses it.

#include "editor/TabWystaw.h"
#include "shell/Administracja.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "common/NumerDokumentu.h"
#include "data/DB_Engine_FireBird.h"
#include "data/PoleceniaDokumentow.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "platform/system/Launcher.h"
#include "platform/system/Printers.h"
#include "platform/widgets/SpinButton.h"
#include "shell/Password.h"
#include "shell/TabAdministracja.h"
#include "support/InneStanowisko.h"
#include "support/ScriptedMessages.h"
#include "support/Zakladki.h"
#include "tests/http/LocalHttpServer.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Fixture for tests that drive the shown main window. The base class brings the window (okno), the
// scripted message boxes (boxes) and the program folder (folder); this class adds the switch to
// page 6 and helpers for the database, the precision box and the settings file. A test acts
// through widgets or their signals, then compares the screen, the data set and the database, since
// any one of them can be right while another is stale.
class Administracja : public oknotest::PokazaneOkno
{
protected:
    void SetUp() override
    {
        PokazaneOkno::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone, so without this
        // check the next line would use a window that may not have come up.
        if (HasFatalFailure())
            return;
        // Tests that need the tab to be entered afresh go to page 0 and back to 6, so this index
        // and theirs have to change together.
        okno->PageControl1->setCurrentIndex(6);
    }
    // The fake printer list is set by a static call and not on the window, so it would outlast the
    // test. TearDown runs even when an ASSERT ended the test early, which a reset at the end of
    // the test body would not.
    void TearDown() override { k7::Printers::setFakeSystemPrinters(std::nullopt); }

    // The window's own connection. SQL sent through it bypasses the grid and the data set, so a
    // test can change a stored row while the grid still holds the old values.
    k7::db::Connection& db() { return *okno->Engine->DB; }
    // The precision typed into its box as a person does, ended with Enter.
    void wpiszPrecyzje(const QString& tekst)
    {
        QLineEdit* e = Zakladka<TTabAdministracja>(*okno).CB_Precyzja->lineEdit();
        e->setFocus();
        // The selection makes the typed text replace the old one; otherwise "3" would be added to
        // what the box already shows.
        e->selectAll();
        QTest::keyClicks(e, tekst);
        QTest::keyClick(e, Qt::Key_Return);
    }
    k7::IniFile ini() { return oknotest::ustawienia(folder); }
};

// The tests tell pictures apart by size alone, so each stored picture gets its own width and
// height. The fill is needed because a new QImage has uninitialised pixels.
QImage Obraz(int w, int h)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(Qt::darkBlue);
    return i;
}

// Opens the counter cell of the grid's row `wiersz` (1-based) for typing as a person does (F2), its text
// selected; none when no editor opened.
QLineEdit* OtworzLicznik(k7::DataGrid* g, int wiersz)
{
    g->setFocus();
    // F2 edits the current cell, so the current index has to be set first. The grid model counts
    // rows from 0 while recNo() counts from 1, hence the minus one.
    g->setCurrentIndex(g->model()->index(wiersz - 1, g->columnOfField(QStringLiteral("AKTUALNY_NUMER"))));
    QTest::keyClick(g, Qt::Key_F2);
    if (!g->editorOpen())
        return nullptr;
    QLineEdit* edytor = nullptr;
    // Qt item views make their editors children of the viewport, and a closed editor can linger
    // there hidden until its deferred deletion. The visibility test skips such leftovers.
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            edytor = e;
    if (edytor)
        QTest::keyClick(edytor, Qt::Key_A, Qt::ControlModifier);
    return edytor;
}

} // namespace

TEST_F(Administracja, ANumberingRowIsAddedAndRemoved)
{
    k7::db::Table* t = okno->Engine->Numeracje;
    // The table may already hold rows, so the counts below are compared with this starting value
    // and not with fixed numbers.
    const int przed = db().selectValue(QStringLiteral("SELECT COUNT(*) FROM NUMERACJE")).toInt();
    // Fatal on a mismatch, because columns up to index 10 are read right after it.
    ASSERT_EQ(Zakladka<TTabAdministracja>(*okno).DBGrid_Numeracje->columnCount(), 14);
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).DBGrid_Numeracje->column(0).title,
              QStringLiteral("Identyfikator"));
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).DBGrid_Numeracje->column(1).title,
              QStringLiteral("Format "));
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).DBGrid_Numeracje->column(10).title,
              QStringLiteral("Nota korygująca"));

    // The click leaves the new row unsaved in Insert state, with the default format already filled
    // in.
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).SpeedButton40, Qt::LeftButton);
    ASSERT_EQ(t->state(), k7::db::DataSetState::Insert);
    EXPECT_EQ(t->fieldByName(QStringLiteral("FORMAT"))->asString(), QStringLiteral("#N/#MM/#YYYY"));
    // The identifier typed into the grid and confirmed: the row is stored with the defaults it showed.
    t->fieldByName(QStringLiteral("ID_NUMERACJI"))->setAsInteger(7);
    // The identifier was set on the field and not typed into a cell editor, so the grid has no
    // commit of its own to announce. The signal is raised by hand to run the code that stores the
    // row.
    emit Zakladka<TTabAdministracja>(*okno).DBGrid_Numeracje->cellCommitted();
    EXPECT_EQ(t->state(), k7::db::DataSetState::Browse);
    EXPECT_EQ(t->fieldByName(QStringLiteral("ID_NUMERACJI"))->asInteger(), 7) << "the cursor on the new row";
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM NUMERACJE")).toInt(), przed + 1);
    // Nobody entered a counter, so the 1 read here is the default that was stored with the row.
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT AKTUALNY_NUMER FROM NUMERACJE WHERE ID_NUMERACJI = 7"))
                  .toInt(),
              1);
    EXPECT_EQ(
        db().selectValue(QStringLiteral("SELECT FORMAT FROM NUMERACJE WHERE ID_NUMERACJI = 7")).toString(),
        QStringLiteral("#N/#MM/#YYYY"));

    // The Delete key in the grid removes the current row at once, without a question.
    ASSERT_TRUE(t->locate(QStringLiteral("ID_NUMERACJI"), 7));
    // The row was located just before, because the key acts on the row under the cursor.
    QTest::keyClick(Zakladka<TTabAdministracja>(*okno).DBGrid_Numeracje, Qt::Key_Delete);
    EXPECT_EQ(
        db().selectValue(QStringLiteral("SELECT COUNT(*) FROM NUMERACJE WHERE ID_NUMERACJI = 7")).toInt(), 0);

    // And by the button, after the navigation buttons.
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).SpeedButton40, Qt::LeftButton);
    t->fieldByName(QStringLiteral("ID_NUMERACJI"))->setAsInteger(8);
    emit Zakladka<TTabAdministracja>(*okno).DBGrid_Numeracje->cellCommitted();
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).SpeedButton34, Qt::LeftButton);
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).SpeedButton37, Qt::LeftButton);
    // After the second of the two navigation clicks the cursor stands on the last row, whichever
    // identifier that row has.
    EXPECT_EQ(t->recNo(), t->recordCount());
    // Navigation may have left the cursor on another row, so row 8 is found again before the
    // buttons that remove it are clicked.
    ASSERT_TRUE(t->locate(QStringLiteral("ID_NUMERACJI"), 8));
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).SpeedButton38, Qt::LeftButton);
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).SpeedButton39, Qt::LeftButton);
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM NUMERACJE")).toInt(), przed);
    // Checked beside the database count, so that a row deleted from the table but still held by
    // the data set is noticed.
    EXPECT_EQ(t->recordCount(), przed);
    // Neither way of removing a row, nor storing one, may open a message box.
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join("|").toStdString();
}

TEST_F(Administracja, ACounterTypedInTheGridKeepsAnotherDesksCounterOfTheRow)
{
    k7::DataGrid* g = Zakladka<TTabAdministracja>(*okno).DBGrid_Numeracje;
    k7::db::Table* t = okno->Engine->Numeracje;
    // Reads the stored value by SQL and not from the data set, whose copy may be older. The column
    // name is pasted into the statement, so it has to be a plain name given by the test itself.
    auto zapisany = [&](const char* kolumna) {
        return db()
            .selectValue(QStringLiteral("SELECT %1 FROM NUMERACJE WHERE ID_NUMERACJI = 1").arg(kolumna))
            .toInt();
    };
    // The other desk raises its receipt counter after this grid read the row: committed before the cell is
    // confirmed, or still holding the row while it is.
    const struct
    {
        // The delay poMs chooses the case: 0 lets the other desk finish before Enter is pressed,
        // 300 leaves it at work during it. The typed counters rise from 7 to 12, so no question
        // about lowering interferes.
        const char* nazwa;
        int poMs;
        int licznik, kp;
    } przypadki[] = {{"committed before", 0, 7, 42}, {"held meanwhile", 300, 12, 43}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        boxes->clear();
        // The previous case changed the row from another desk, so the data set has to read it
        // again before the next one starts.
        t->refresh();
        ASSERT_TRUE(t->locate(QStringLiteral("ID_NUMERACJI"), 1));
        const int wiersz = t->recNo();
        QLineEdit* edytor = OtworzLicznik(g, wiersz);
        ASSERT_NE(edytor, nullptr);
        QTest::keyClicks(edytor, QString::number(p.licznik));

        // Started after the cell editor is open, so the grid still holds the old NR_KP. Started
        // before the refresh, the grid would already know the new value, and writing the whole row
        // back would go unnoticed.
        k7test::InneStanowisko inny(
            db().database(),
            {{QStringLiteral("UPDATE NUMERACJE SET NR_KP = :KP WHERE ID_NUMERACJI = 1"),
              {{QStringLiteral("KP"), p.kp}}}},
            p.poMs);
        // The case with a delay must not wait here: the other desk would then be done before
        // Enter, and both cases would test the same thing.
        if (p.poMs == 0) {
            ASSERT_EQ(inny.zaczekaj(), "");
        }
        QTest::keyClick(edytor, Qt::Key_Return);
        // zaczekaj() returns an error text, so an empty one means that the other desk's update
        // went through.
        ASSERT_EQ(inny.zaczekaj(), "");

        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join("|").toStdString();
        EXPECT_EQ(zapisany("AKTUALNY_NUMER"), p.licznik);
        EXPECT_EQ(zapisany("NR_KP"), p.kp) << "the other desk's counter is not put back";
        // The grid shows the row as stored, the cursor still on it.
        EXPECT_EQ(t->state(), k7::db::DataSetState::Browse);
        EXPECT_EQ(t->recNo(), wiersz);
        EXPECT_EQ(t->fieldByName(QStringLiteral("ID_NUMERACJI"))->asInteger(), 1);
        EXPECT_EQ(t->fieldByName(QStringLiteral("AKTUALNY_NUMER"))->asInteger(), p.licznik);
        // The model is asked as well as the data set, because it supplies what the user sees in
        // the cell.
        EXPECT_EQ(g->model()
                      ->data(g->model()->index(wiersz - 1, g->columnOfField(QStringLiteral("NR_KP"))))
                      .toInt(),
                  p.kp);
    }
    // A column name goes into the statement only when the table has it.
    EXPECT_THROW(ZapiszPolaNumeracji(db(), 1, {{QStringLiteral("NR_KP = 0, FORMAT"), QStringLiteral("x")}},
                                     {}, QString()),
                 k7::Exception);
    // 43 is what the second case left. Had the text passed as a column name reached the statement,
    // its "NR_KP = 0" would have cleared the counter.
    EXPECT_EQ(zapisany("NR_KP"), 43);
}

// Counters only go forward unless the user says so: a cell typed over a counter another desk changed is
// refused naming both values and the stored row shown; one lowered to or below a stored number asks first,
// naming it; a row left typed after a refusal goes through the same command when another row is chosen.
TEST_F(Administracja, NumberingCountersOnlyGoForwardUnlessTheUserSaysSo)
{
    k7::DataGrid* g = Zakladka<TTabAdministracja>(*okno).DBGrid_Numeracje;
    k7::db::Table* t = okno->Engine->Numeracje;
    const QString wzor = QStringLiteral("#N/#MM/#YYYY");
    const QDate dzis = QDate::currentDate();
    // Reads the counter from the database at each call, so it also shows changes the grid has not
    // read yet.
    const auto licznik = [&] {
        return db()
            .selectValue(QStringLiteral("SELECT AKTUALNY_NUMER FROM NUMERACJE WHERE ID_NUMERACJI = 1"))
            .toInt();
    };
    // Starting point of each step: the stored counter, the grid's copy and the cursor all agree on
    // row 1. The value is written by SQL and so raises no question even when it is lower than
    // before.
    const auto ustaw = [&](int l) {
        db().execSql(
            QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = :L, FORMAT = :W WHERE ID_NUMERACJI = 1"),
            {{QStringLiteral("L"), l}, {QStringLiteral("W"), wzor}});
        t->refresh();
        ASSERT_TRUE(t->locate(QStringLiteral("ID_NUMERACJI"), 1));
    };
    // Types into the row's counter cell as a person does and confirms it with Enter.
    const auto wpisz = [&](int wartosc) {
        // Works on the row under the cursor, so ustaw() has to come first. A failed ASSERT here
        // leaves just the lambda, and the expectations after the call then report the failure.
        QLineEdit* edytor = OtworzLicznik(g, t->recNo());
        ASSERT_NE(edytor, nullptr);
        QTest::keyClicks(edytor, QString::number(wartosc));
        QTest::keyClick(edytor, Qt::Key_Return);
    };
    // A second row is needed so that the navigation button has another row to go to; leaving row 1
    // is what triggers the later steps.
    DodajNumeracje(db(), {{QStringLiteral("ID_NUMERACJI"), 2}, {QStringLiteral("FORMAT"), wzor}}, QString());

    // Another desk stored invoices 4 and 5 after the grid read 4: the 5 typed is refused, the 6 stays.
    ustaw(4);
    // No refresh follows, on purpose: the grid has to keep showing 4 while 6 is stored.
    db().execSql(QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = 6 WHERE ID_NUMERACJI = 1"));
    boxes->clear();
    wpisz(5);
    EXPECT_EQ(licznik(), 6);
    ASSERT_EQ(boxes->texts().size(), 1);
    // The message names the 4 the grid had read and not the 5 typed: the comparison is between the
    // value read and the value stored.
    EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("pokazywała 4, zapisany jest 6")))
        << boxes->texts()[0].toStdString();
    EXPECT_EQ(t->state(), k7::db::DataSetState::Browse);
    EXPECT_EQ(t->fieldByName(QStringLiteral("AKTUALNY_NUMER"))->asInteger(), 6)
        << "the grid shows what is stored";

    // Lowered by hand below a stored invoice of this period: asked first, naming the highest stored number.
    const QString jedenasty = numer_faktury(11, dzis, wzor);
    db().execSql(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST) VALUES (:NR, :D)"),
                 {{QStringLiteral("NR"), jedenasty}, {QStringLiteral("D"), dzis}});
    // An earlier period's number and another family's suffix do not count.
    db().execSql(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST) VALUES (:NR, :D)"),
                 {{QStringLiteral("NR"), numer_faktury(40, dzis.addYears(-1), wzor)},
                  {QStringLiteral("D"), dzis.addYears(-1)}});
    // Both extra numbers, 40 and 30, are above 11. If either counted, the question would name it
    // instead of number 11, and lowering to 12 would ask as well.
    db().execSql(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST) VALUES (:NR, :D)"),
                 {{QStringLiteral("NR"), numer_faktury(30, dzis, wzor) + QStringLiteral("/W")},
                  {QStringLiteral("D"), dzis}});
    // Each case gives the typed value, the answer, whether a question is expected and the counter
    // stored afterwards. With 11 as the highest stored number, typing 11 asks because that number
    // is taken, while 12 is the next free one and passes silently.
    const struct
    {
        const char* nazwa;
        int wpisany;
        k7::MessageButton odpowiedz;
        bool pytanie;
        int zapisany;
    } przypadki[] = {{"lowered, not agreed", 2, k7::MessageButton::No, true, 12},
                     {"lowered, agreed", 2, k7::MessageButton::Yes, true, 2},
                     {"lowered to the stored number itself", 11, k7::MessageButton::No, true, 12},
                     {"lowered, still above every stored number", 12, k7::MessageButton::None, false, 12},
                     {"raised", 15, k7::MessageButton::None, false, 15}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The start is normally 12. For the typed 12 it is 13, because otherwise nothing would be
        // lowered and the case would not test its name.
        ustaw(p.wpisany == 12 ? 13 : 12);
        boxes->clear();
        // An answer is queued just for the cases that expect a question; the others have to pass
        // without any box.
        if (p.pytanie)
            boxes->answer(p.odpowiedz);
        wpisz(p.wpisany);
        EXPECT_EQ(licznik(), p.zapisany);
        if (p.pytanie) {
            // Fatal, because the next check reads the first text and there must be one.
            ASSERT_EQ(boxes->texts().size(), 1);
            EXPECT_TRUE(
                boxes->texts()[0].contains(QStringLiteral("najwyższy zapisany numer to ") + jedenasty))
                << boxes->texts()[0].toStdString();
        } else {
            EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join("|").toStdString();
        }
        // Whatever the answer, the grid shows the stored counter: nothing typed is left in the row.
        EXPECT_EQ(t->state(), k7::db::DataSetState::Browse);
        EXPECT_EQ(t->fieldByName(QStringLiteral("AKTUALNY_NUMER"))->asInteger(), p.zapisany);
    }

    // "Nie", then the tab and the row are left: nothing is asked again, nothing stored.
    ustaw(12);
    boxes->clear();
    boxes->answer(k7::MessageButton::No);
    wpisz(3);
    // Leaving the tab, coming back and moving to another row are each a chance for a leftover edit
    // to be saved again. The single box counted below is the one answered "Nie".
    okno->PageControl1->setCurrentIndex(0);
    okno->PageControl1->setCurrentIndex(6);
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).SpeedButton36, Qt::LeftButton);
    EXPECT_EQ(boxes->texts().size(), 1) << boxes->texts().join("|").toStdString();
    EXPECT_EQ(licznik(), 12);

    // A row left typed (not confirmed), then another desk raises the counter: choosing the other row goes
    // through the command, which refuses the stale value; the data set writes nothing of its own.
    ustaw(12);
    boxes->clear();
    // Editing through the data set without cellCommitted leaves the row in Edit state, like a cell
    // the user typed into and did not confirm.
    t->edit();
    // 13 is above the 12 that was read, so no question about lowering can arise. What gets refused
    // is the stale base: 12 was read and 14 is stored.
    t->fieldByName(QStringLiteral("AKTUALNY_NUMER"))->setValue(13);
    db().execSql(QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = 14 WHERE ID_NUMERACJI = 1"));
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).SpeedButton36, Qt::LeftButton);
    EXPECT_EQ(licznik(), 14);
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("pokazywała 12, zapisany jest 14")))
        << boxes->texts()[0].toStdString();
    EXPECT_EQ(t->state(), k7::db::DataSetState::Browse);

    // Left typed lower and agreed when the row is left: stored through the command too.
    ustaw(12);
    boxes->clear();
    boxes->answer(k7::MessageButton::Yes);
    t->edit();
    // 3 is not above the stored invoice 11, so leaving the row asks, and the queued Yes lets the 3
    // through.
    t->fieldByName(QStringLiteral("AKTUALNY_NUMER"))->setValue(3);
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).SpeedButton36, Qt::LeftButton);
    EXPECT_EQ(licznik(), 3);
    EXPECT_EQ(boxes->texts().size(), 1);
    EXPECT_EQ(t->state(), k7::db::DataSetState::Browse);
    // The question must not cancel the move: after the answer the cursor stands on the row the
    // user was going to.
    EXPECT_EQ(t->fieldByName(QStringLiteral("ID_NUMERACJI"))->asInteger(), 2) << "on the row chosen";

    // Left typed lower with the receipts' counter raised beside it, declined when the row is left: only the
    // counter refused stays as stored, the other cell is stored.
    ustaw(12);
    const auto kp = [&] {
        return db().selectValue(QStringLiteral("SELECT NR_KP FROM NUMERACJE WHERE ID_NUMERACJI = 1")).toInt();
    };
    const int kpPrzed = kp();
    boxes->clear();
    boxes->answer(k7::MessageButton::No);
    t->edit();
    t->fieldByName(QStringLiteral("AKTUALNY_NUMER"))->setValue(3);
    // The raised counter needs no agreement, so the single box belongs to the lowered one. Cells
    // are decided one by one: declining the 3 keeps 12, and the receipts' counter still goes up by
    // 5.
    t->fieldByName(QStringLiteral("NR_KP"))->setValue(kpPrzed + 5);
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).SpeedButton36, Qt::LeftButton);
    EXPECT_EQ(boxes->texts().size(), 1) << boxes->texts().join("|").toStdString();
    EXPECT_EQ(licznik(), 12);
    EXPECT_EQ(kp(), kpPrzed + 5);
    EXPECT_EQ(t->state(), k7::db::DataSetState::Browse);
}

TEST_F(Administracja, NumberingTitlesFitTheirColumns)
{
    const k7::DataGrid* g = Zakladka<TTabAdministracja>(*okno).DBGrid_Numeracje;
    const QHeaderView* header = g->horizontalHeader();
    // The style puts this margin on both sides of a header text, so it is counted twice in the
    // comparison below.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    ASSERT_EQ(g->columnCount(), 14);
    for (const k7::GridColumn& c : g->columns()) {
        QFont font = header->font();
        // The model may give a column its own header font. An invalid value means it gives none,
        // and the header's font applies.
        const QVariant f =
            g->model()->headerData(g->columnOfField(c.fieldName), Qt::Horizontal, Qt::FontRole);
        if (f.isValid())
            font = f.value<QFont>();
        EXPECT_GE(c.width, QFontMetrics(font).horizontalAdvance(c.title) + 2 * margin)
            << c.title.toStdString();
    }
    // Guards the other direction: widening columns for long titles must not change one whose
    // listed width already fits.
    EXPECT_EQ(g->column(1).width, 118) << "a listed width that is wide enough stays";
}

TEST_F(Administracja, PrecisionOutOfRangeIsRefusedNotWrapped)
{
    auto wpisz = [&](const QString& tekst) { wpiszPrecyzje(tekst); };
    // The options are asked for at each call, so every check sees the state after the latest
    // Enter.
    auto precyzja = [&] { return Zakladka<TTabAdministracja>(*okno).Ustawienia().precyzja; };
    // One accepted value has to reach three places: the calculation precision, the display
    // precision and the currency format used by currToStr.
    wpisz(QStringLiteral("3"));
    EXPECT_EQ(precyzja(), 3);
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).Ustawienia().precyzjaWyswietlania, 3);
    EXPECT_EQ(k7::formats().currencyDecimals, 3);
    EXPECT_EQ(k7::currToStr(1234.5), QStringLiteral("1 234,500 zł"));
    // Out-of-range numbers keep the previous 3. Cut down to eight bits, 300 would turn into 44, so
    // finding 3 shows that the value was refused and not truncated.
    wpisz(QStringLiteral("300"));
    EXPECT_EQ(precyzja(), 3);
    EXPECT_EQ(k7::formats().currencyDecimals, 3);
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).CB_Precyzja->currentText(), QStringLiteral("3"));
    wpisz(QStringLiteral("-1"));
    EXPECT_EQ(precyzja(), 3);
    // Text that is no number follows another rule: it does not keep the 3 but sets the precision
    // to 2.
    wpisz(QStringLiteral("abc"));
    EXPECT_EQ(precyzja(), 2);
    EXPECT_EQ(k7::currToStr(1234.5), QStringLiteral("1 234,50 zł"));
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).CB_Precyzja->currentText(), QStringLiteral("2"));
}

// The default rate goes onto every new line: only a rate of the program's list is taken; another text is
// refused by the box's name and the box takes back the rate it held, which the editor then reads.
TEST_F(Administracja, TheDefaultRateIsOneOfTheProgramsRates)
{
    TTabAdministracja& a = Zakladka<TTabAdministracja>(*okno);
    // click() toggles, so it is used only when the box is off; an unconditional click could switch
    // the default rate off.
    if (!a.chbVat->isChecked())
        a.chbVat->click();
    QLineEdit* e = a.cbVat->lineEdit();
    const auto wpisz = [&](const QString& tekst) {
        e->setFocus();
        e->selectAll();
        // An empty text sends no keys at all, so the selected old rate would stay in the box.
        // Deleting it first makes the empty case really empty.
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, tekst);
        QTest::keyClick(e, Qt::Key_Return);
    };
    // Pairs of typed text and the rate left afterwards. The order matters, as each case starts
    // from the rate the previous one left: "osiem" and "22" fall back to 8, and the empty text to
    // "zw.", which had been accepted just before it.
    const std::pair<const char*, const char*> przypadki[] = {
        {"8", "8"}, {"osiem", "8"}, {"22", "8"}, {"zw.", "zw."}, {"", "zw."}};
    for (const auto& [wpisane, zostaje] : przypadki) {
        SCOPED_TRACE(wpisane);
        boxes->clear();
        wpisz(QString::fromUtf8(wpisane));
        EXPECT_EQ(a.cbVat->currentText(), QString::fromUtf8(zostaje));
        EXPECT_EQ(a.Ustawienia().stawkaDomyslnegoVat, QString::fromUtf8(zostaje));
        // Equal texts mean that the rate was accepted, so no box may appear; otherwise the refusal
        // has to quote the typed text. Reading it with value(0) gives an empty string if no box
        // came, so the check fails instead of going out of range.
        if (QString::fromUtf8(wpisane) == QString::fromUtf8(zostaje))
            EXPECT_TRUE(boxes->texts().isEmpty());
        else
            EXPECT_EQ(
                boxes->texts().value(0).toStdString(),
                QStringLiteral("Pole \"domyślny VAT na fakturach\": \"%1\" nie jest stawką VAT.\nProszę "
                               "wybrać jedną ze stawek: 0, 5, 7, 8, 23, zw., nd., np.")
                    .arg(QString::fromUtf8(wpisane))
                    .toStdString());
    }
}

// The editor's line arithmetic rounds to the precision typed here: the window's options carry it there.
TEST_F(Administracja, AnEditorLineIsRoundedToThePrecisionTypedHere)
{
    // The unit price is kept as 1.2346, so the line is 3 x 1.2346 = 3.7038. Precision 2 gives 3.70
    // net and 0.851 rounded to 0.85 VAT; precision 0 gives 4 and 0.92 rounded to 1. With the
    // unrounded price the four-digit net would be 3.7037, so the last case also checks the
    // rounding of the price.
    struct Przypadek
    {
        const char* precyzja;
        double netto, vat; // 3 x 1,23456 (kept as 1,2346) at 23 %
    };
    const Przypadek przypadki[] = {
        {"0", 4, 1}, {"2", 3.70, 0.85}, {"3", 3.704, 0.852}, {"4", 3.7038, 0.8519}};
    // The line has to be counted from the net side, because the test enters the net unit price and
    // expects the totals to follow from it.
    Zakladka<TTabWystaw>(*okno).checkLiczOdNetto->setChecked(true);
    k7::db::Table& p = *okno->Engine->pozycje;
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.precyzja);
        // The precision is set before the line is entered, so its amounts are worked out with the
        // new value.
        wpiszPrecyzje(QString::fromLatin1(c.precyzja));
        p.append();
        p.fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("Śruba"));
        p.fieldByName(QStringLiteral("ILOSC"))->setAsFloat(3);
        p.fieldByName(QStringLiteral("VAT"))->setAsString(QStringLiteral("23"));
        p.fieldByName(QStringLiteral("NETTO_JEDN"))->setAsFloat(1.23456);
        p.post();
        // The tolerance is far below the smallest step tested, 0.0001, so a result rounded to a
        // neighbouring precision cannot pass.
        EXPECT_NEAR(p.fieldByName(QStringLiteral("NETTO"))->asFloat(), c.netto, 1e-9);
        EXPECT_NEAR(p.fieldByName(QStringLiteral("KWOTAVAT"))->asFloat(), c.vat, 1e-9);
    }
    // The currency format is not part of the window, so the 4 left by the last case could
    // otherwise reach other tests.
    wpiszPrecyzje(QStringLiteral("2"));
}

TEST_F(Administracja, PasswordBoxOnAndOff)
{
    // The password dialog is modal and the click does not return until it closes. The timer is
    // queued beforehand and fires in the dialog's own event loop, where it fills it in and presses
    // OK.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TDlg_Password*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->ED_Password->setText(QStringLiteral("TajneHaslo"));
        d->btnOk->click();
    });
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).checkPasswd, Qt::LeftButton);
    EXPECT_TRUE(Zakladka<TTabAdministracja>(*okno).checkPasswd->isChecked());
    // The file in the program folder stands for the password being on, so its presence is checked
    // together with the box at each step.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Kalvento5.dat"))));

    // No timer is queued for this click, because switching the password off opens no dialog.
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).checkPasswd, Qt::LeftButton);
    EXPECT_FALSE(Zakladka<TTabAdministracja>(*okno).checkPasswd->isChecked());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Kalvento5.dat"))));

    // Ticked again and cancelled: the box goes back off.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TDlg_Password*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->btnAnuluj->click();
    });
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).checkPasswd, Qt::LeftButton);
    EXPECT_FALSE(Zakladka<TTabAdministracja>(*okno).checkPasswd->isChecked());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Kalvento5.dat"))));
}

TEST_F(Administracja, RemarkPictureChoices)
{
    // "tekst" enables the text box; "termin płatności" disables it again.
    Zakladka<TTabAdministracja>(*okno).rgUwagiNaFakturze->setItemIndex(1);
    EXPECT_TRUE(Zakladka<TTabAdministracja>(*okno).Edit1->isEnabled());
    EXPECT_TRUE(Zakladka<TTabAdministracja>(*okno).checkUwagi->isChecked());
    Zakladka<TTabAdministracja>(*okno).rgUwagiNaFakturze->setItemIndex(4);
    EXPECT_FALSE(Zakladka<TTabAdministracja>(*okno).Edit1->isEnabled());
    EXPECT_FALSE(Zakladka<TTabAdministracja>(*okno).checkUwagi->isChecked());

    // "obraz" with the dialog cancelled: back to "brak", nothing stored.
    boxes->clear();
    // No path has been queued, so the file dialog counts as cancelled. The hint about the size
    // still appears, since it does not depend on a file being chosen.
    Zakladka<TTabAdministracja>(*okno).rgUwagiNaFakturze->setItemIndex(2);
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).rgUwagiNaFakturze->itemIndex(), 0);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Preferowany rozmiar pliku to: 247x88 piksele.")});
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM UWAGI_OBRAZ")).toInt(), 0);

    // "obraz" with a picture: the one row of UWAGI_OBRAZ holds it.
    const QString plik = folder.filePath(QStringLiteral("uwagi.bmp"));
    ASSERT_TRUE(Obraz(247, 88).save(plik, "BMP"));
    // The path has to be queued before the choice is set, because setting it opens the dialog at
    // once.
    boxes->answerPath(plik);
    Zakladka<TTabAdministracja>(*okno).rgUwagiNaFakturze->setItemIndex(2);
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).rgUwagiNaFakturze->itemIndex(), 2);
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM UWAGI_OBRAZ")).toInt(), 1);
    // The stored bytes are decoded again, which shows that the column holds a readable picture and
    // not just some data.
    EXPECT_EQ(
        QImage::fromData(db().selectValue(QStringLiteral("SELECT OBRAZ FROM UWAGI_OBRAZ")).toByteArray())
            .size(),
        QSize(247, 88));

    // "logo KRD" without info.dat: the choice stays, nothing else is stored.
    boxes->clear();
    Zakladka<TTabAdministracja>(*okno).rgUwagiNaFakturze->setItemIndex(3);
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).rgUwagiNaFakturze->itemIndex(), 3);
    EXPECT_TRUE(boxes->records().isEmpty());
    EXPECT_EQ(
        QImage::fromData(db().selectValue(QStringLiteral("SELECT OBRAZ FROM UWAGI_OBRAZ")).toByteArray())
            .size(),
        QSize(247, 88));

    // With info.dat and krd.jpg: stored, then the question; No goes back to "brak".
    folder.writeFile(QStringLiteral("info.dat"), "1");
    // 120x40 differs from the 247x88 stored earlier, so the size alone shows later which picture
    // is in the table.
    ASSERT_TRUE(Obraz(120, 40).save(folder.filePath(QStringLiteral("krd.jpg")), "JPG"));
    // The choice already stands at 3, so it goes back to 0 first to make choosing 3 a real change
    // again.
    Zakladka<TTabAdministracja>(*okno).rgUwagiNaFakturze->setItemIndex(0);
    boxes->answer(k7::MessageButton::No);
    Zakladka<TTabAdministracja>(*okno).rgUwagiNaFakturze->setItemIndex(3);
    EXPECT_EQ(boxes->texts().last(), QStringLiteral("Zaznacz tylko, jeśli masz podpisaną umowę z KRD."));
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).rgUwagiNaFakturze->itemIndex(), 0);
    // The answer No resets the choice but not the table: the picture was stored before the
    // question and stays there.
    EXPECT_EQ(
        QImage::fromData(db().selectValue(QStringLiteral("SELECT OBRAZ FROM UWAGI_OBRAZ")).toByteArray())
            .size(),
        QSize(120, 40));
}

TEST_F(Administracja, SignaturePictureGoesToTheFileAndTheDatabase)
{
    // The chosen file has another name than Podpis.bmp, so finding the latter in the folder shows
    // that the program wrote it itself.
    const QString plik = folder.filePath(QStringLiteral("moj_podpis.bmp"));
    ASSERT_TRUE(Obraz(193, 63).save(plik, "BMP"));
    boxes->answerPath(plik);
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Preferowany rozmiar pliku to: 193x63 piksele.")});
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Podpis.bmp"))));
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM PODPIS")).toInt(), 1);
    EXPECT_EQ(
        QImage::fromData(db().selectValue(QStringLiteral("SELECT LOGO FROM PODPIS")).toByteArray()).size(),
        QSize(193, 63));

    // A file that is no picture: the error box, and the stored signature stays.
    folder.writeFile(QStringLiteral("zly.bmp"), "to nie jest obraz");
    boxes->clear();
    boxes->answerPath(folder.filePath(QStringLiteral("zly.bmp")));
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).SpeedButton1, Qt::LeftButton);
    // Two boxes: the hint about the size, shown before the file is chosen, and the error about its
    // content.
    EXPECT_EQ(boxes->texts().size(), 2);
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM PODPIS")).toInt(), 1);
}

TEST_F(Administracja, HeaderStylePrintersAndLetterheadHeight)
{
    Zakladka<TTabAdministracja>(*okno).cbStylNaglowkaFak->setCurrentIndex(0);
    // QComboBox emits activated for a choice made by the user and not for setCurrentIndex, so the
    // signal is sent by hand to run the handler.
    emit Zakladka<TTabAdministracja>(*okno).cbStylNaglowkaFak->activated(0);
    EXPECT_EQ(okno->styl_naglowka, 0);
    // The default of -1 makes a missing key fail the check; a default of 0 would look like the
    // expected value.
    EXPECT_EQ(ini().readInteger(QStringLiteral("Faktury"), QStringLiteral("StylFaktury"), -1), 0);

    k7::Printers::setFakeSystemPrinters(QStringList{"HP", "Canon"});
    // The printer box is filled when the tab is entered, so the tab is left and opened again after
    // each change of the list.
    okno->PageControl1->setCurrentIndex(0);
    okno->PageControl1->setCurrentIndex(6);
    Zakladka<TTabAdministracja>(*okno).ComboBox2->setCurrentIndex(1);
    emit Zakladka<TTabAdministracja>(*okno).ComboBox2->activated(1);
    EXPECT_EQ(ini().readInteger(QStringLiteral("Admin"), QStringLiteral("DDrukarka"), -1), 1);
    EXPECT_EQ(ini().readString(QStringLiteral("Admin"), QStringLiteral("DDrukarkaNazwa"), {}),
              QStringLiteral("Canon"));
    // A new printer in front moves Canon from position 1 to 2, while the stored index still says
    // 1, now HP. Finding Canon selected shows that the stored name decides and not the position.
    k7::Printers::setFakeSystemPrinters(QStringList{"Brother", "HP", "Canon"});
    okno->PageControl1->setCurrentIndex(0);
    okno->PageControl1->setCurrentIndex(6);
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).ComboBox2->currentText(), QStringLiteral("Canon"));
    EXPECT_FALSE(Zakladka<TTabAdministracja>(*okno).pnlpdf->isVisible());

    Zakladka<TTabAdministracja>(*okno).rgWydrukNaPapierze->setItemIndex(1);
    Zakladka<TTabAdministracja>(*okno).Edpapier->setText(QStringLiteral("0,05 cm"));
    // One step is 0,10 cm, so going down from 0,05 would give a negative height. It stops at 0,00,
    // and two steps up then give 0,20.
    emit Zakladka<TTabAdministracja>(*okno).CSpinButton1->downClicked();
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).Edpapier->text(), QStringLiteral("0,00 cm"));
    emit Zakladka<TTabAdministracja>(*okno).CSpinButton1->upClicked();
    emit Zakladka<TTabAdministracja>(*okno).CSpinButton1->upClicked();
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).Edpapier->text(), QStringLiteral("0,20 cm"));
}

TEST_F(Administracja, VersionButtonAgainstAServer)
{
    k7test::LocalHttpServer server;
    // The address has to be in the settings before the click, so that the version query goes to
    // the local server.
    ini().writeString(QStringLiteral("Admin"), QStringLiteral("SerwerAktualizacji"), server.url().toString());
    server.answer(200, "7.50\r\n");
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).pnlAktualizuj, Qt::LeftButton);
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).edtWersja->text(), QStringLiteral("7.40"));
    // The answer ended with CR LF and the box shows a bare 7.50, so the line end is cut off before
    // the text is used.
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).edtWersjaN->text(), QStringLiteral("7.50"));
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno).pnlAktualizuj->text(), QStringLiteral("Aktualizuj"));

    // From here on the launcher records addresses instead of opening a browser. It is declared
    // before the scope object that points to it, so it is destroyed after it.
    k7::RecordingLauncher launcher;
    k7::ScopedLauncher scoped(&launcher);
    boxes->answer(k7::MessageButton::Yes);
    // The same button has two roles: the first click looked for a version, and now that a newer
    // one is known the click asks and opens the download page.
    QTest::mouseClick(Zakladka<TTabAdministracja>(*okno).pnlAktualizuj, Qt::LeftButton);
    EXPECT_EQ(launcher.openedUrls(), QStringList{server.url(QStringLiteral("/pobierz")).toString()});
    EXPECT_TRUE(okno->isVisible());
}

// Does not use the fixture, because the settings, the server and the answer have to be ready
// before the window is created; the fixture has already shown its window when the test body
// starts.
TEST(AdministracjaStart, StartUpCheckAsksAboutANewerVersion)
{
    k7test::ProgramFolder folder;
    oknotest::kopiujBazy(folder);
    k7test::LocalHttpServer server;
    server.answer(200, "7.50");
    k7::IniFile ini = oknotest::ustawienia(folder);
    ini.writeBool(QStringLiteral("Admin"), QStringLiteral("Aktualizacja"), true);
    ini.writeString(QStringLiteral("Admin"), QStringLiteral("SerwerAktualizacji"), server.url().toString());
    k7test::ScriptedMessages boxes;
    k7::RecordingLauncher launcher;
    k7::ScopedLauncher scoped(&launcher);
    // The question comes up while the window is being shown, so the answer is queued before
    // pokaz().
    boxes->answer(k7::MessageButton::No);
    oknotest::Okno okno;
    okno.pokaz();
    ASSERT_EQ(boxes->messages().size(), 1) << boxes->texts().join("|").toStdString();
    EXPECT_EQ(boxes->messages()[0].icon, k7::MessageIcon::Question);
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno.okno).edtWersjaN->text(), QStringLiteral("7.50"));
    EXPECT_EQ(Zakladka<TTabAdministracja>(*okno.okno).pnlAktualizuj->text(), QStringLiteral("Aktualizuj"));
    // After No the newer version is still shown on the tab, but nothing may be opened.
    EXPECT_TRUE(launcher.calls().isEmpty());
    // One request in total: the start-up check must not ask the server twice.
    EXPECT_EQ(server.paths().size(), 1);
}

TEST(AdministracjaNumeracja, LeavingAnEditedFormatCellRebuildsTheDocumentNumber)
{
    k7test::ProgramFolder folder;
    oknotest::kopiujBazy(folder);
    {
        // The seller is added over a separate connection, which is closed before the window opens
        // the same database. The seller has to exist by then, as it ties new documents to
        // numbering row 1.
        k7::db::Connection db(folder.filePath(QStringLiteral("db/Kalvento7.fdb")));
        db.open();
        db.execSql(QStringLiteral(
            "INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('FIRMA', 'Firma', 1)"));
        db.close();
    }
    k7test::ScriptedMessages boxes;
    oknotest::Okno okno;
    okno.pokaz();
    // The year comes from the document's date box and not from the clock, so the expectation
    // follows the date the number is built from.
    const QString rok = QString::number(Zakladka<TTabWystaw>(*okno).DateTimePicker1->date().year());
    // Checks the starting point: the number already ends with the year, and "/FV/" can come only
    // from the format edited below.
    ASSERT_TRUE(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text().endsWith(QLatin1Char('/') + rok))
        << Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text().toStdString();
    okno->PageControl1->setCurrentIndex(6);
    k7::db::Table* t = okno->Engine->Numeracje;
    ASSERT_TRUE(t->locate(QStringLiteral("ID_NUMERACJI"), 1));
    t->edit();
    t->fieldByName(QStringLiteral("FORMAT"))->setAsString(QStringLiteral("#N/FV/#YYYY"));
    // The test posts nothing itself; leaving the column is what must bring the new format into the
    // number on the other tab.
    emit Zakladka<TTabAdministracja>(*okno.okno).DBGrid_Numeracje->colExit();
    // In "#N/FV/#YYYY" the counter 1 replaces #N, the year replaces #YYYY and FV is copied as it
    // stands.
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), QStringLiteral("1/FV/") + rok);
}
